#include "lookup/phrase.h"

#include <algorithm>
#include <array>

#include "lookup/latin_letters.h"
#include "platform/codepage.h"
#include "text/utf8.h"

namespace tellavox {

namespace {

bool IsGap(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsGap(char32_t c) { return c == U' ' || c == U'\t' || c == U'\r' || c == U'\n'; }
bool IsJoiner(char32_t c) { return c == U'\'' || c == U'\u2019' || c == U'-'; }

// Punctuation that encloses a word or ends a clause: set aside at a token's ends.
bool IsEnclosing(char32_t c) {
  static constexpr std::u32string_view kMarks =
      U".,;:!?()[]{}<>\"'`\u2018\u2019\u201C\u201D\u00AB\u00BB\u2039\u203A\u2026\u00A1\u00BF"
      U"\u3001\u3002\uFF0C\uFF0E\uFF01\uFF1F\uFF1A\uFF1B\uFF08\uFF09";
  return kMarks.find(c) != std::u32string_view::npos;
}

bool IsVowelLetter(char32_t c) {
  const std::string_view plain = PlainLowerLetter(c);
  return !plain.empty() && plain.find_first_of("aeiouy") != std::string_view::npos;
}

// Two or more capitals that read as a roman numeral (thousands, hundreds, tens, units).
bool IsRomanNumeral(const std::u32string& token) {
  if (token.size() < 2) return false;
  static constexpr std::array<std::array<std::u32string_view, 10>, 3> kDigits = {{
      {U"", U"C", U"CC", U"CCC", U"CD", U"D", U"DC", U"DCC", U"DCCC", U"CM"},
      {U"", U"X", U"XX", U"XXX", U"XL", U"L", U"LX", U"LXX", U"LXXX", U"XC"},
      {U"", U"I", U"II", U"III", U"IV", U"V", U"VI", U"VII", U"VIII", U"IX"},
  }};
  std::u32string_view rest = token;
  while (!rest.empty() && rest.front() == U'M') rest.remove_prefix(1);
  for (const auto& place : kDigits) {
    // The longest form of this place that the rest begins with.
    size_t longest = 0;
    for (std::u32string_view form : place) {
      if (form.size() > longest && rest.substr(0, form.size()) == form) longest = form.size();
    }
    rest.remove_prefix(longest);
  }
  return rest.empty();
}

// Letters, with single joiners between letters.
bool IsWord(const std::u32string& word) {
  if (word.empty() || !IsLatinLetter(word.front()) || !IsLatinLetter(word.back())) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    if (IsLatinLetter(word[i])) continue;
    if (!IsJoiner(word[i]) || !IsLatinLetter(word[i + 1])) return false;  // i + 1 < size: back
  }
  return true;
}

// Whether a token rules out any proposal for the copy: a reading of its spelling is no
// transcription.
bool IsNonWord(const std::u32string& token) {
  const bool digit = std::any_of(token.begin(), token.end(), [](char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= U'\uFF10' && c <= U'\uFF19');
  });
  return digit || IsRomanNumeral(token) ||
         std::none_of(token.begin(), token.end(), [](char32_t c) { return IsVowelLetter(c); });
}

}  // namespace

std::vector<std::string> CopiedWords(const Text& copied) {
  const std::u32string text = Utf8ToCodePoints(Cp936ToUtf8(copied));
  std::vector<std::string> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsGap(text[i])) ++i;
    if (i == text.size()) break;
    size_t end = i;
    while (end < text.size() && !IsGap(text[end])) ++end;
    size_t first = i;
    size_t last = end;
    while (first < last && IsEnclosing(text[first])) ++first;
    while (last > first && IsEnclosing(text[last - 1])) --last;
    i = end;
    const std::u32string word = text.substr(first, last - first);
    const bool dashes = std::all_of(word.begin(), word.end(), [](char32_t c) {
      return c == U'-' || c == U'\u2013' || c == U'\u2014';
    });
    if (word.empty() || dashes) continue;  // a quote mark or a dash standing alone
    if (IsNonWord(word) || !IsWord(word) || words.size() == kMostPhraseWords) return {};
    std::string utf8;
    for (char32_t c : word) AppendUtf8(utf8, c);
    words.emplace_back(Utf8ToCp936(utf8).View());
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
