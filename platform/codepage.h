// Code page 936 at the program's edges: Unicode text from the desktop becomes 936 bytes when
// it is read, and a 936 Text becomes Unicode only when a widget shows it.
#pragma once

#include <string>
#include <string_view>

#include "text/text.h"

namespace tellavox {

/// UTF-8 bytes as code page 936. Characters 936 cannot hold, and invalid UTF-8 bytes,
/// become '?'; a NUL ends the text.
Text Utf8ToCp936(std::string_view utf8);

/// Code page 936 bytes as UTF-8. Bytes that are not valid 936 become U+FFFD.
std::string Cp936ToUtf8(const Text& text);

/// GB18030 bytes (which GBK and GB2312 are subsets of) as UTF-8, for a page served in one of
/// them. Bytes that start no GB18030 character become U+FFFD.
std::string Gb18030ToUtf8(std::string_view bytes);

}  // namespace tellavox
