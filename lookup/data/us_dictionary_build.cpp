// Build step: the CMU Pronouncing Dictionary, as its npm wrapper's index.js carries it (one
// `"word": "ARPABET",` line per pronunciation), written as the program's US dictionary file:
// one line per word, `word<TAB>transcription`, sorted by the word's bytes, the transcription
// in the dictionary's American style without its brackets; a word's other pronunciations
// ("word(2)" lines) follow its first, each after a tab: a US proposal is the first, and the
// British rules choose among them all.
//
// Usage: tellavox_us_dictionary_build <index.js> <output>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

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
  // Sorted by bytes; a word's pronunciations by their number ("word" is 1, "word(2)" 2).
  std::map<std::string, std::map<int, std::string>> entries;
  size_t skipped = 0;
  std::string line;
  while (std::getline(in, line)) {
    // `  "word": "PH ON EMES",` (the last without its comma)
    const size_t open = line.find('"');
    const size_t colon = line.find("\": \"", open == std::string::npos ? 0 : open + 1);
    if (open == std::string::npos || colon == std::string::npos) continue;
    std::string word = line.substr(open + 1, colon - open - 1);
    int number = 1;
    const size_t paren = word.find('(');
    if (paren != std::string::npos && word.back() == ')') {
      number = std::atoi(word.c_str() + paren + 1);
      word.resize(paren);
    }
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
    if (number < 1) continue;
    entries[word].emplace(number, ipa);
  }
  if (entries.size() < 100000) {
    std::cerr << argv[0] << ": only " << entries.size() << " entries in " << argv[1] << "\n";
    return 1;
  }
  const std::string temporary = std::string(argv[2]) + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    for (const auto& [word, pronunciations] : entries) {
      out << word;
      std::vector<std::string_view> written;  // two readings may style alike
      for (const auto& [number, ipa] : pronunciations) {
        if (std::find(written.begin(), written.end(), ipa) != written.end()) continue;
        written.push_back(ipa);
        out << '\t' << ipa;
      }
      out << '\n';
    }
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
