// Build step: the CMU Pronouncing Dictionary, as its npm wrapper's index.js carries it (one
// `"word": "ARPABET",` line per pronunciation), written as the program's US dictionary file:
// one line per word, `word<TAB>transcription`, sorted by the word's bytes, the transcription
// in the dictionary's American style without its brackets. Only a word's first pronunciation
// is kept ("word(2)" lines are the others): a proposal is one transcription.
//
// Usage: tellavox_us_dictionary_build <index.js> <output>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "lookup/arpabet.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: " << argv[0] << " <index.js> <output>\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << argv[0] << ": cannot read " << argv[1] << "\n";
    return 1;
  }
  std::map<std::string, std::string> entries;  // sorted by bytes
  size_t skipped = 0;
  std::string line;
  while (std::getline(in, line)) {
    // `  "word": "PH ON EMES",` (the last without its comma)
    const size_t open = line.find('"');
    const size_t colon = line.find("\": \"", open == std::string::npos ? 0 : open + 1);
    if (open == std::string::npos || colon == std::string::npos) continue;
    const std::string word = line.substr(open + 1, colon - open - 1);
    const size_t valueStart = colon + 4;
    const size_t valueEnd = line.find('"', valueStart);
    if (valueEnd == std::string::npos) continue;
    if (word.empty() || word.find_first_of("(\\\t\n") != std::string::npos) continue;
    const std::string ipa =
        tellavox::ArpabetToDictionaryIpa(line.substr(valueStart, valueEnd - valueStart));
    if (ipa.empty()) {
      ++skipped;
      continue;
    }
    entries.emplace(word, ipa);
  }
  if (entries.size() < 100000) {
    std::cerr << argv[0] << ": only " << entries.size() << " entries in " << argv[1] << "\n";
    return 1;
  }
  const std::string temporary = std::string(argv[2]) + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    for (const auto& [word, ipa] : entries) out << word << '\t' << ipa << '\n';
    if (!out) {
      std::cerr << argv[0] << ": cannot write " << temporary << "\n";
      return 1;
    }
  }
  if (std::rename(temporary.c_str(), argv[2]) != 0) {
    std::cerr << argv[0] << ": cannot write " << argv[2] << "\n";
    return 1;
  }
  if (skipped > 0) std::cerr << argv[0] << ": " << skipped << " unreadable pronunciations\n";
  return 0;
}
