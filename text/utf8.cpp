/*
 * Converts between code points and UTF-8. AppendUtf8 picks one to four bytes by range: a lead byte
 * marks the length, and each continuation byte carries six bits. Latin1ToUtf8 passes every byte
 * through it. ReadUtf8 reads the length from the lead byte's high bits and rejects ill-formed
 * input. Utf8ToCodePoints loops over ReadUtf8, skipping one byte at each rejection.
 */
#include "text/utf8.h"

namespace tellavox {

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    // 0xE9 gives C3 A9: 0xE9 >> 6 is 3, and 0xE9 & 0x3F is 0x29.
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string Latin1ToUtf8(std::string_view latin1) {
  std::string utf8;
  utf8.reserve(latin1.size());
  for (char ch : latin1) AppendUtf8(utf8, static_cast<unsigned char>(ch));
  return utf8;
}

Utf8Char ReadUtf8(std::string_view text, size_t at) {
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return {lead, 1};
  // 110xxxxx gives 2, 1110xxxx gives 3, 11110xxx gives 4; a continuation byte or F8 and above
  // gives 0.
  const size_t length = (lead >> 5) == 0x6    ? 2
                        : (lead >> 4) == 0xE  ? 3
                        : (lead >> 3) == 0x1E ? 4
                                              : 0;
  // at lies inside text, so text.size() - at cannot wrap.
  if (length == 0 || text.size() - at < length) return {};
  // 0x7F >> length keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for lengths 2 to 4.
  char32_t cp = lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    const unsigned char next = static_cast<unsigned char>(text[at + k]);
    if ((next & 0xC0) != 0x80) return {};
    cp = (cp << 6) | (next & 0x3F);
  }
  // The smallest value each length may carry: anything below is an overlong form.
  static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  // C0 80 decodes to 0, which is below 0x80 and so is rejected as overlong.
  if (cp < kLeast[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {};
  return {cp, length};
}

std::u32string Utf8ToCodePoints(std::string_view text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    const Utf8Char c = ReadUtf8(text, i);
    if (c.length == 0) {
      ++i;
      continue;
    }
    out += c.cp;
    i += c.length;
  }
  return out;
}

}  // namespace tellavox
