// Rows for the store's tests: a synthesised British transcription, no American one.
#pragma once

#include <string>
#include <vector>

#include "wordlist/word_list.h"

namespace tellavox {

inline WordRow Row(const std::string& word, const std::string& meaning = "释义") {
  WordRow r;
  r.word = word;
  r.transcriptions = {"[" + word + "]", ""};
  r.sources = {TranscriptionSource::kSynthesised, TranscriptionSource::kNone};
  r.meaning = meaning;
  return r;
}

/// The rows' words, in order.
inline std::vector<std::string> Words(const std::vector<WordRow>& rows) {
  std::vector<std::string> words;
  for (const WordRow& r : rows) words.push_back(r.word);
  return words;
}

}  // namespace tellavox
