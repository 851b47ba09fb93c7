// Writing code points as UTF-8, for the decoders that turn other encodings and character
// references into UTF-8 text.
#pragma once

#include <string>

namespace tellavox {

/// Appends cp as UTF-8: one to four bytes. cp must be a Unicode scalar value (at most
/// U+10FFFF, no surrogate); callers with untrusted values check them first.
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace tellavox
