// The operations that walk a Text character by character.
#include <algorithm>
#include <cstdint>

#include "text/scan.h"
#include "text/text.h"

namespace tellavox {

namespace {

using scan::CharWidth;
using scan::HighBit;
using scan::kNone;

// True for an ASCII space or the full-width pair A1 A1. The i + 1 < size check stops a lone A1 at
// the very end, a cut-off character, from being read past the view.
bool IsSpaceAt(std::string_view v, size_t i) {
  return v[i] == ' ' || (i + 1 < v.size() && v[i] == '\xA1' && v[i + 1] == '\xA1');
}

}  // namespace

// start is raised to at least 1, so 0 or a negative start acts as 1. A start past the end returns
// -1 before the empty-sub check, so an empty sub gives 1 only when the region has bytes. For
// example, "abc" with start 4 gives -1, and with start 2 and sub "" gives 1.
int32_t FindText(const Text& text, const Text& sub, FindOptions options) {
  std::string_view v = text.View();
  int64_t start = std::max<int64_t>(options.start.value_or(1), 1);
  if (start > static_cast<int64_t>(v.size())) return -1;  // empty region
  if (sub.IsEmpty()) return 1;
  // scan::Find takes a 0-based from that must be a character start; its index is turned back into
  // a 1-based position.
  size_t at = scan::Find(v, static_cast<size_t>(start - 1), sub.View(), options.ignoreCase);
  return at == kNone ? -1 : static_cast<int32_t>(at + 1);
}

// The region is cut to the bytes before start, so a match must end inside it. For example, "abab"
// with sub "ab" and start 4 keeps "aba": the match at 3 would need byte 4, so the result is 1.
int32_t FindTextBackward(const Text& text, const Text& sub, FindOptions options) {
  std::string_view v = text.View();
  if (options.start) {
    // A start of 1 or less leaves no bytes before it.
    if (*options.start <= 1) return -1;
    v = v.substr(0, std::min<size_t>(static_cast<size_t>(*options.start) - 1, v.size()));
  }
  if (v.empty()) return -1;
  if (sub.IsEmpty()) return 1;
  // Forward scan over the region only, so an occurrence reaching past it cannot match.
  int32_t last = -1;
  // Each search resumes one character after the last match, so overlaps count. For example, "aaa"
  // with sub "aa" matches at 1, then at 2, and returns 2.
  for (size_t pos = 0; pos < v.size();) {
    size_t at = scan::Find(v, pos, sub.View(), options.ignoreCase);
    if (at == kNone) break;
    last = static_cast<int32_t>(at + 1);
    // Stepping by CharWidth rather than by one byte keeps pos on a character start, which
    // scan::Find requires.
    pos = at + CharWidth(v, at);
  }
  return last;
}

Text ReplaceSubtext(const Text& text, const Text& sub, ReplaceOptions options) {
  return ReplaceSubtext(text, sub, Text(), options);
}

// An empty text gives the absent Text. An empty sub, a start past the end, or a count of 0 returns
// text itself, unchanged. Matching folds case unless caseSensitive is set. Bytes before start are
// copied untouched.
Text ReplaceSubtext(const Text& text, const Text& sub, const Text& replacement,
                    ReplaceOptions options) {
  std::string_view v = text.View();
  std::string_view needle = sub.View();
  int64_t start = options.start.value_or(1);
  // -1 stands for all occurrences; left is decremented only while positive, so a negative count
  // never reaches 0.
  int32_t left = options.count.value_or(-1);
  if (v.empty()) return Text();  // an empty result is absent, even for a literal ""
  if (needle.empty() || start - 1 >= static_cast<int64_t>(v.size()) || left == 0) return text;
  size_t pos = static_cast<size_t>(std::max<int64_t>(start, 1) - 1);
  std::string out;
  out.reserve(v.size());  // exact when the replacement is no longer than sub, as usual
  out.append(v.substr(0, pos));
  while (true) {
    // Once the count is used up, no further search is made, and the rest is copied as the tail.
    size_t at = left == 0 ? kNone : scan::Find(v, pos, needle, !options.caseSensitive);
    if (at == kNone) {
      size_t end = v.size();
      // A cut-off character met as a candidate (only a one-byte sub gets that far) is dropped.
      if (left != 0 && needle.size() == 1 && end > pos && HighBit(v[end - 1]) &&
          scan::IsCharStart(v, pos, end - 1)) {
        // IsCharStart confirms the final byte is reached by stepping, so the second byte of a
        // whole pair is kept.
        --end;
      }
      out.append(v.substr(pos, end - pos));
      break;
    }
    out.append(v.substr(pos, at - pos));
    out.append(replacement.View());
    // pos jumps past the whole match, so matches never overlap: "aaa" with "aa" replaced by "b"
    // gives "ba".
    pos = at + needle.size();
    if (left > 0) --left;
  }
  // When everything was deleted, the result is the absent Text.
  return Text::OrAbsent(std::move(out));
}

// Matching is exact, never folded. Empty pieces are absent Texts. ",a,,b," split on "," gives
// empty, "a", empty, "b": the trailing delimiter leaves cut at the end, so no item follows it.
TextList SplitText(const Text& text, const Text& delimiter) {
  std::string_view v = text.View();
  if (v.empty()) return TextList();
  if (delimiter.IsEmpty()) return TextList({text});
  std::vector<Text> items;
  size_t cut = 0;
  while (true) {
    size_t at = scan::Find(v, cut, delimiter.View(), false);
    if (at == kNone) break;
    items.push_back(Text::OrAbsent(std::string(v.substr(cut, at - cut))));
    cut = at + delimiter.View().size();
  }
  if (cut < v.size()) items.push_back(Text::OrAbsent(std::string(v.substr(cut))));
  return TextList(std::move(items));
}

// Both ends are found by stepping forward from the start. This keeps an A1 A1 that straddles two
// characters from being taken for a full-width space.
Text TrimBothEnds(const Text& text) {
  std::string_view v = text.View();
  size_t begin = 0;
  while (begin < v.size() && IsSpaceAt(v, begin)) begin += CharWidth(v, begin);
  size_t end = v.size();
  size_t run = kNone;  // where the current run of spaces began
  for (size_t i = begin; i < v.size(); i += CharWidth(v, i)) {
    if (HighBit(v[i]) && i + 1 == v.size()) {  // cut-off: drop it, keep the spaces before it
      end = i;
      run = kNone;
      break;
    }
    if (IsSpaceAt(v, i)) {
      if (run == kNone) run = i;
    } else {
      run = kNone;
    }
  }
  // end moves to where the final run of spaces began: "  ab  " gives begin 2, run 4, and so "ab".
  if (run != kNone) end = run;
  return Text::OrAbsent(std::string(v.substr(begin, end - begin)));
}

// Stepping by characters is what keeps a second byte that lies in 'A'-'Z' unchanged. A cut-off
// lead byte at the end steps past the size and ends the loop.
Text ToLowerCase(const Text& text) {
  std::string out(text.View());
  for (size_t i = 0; i < out.size(); i += CharWidth(out, i)) {
    if (out[i] >= 'A' && out[i] <= 'Z') out[i] = static_cast<char>(out[i] + 0x20);
  }
  return Text::OrAbsent(std::move(out));
}

namespace {

// The number at the start of a text, held at kSaturated once it is past any 32-bit value.
struct Decimal {
  // Set only by a leading '-' sign.
  bool negative = false;
  uint64_t whole = 0;
};
// 2^40 is above any 32-bit value, and whole * 10 + 9 stays far inside 64 bits, so the min in the
// digit loop cannot overflow.
constexpr uint64_t kSaturated = uint64_t{1} << 40;

// Two passes. The first rewrites the characters into mostly ASCII. The second parses the result:
// it skips space and '\t' through '\r', reads one optional sign, then reads digits up to the first
// non-digit. No digits gives 0.
Decimal ReadDecimal(const Text& text) {
  std::string_view v = text.View();
  std::string ascii;
  ascii.reserve(v.size());
  for (size_t i = 0; i < v.size(); i += CharWidth(v, i)) {
    if (!HighBit(v[i])) {
      ascii.push_back(v[i]);
      continue;
    }
    if (i + 1 == v.size()) break;  // cut-off character: dropped
    unsigned char lead = static_cast<unsigned char>(v[i]);
    unsigned char trail = static_cast<unsigned char>(v[i + 1]);
    // The trail byte with its high bit cleared becomes the ASCII byte: A3 B5 gives 0x35, the digit
    // '5'.
    if (lead == 0xA3 && trail >= 0xA1 && trail <= 0xFE) {
      ascii.push_back(static_cast<char>(trail & 0x7F));
    } else if (lead == 0xA1 && trail == 0xA1) {
      ascii.push_back(' ');
    } else if (lead == 0xA1 && trail == 0xAB) {
      ascii.push_back('~');
    } else if (lead == 0xA1 && (trail == 0xEE || trail == 0xEF)) {
      ascii.push_back('*');
    } else {
      // Any other pair is kept whole; its high-bit bytes end the digit scan.
      ascii.append(v.substr(i, 2));
    }
  }
  size_t i = 0;
  while (i < ascii.size() && (ascii[i] == ' ' || (ascii[i] >= '\t' && ascii[i] <= '\r'))) ++i;
  Decimal number;
  if (i < ascii.size() && (ascii[i] == '+' || ascii[i] == '-')) number.negative = ascii[i++] == '-';
  for (; i < ascii.size() && ascii[i] >= '0' && ascii[i] <= '9'; ++i) {
    const unsigned digit = static_cast<unsigned>(ascii[i] - '0');
    // "12" goes 0 * 10 + 1 = 1, then 1 * 10 + 2 = 12.
    number.whole = std::min(number.whole * 10u + digit, kSaturated);
  }
  return number;
}

}  // namespace

// Text with no digits is read as 0 and range-checked like any other value: "abc" with [1, 9] gives
// nothing. Negating whole cannot overflow, since it is at most 2^40.
std::optional<int64_t> TextToIntWithin(const Text& text, int64_t min, int64_t max) {
  const Decimal number = ReadDecimal(text);
  const auto whole = static_cast<int64_t>(number.whole);
  const int64_t value = number.negative ? -whole : whole;
  if (value < min || value > max) return std::nullopt;
  return value;
}

}  // namespace tellavox
