#include "lookup/phrase.h"

#include <algorithm>

namespace tellavox {

namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsGap(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsJoiner(char c) { return c == '\'' || c == '-'; }

// Letters, with single apostrophes or hyphens between letters.
bool IsWord(std::string_view word) {
  if (word.empty() || !IsLetter(word.front()) || !IsLetter(word.back())) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    if (IsLetter(word[i])) continue;
    if (!IsJoiner(word[i]) || !IsLetter(word[i + 1])) return false;  // i + 1 < size: back
  }
  return true;
}

}  // namespace

std::vector<std::string> CopiedWords(const Text& copied) {
  const std::string_view text = copied.View();
  std::vector<std::string> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsGap(text[i])) ++i;
    if (i == text.size()) break;
    size_t end = i;
    while (end < text.size() && !IsGap(text[end])) ++end;
    const std::string_view word = text.substr(i, end - i);
    if (!IsWord(word) || words.size() == kMostPhraseWords) return {};
    words.emplace_back(word);
    i = end;
  }
  return words;
}

std::vector<std::string> DistinctWords(const std::vector<std::string>& words) {
  std::vector<std::string> distinct;
  for (const std::string& word : words) {
    if (std::find(distinct.begin(), distinct.end(), word) == distinct.end()) {
      distinct.push_back(word);
    }
  }
  return distinct;
}

std::string_view BareTranscription(std::string_view transcription) {
  const auto trim = [](std::string_view s) {
    while (!s.empty() && IsGap(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsGap(s.back())) s.remove_suffix(1);
    return s;
  };
  std::string_view t = trim(transcription);
  if (t.size() >= 2 && t.front() == '[' && t.back() == ']') t = trim(t.substr(1, t.size() - 2));
  return t;
}

std::string JoinTranscriptions(const std::vector<std::string>& transcriptions) {
  std::string joined = "[";
  for (const std::string& transcription : transcriptions) {
    const std::string_view bare = BareTranscription(transcription);
    if (bare.empty()) return {};
    if (joined.size() > 1) joined += ' ';
    joined += bare;
  }
  if (joined.size() == 1) return {};
  joined += ']';
  return joined;
}

}  // namespace tellavox
