// Slow, literal versions of the character-stepping operations, for cross-checking the real
// ones in unit tests and in the fuzzer. Each one first cuts the text into characters (a byte
// >= 0x80 and the byte after it form one character; a high byte at the very end is a
// cut-off character) and then walks that list, so no position arithmetic is shared with the
// fast scans in text/. Positions are 1-based, -1 means not found, as in text/text.h.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tellavox::reference {

struct Char {
  // clang-format off
  size_t at;      // 0-based index of the first byte
  size_t size;    // 1 or 2
  bool cutOff;    // a high byte with nothing after it
  // clang-format on
};

/// The one character starting at byte `at`.
inline Char CharAt(std::string_view s, size_t at) {
  bool high = static_cast<unsigned char>(s[at]) >= 0x80;
  if (high && at + 1 == s.size()) return {at, 1, true};
  return {at, high ? 2u : 1u, false};
}

/// The characters met when stepping from byte `from` (taken as a character start) to the end.
inline std::vector<Char> CharsFrom(std::string_view s, size_t from) {
  std::vector<Char> chars;
  for (size_t i = from; i < s.size(); i += chars.back().size) chars.push_back(CharAt(s, i));
  return chars;
}

inline char Fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

inline bool SameBytes(std::string_view a, std::string_view b, bool fold) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if ((fold ? Fold(a[i]) : a[i]) != (fold ? Fold(b[i]) : b[i])) return false;
  }
  return true;
}

// Whether sub matches at candidate `at` with its whole occurrence inside s[0, limit).
inline bool MatchesAt(std::string_view s, size_t at, std::string_view sub, size_t limit,
                      bool fold) {
  return at + sub.size() <= limit && SameBytes(s.substr(at, sub.size()), sub, fold);
}

inline int32_t FindText(std::string_view s, std::string_view sub, std::optional<int32_t> start,
                        bool fold) {
  int64_t first = std::max<int64_t>(start.value_or(1), 1);
  if (first > static_cast<int64_t>(s.size())) return -1;
  if (sub.empty()) return 1;
  for (size_t i = static_cast<size_t>(first - 1); i < s.size(); i += CharAt(s, i).size) {
    if (MatchesAt(s, i, sub, s.size(), fold)) return static_cast<int32_t>(i + 1);
  }
  return -1;
}

inline int32_t FindTextBackward(std::string_view s, std::string_view sub,
                                std::optional<int32_t> start, bool fold) {
  size_t region = s.size();
  if (start) {
    if (*start <= 1) return -1;
    region = std::min<size_t>(region, static_cast<size_t>(*start) - 1);
  }
  if (region == 0) return -1;
  if (sub.empty()) return 1;
  int32_t last = -1;
  for (size_t i = 0; i < s.size(); i += CharAt(s, i).size) {
    if (MatchesAt(s, i, sub, region, fold)) last = static_cast<int32_t>(i + 1);
  }
  return last;
}

inline std::string ReplaceSubtext(std::string_view s, std::string_view sub,
                                  std::string_view replacement, std::optional<int32_t> start,
                                  std::optional<int32_t> count, bool caseSensitive) {
  int64_t first = start.value_or(1);
  int64_t left = count.value_or(-1);
  if (s.empty() || sub.empty() || first - 1 >= static_cast<int64_t>(s.size()) || left == 0) {
    return std::string(s);
  }
  size_t from = static_cast<size_t>(std::max<int64_t>(first, 1) - 1);
  std::string out(s.substr(0, from));
  size_t i = from;
  while (i < s.size()) {
    if (left == 0 || s.size() - i < sub.size()) {
      out.append(s.substr(i));
      break;
    }
    if (MatchesAt(s, i, sub, s.size(), !caseSensitive)) {
      out.append(replacement);
      i += sub.size();
      if (left > 0) --left;
      continue;
    }
    Char c = CharAt(s, i);
    if (c.cutOff) break;  // dropped
    out.append(s.substr(c.at, c.size));
    i += c.size;
  }
  return out;
}

inline std::vector<std::string> SplitText(std::string_view s, std::string_view delimiter) {
  if (s.empty()) return {};
  if (delimiter.empty()) return {std::string(s)};
  std::vector<std::string> items;
  size_t cut = 0;
  size_t i = 0;
  while (i < s.size() && s.size() - i >= delimiter.size()) {
    if (MatchesAt(s, i, delimiter, s.size(), false)) {
      items.emplace_back(s.substr(cut, i - cut));
      i += delimiter.size();
      cut = i;
      continue;
    }
    Char c = CharAt(s, i);
    if (c.cutOff) break;
    i += c.size;
  }
  if (cut < s.size()) items.emplace_back(s.substr(cut));
  return items;
}

inline bool IsSpace(std::string_view s, const Char& c) {
  std::string_view bytes = s.substr(c.at, c.size);
  return bytes == " " || bytes == "\xA1\xA1";
}

inline std::string TrimBothEnds(std::string_view s) {
  std::vector<Char> chars = CharsFrom(s, 0);
  bool cutOff = !chars.empty() && chars.back().cutOff;
  if (cutOff) chars.pop_back();
  size_t b = 0;
  while (b < chars.size() && IsSpace(s, chars[b])) ++b;
  size_t e = chars.size();
  if (!cutOff) {
    while (e > b && IsSpace(s, chars[e - 1])) --e;
  }
  if (b == e) return "";
  return std::string(s.substr(chars[b].at, chars[e - 1].at + chars[e - 1].size - chars[b].at));
}

inline std::string ToLowerCase(std::string_view s) {
  std::string out(s);
  for (const Char& c : CharsFrom(s, 0)) {
    if (c.size == 1 && !c.cutOff) out[c.at] = Fold(out[c.at]);
  }
  return out;
}

// The text as TextToIntWithin reads it: full-width digits, signs and spaces as ASCII.
inline std::string AsciiForms(std::string_view s) {
  std::string ascii;
  for (const Char& c : CharsFrom(s, 0)) {
    if (c.cutOff) break;
    if (c.size == 1) {
      ascii += s[c.at];
      continue;
    }
    unsigned lead = static_cast<unsigned char>(s[c.at]);
    unsigned trail = static_cast<unsigned char>(s[c.at + 1]);
    if (lead == 0xA3 && trail >= 0xA1 && trail <= 0xFE) {
      ascii += static_cast<char>(trail - 0x80);
    } else if (lead == 0xA1 && trail == 0xA1) {
      ascii += ' ';
    } else if (lead == 0xA1 && trail == 0xAB) {
      ascii += '~';
    } else if (lead == 0xA1 && (trail == 0xEE || trail == 0xEF)) {
      ascii += '*';
    } else {
      ascii.append(s.substr(c.at, 2));
    }
  }
  return ascii;
}

// The sign (-1 or 1) and the digits TextToIntWithin reads from its ASCII forms.
inline std::pair<int, std::string> SignAndDigits(std::string_view s) {
  const std::string ascii = AsciiForms(s);
  size_t i = ascii.find_first_not_of(" \t\n\v\f\r");
  if (i == std::string::npos) return {1, ""};
  int sign = 1;
  if (ascii[i] == '+' || ascii[i] == '-') sign = ascii[i++] == '-' ? -1 : 1;
  const size_t end = std::min(ascii.find_first_not_of("0123456789", i), ascii.size());
  return {sign, ascii.substr(i, end - i)};
}

// By the length of the digits without their leading zeros, then their value.
inline std::optional<int64_t> TextToIntWithin(std::string_view s, int64_t min, int64_t max) {
  auto [sign, digits] = SignAndDigits(s);
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
  if (digits.size() > 18) return std::nullopt;
  const int64_t value = sign * (digits.empty() ? 0 : std::stoll(digits));
  if (value < min || value > max) return std::nullopt;
  return value;
}

}  // namespace tellavox::reference
