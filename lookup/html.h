// Pieces of a UTF-8 HTML page as a reader sees them: character references decoded, tags
// removed, and an element found by its tag and class. Not a parser: enough for the pages a
// program writes, where a start tag ends at its first '>'. Work is linear in the bytes read.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tellavox::html {

/// The text of an HTML piece: every HTML5 named reference ("&amp;", "&eacute;", …, each with
/// its ';'), "&#…;" and "&#x…;" decoded to UTF-8 (an invalid code point to U+FFFD); an unknown or
/// unterminated reference stays as written. With stripTags, tags and comments are removed.
/// At most limit bytes, cut at a UTF-8 character boundary; input past that is not read.
std::string PlainText(std::string_view piece, bool stripTags, size_t limit);

/// Shortens text to at most limit bytes at a UTF-8 character boundary.
void CutToLimit(std::string& text, size_t limit);

/// ASCII spaces, tabs, line ends, form feeds and U+00A0 removed from both ends (TrimSpaces).
std::string_view TrimSpace(std::string_view text);

/// The content of the first element <tag class="cls" …> at or after from, whatever attributes
/// follow the class, up to its matching </tag> (same-tag elements inside are counted);
/// nothing when there is no such element or it is not closed.
std::optional<std::string_view> ElementContent(std::string_view page, std::string_view tag,
                                               std::string_view cls, size_t from = 0);

/// Whether the page holds an attribute class="cls" (exactly that one class).
bool HasClass(std::string_view page, std::string_view cls);

}  // namespace tellavox::html
