#include "lookup/latin_letters.h"

#include <array>

#include "text/utf8.h"

namespace tellavox {

namespace {

// U+00C0–U+00FF, one plain form per code point ("" for × and ÷).
constexpr std::array<std::string_view, 64> kLatin1 = {
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",
    "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "ss",
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",
    "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "y"};

// U+0100–U+017F in runs of one plain form, in code point order.
struct Run {
  size_t count;
  std::string_view plain;
};
constexpr std::array<Run, 22> kExtendedA = {
    Run{6, "a"}, {8, "c"},  {4, "d"},  {10, "e"}, {8, "g"}, {4, "h"},  {10, "i"}, {2, "ij"},
    Run{2, "j"}, {3, "k"},  {10, "l"}, {9, "n"},  {6, "o"}, {2, "oe"}, {6, "r"},  {8, "s"},
    Run{6, "t"}, {12, "u"}, {2, "w"},  {3, "y"},  {6, "z"}, {1, "s"}};

}  // namespace

bool IsLatinLetter(char32_t c) { return !PlainLowerLetter(c).empty(); }

std::string_view PlainLowerLetter(char32_t c) {
  static constexpr std::string_view kAlphabet = "abcdefghijklmnopqrstuvwxyz";
  if (c >= U'a' && c <= U'z') return kAlphabet.substr(c - U'a', 1);
  if (c >= U'A' && c <= U'Z') return kAlphabet.substr(c - U'A', 1);
  if (c >= 0xC0 && c <= 0xFF) return kLatin1[c - 0xC0];
  // Full-width forms ("ｆｏｘ"), which code page 936 keeps as they are.
  if (c >= U'\uFF21' && c <= U'\uFF3A') return kAlphabet.substr(c - U'\uFF21', 1);
  if (c >= U'\uFF41' && c <= U'\uFF5A') return kAlphabet.substr(c - U'\uFF41', 1);
  if (c >= 0x100 && c <= 0x17F) {
    size_t at = c - 0x100;
    for (const Run& run : kExtendedA) {
      if (at < run.count) return run.plain;
      at -= run.count;
    }
  }
  // Latin Extended-B (ǎ, ș, ț and the like): letters, whose plain form only the most common
  // carry here; the others read as themselves to nobody's dictionary.
  if (c >= 0x180 && c <= 0x24F) {
    switch (c) {
      case 0x1CD:
      case 0x1CE:
        return "a";
      case 0x1CF:
      case 0x1D0:
        return "i";
      case 0x1D1:
      case 0x1D2:
        return "o";
      case 0x1D3:
      case 0x1D4:
        return "u";
      case 0x218:
      case 0x219:
        return "s";
      case 0x21A:
      case 0x21B:
        return "t";
      default:
        return "?";
    }
  }
  return {};
}

std::string PlainLowerLatin(std::string_view utf8) {
  std::string out;
  for (char32_t c : Utf8ToCodePoints(utf8)) {
    const std::string_view plain = PlainLowerLetter(c);
    if (plain.empty()) {
      AppendUtf8(out, c);
    } else {
      out += plain;
    }
  }
  return out;
}

}  // namespace tellavox
