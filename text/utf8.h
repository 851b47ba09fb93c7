// UTF-8 both ways: writing code points, for the decoders that turn other encodings and
// character references into UTF-8 text, and reading them back one at a time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tellavox {

/// Appends cp as UTF-8: one to four bytes. cp must be a Unicode scalar value (at most
/// U+10FFFF, no surrogate); callers with untrusted values check them first.
void AppendUtf8(std::string& out, char32_t cp);

/// ISO 8859-1 (of which ASCII is a part) as UTF-8: every byte is the code point of its value.
std::string Latin1ToUtf8(std::string_view latin1);

/// What one well-formed sequence at the front of some text holds.
struct Utf8Char {
  char32_t cp = 0;
  size_t length = 0;  // bytes taken; 0 when the bytes there are not well-formed UTF-8
};

/// Reads the code point that starts at byte `at` (which must be inside text). Anything that is
/// not the shortest form of a Unicode scalar value (a stray continuation byte, a cut sequence,
/// an overlong form, a surrogate, a value past U+10FFFF) gives length 0: callers drop or
/// replace one byte and go on.
Utf8Char ReadUtf8(std::string_view text, size_t at);

/// The code points of text, in the sense of ReadUtf8; bytes that are not UTF-8 are dropped.
std::u32string Utf8ToCodePoints(std::string_view text);

}  // namespace tellavox
