// The one trim of plain strings (UTF-8, or code page 936 around ASCII spaces): what counts as a
// space is the caller's, since a page, a copy and a kept row each have their own.
#pragma once

#include <initializer_list>
#include <string_view>

namespace tellavox {

/// text without the spaces at both ends, a space being any of spaces, each a whole character
/// (one byte, or a UTF-8 sequence such as "\u00A0"). Matched from the back too: safe in UTF-8,
/// and for ASCII spaces in code page 936, whose second bytes are never below 0x40.
std::string_view TrimSpaces(std::string_view text, std::initializer_list<std::string_view> spaces);

}  // namespace tellavox
