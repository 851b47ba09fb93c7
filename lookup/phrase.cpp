#include "lookup/phrase.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "lookup/latin_letters.h"
#include "platform/codepage.h"
#include "text/utf8.h"

namespace tellavox {

namespace {

bool IsGap(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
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

// Two or more capitals that read as a roman numeral (thousands, hundreds, tens, units). The
// letters of one are ASCII, so a token with any other character is none.
bool IsRomanNumeral(std::string_view token) {
  if (token.size() < 2) return false;
  static constexpr std::array<std::array<std::string_view, 10>, 3> kDigits = {{
      {"", "C", "CC", "CCC", "CD", "D", "DC", "DCC", "DCCC", "CM"},
      {"", "X", "XX", "XXX", "XL", "L", "LX", "LXX", "LXXX", "XC"},
      {"", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"},
  }};
  std::string_view rest = token;
  while (!rest.empty() && rest.front() == 'M') rest.remove_prefix(1);
  for (const auto& place : kDigits) {
    // The longest form of this place that the rest begins with.
    size_t longest = 0;
    for (std::string_view form : place) {
      if (form.size() > longest && rest.starts_with(form)) longest = form.size();
    }
    rest.remove_prefix(longest);
  }
  return rest.empty();
}

bool IsDigit(char32_t c) { return (c >= U'0' && c <= U'9') || (c >= U'\uFF10' && c <= U'\uFF19'); }
bool IsDash(char32_t c) { return c == U'-' || c == U'\u2013' || c == U'\u2014'; }

// Calls each(code point, its first byte, its end) for the UTF-8 code points of piece in order;
// bytes that are not UTF-8 are passed over. Read in place: a copy can be megabytes, and a
// string of its code points four times as many.
template <typename Each>
void ForEachCodePoint(std::string_view piece, Each each) {
  for (size_t at = 0; at < piece.size();) {
    const Utf8Char c = ReadUtf8(piece, at);
    if (c.length == 0) {
      ++at;
      continue;
    }
    each(c.cp, at, at + c.length);
    at += c.length;
  }
}

// What one token (UTF-8, no gaps in it) is, once the punctuation around it is set aside.
enum class TokenKind { kNothing, kWord, kNonWord };

// The token's kind; a word's UTF-8 bytes (without any bytes that are not UTF-8) go to word.
TokenKind ReadToken(std::string_view token, std::string& word) {
  // The word is what lies between the first and the last code point that encloses nothing.
  size_t first = std::string_view::npos;
  size_t last = 0;
  ForEachCodePoint(token, [&](char32_t c, size_t begin, size_t end) {
    if (IsEnclosing(c)) return;
    if (first == std::string_view::npos) first = begin;
    last = end;
  });
  if (first == std::string_view::npos) return TokenKind::kNothing;
  const std::string_view inside = token.substr(first, last - first);

  size_t count = 0;
  bool dashes = true, digit = false, vowel = false, ascii = true;
  // Letters, with single joiners between letters.
  bool letters = true, afterJoiner = false, lastIsLetter = false;
  ForEachCodePoint(inside, [&](char32_t c, size_t, size_t) {
    const bool letter = IsLatinLetter(c);
    if (count == 0 && !letter) letters = false;
    ++count;
    dashes = dashes && IsDash(c);
    digit = digit || IsDigit(c);
    vowel = vowel || IsVowelLetter(c);
    ascii = ascii && c < 0x80;
    if (afterJoiner && !letter) letters = false;
    afterJoiner = !letter && IsJoiner(c);
    if (!letter && !afterJoiner) letters = false;
    lastIsLetter = letter;
  });
  if (count == 0 || dashes) return TokenKind::kNothing;  // a quote mark or a dash alone
  // Letters an apostrophe says were left out of a word ("rock 'n' roll") are a word without a
  // vowel letter, spelled with the apostrophe before them ("'n"), or after them where there
  // is none before.
  // ‘ (U+2018) too, where typesetting turned the apostrophe before the letters into it.
  const auto apostrophe = [](std::string_view s) {
    return s == "'" || s == "\u2019" || s == "\u2018";
  };
  const auto before = [&](size_t n) {
    return first >= n && apostrophe(token.substr(first - n, n));
  };
  const auto after = [&](size_t n) { return apostrophe(token.substr(last, n)); };
  const bool elidedBefore = before(1) || before(3);
  const bool elided = !vowel && letters && count <= 3 && (elidedBefore || after(1) || after(3));
  // A reading of its spelling is no transcription: digits, a roman numeral, no vowel letter.
  if (digit || (ascii && IsRomanNumeral(inside)) || (!vowel && !elided)) return TokenKind::kNonWord;
  if (!letters || !lastIsLetter) return TokenKind::kNonWord;
  word.clear();
  if (elided && elidedBefore) word += '\'';
  ForEachCodePoint(inside, [&](char32_t c, size_t, size_t) { AppendUtf8(word, c); });
  if (elided && !elidedBefore) word += '\'';
  return TokenKind::kWord;
}

}  // namespace

std::vector<std::string> CopiedWords(const Text& copied) {
  // Gaps are single ASCII bytes in UTF-8, never part of a longer sequence: the tokens are
  // the runs of bytes between them.
  const std::string utf8 = Cp936ToUtf8(copied);
  const std::string_view text = utf8;
  std::vector<std::string> words;
  std::string word;
  for (size_t i = 0; i < text.size();) {
    while (i < text.size() && IsGap(text[i])) ++i;
    if (i == text.size()) break;
    size_t end = i;
    while (end < text.size() && !IsGap(text[end])) ++end;
    const TokenKind kind = ReadToken(text.substr(i, end - i), word);
    i = end;
    if (kind == TokenKind::kNothing) continue;
    if (kind == TokenKind::kNonWord || words.size() == kMostPhraseWords) return {};
    words.emplace_back(Utf8ToCp936(word).View());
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
