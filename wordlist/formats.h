// The list written out for other programs: as a table for documents (HTML and tab-separated
// text, what a word processor or a spreadsheet takes from the clipboard), as CSV, as a text
// file a flashcard program imports, and as a Markdown table. Each format takes the cells as
// the window shows them (columns kColumnNames, text UTF-8), so marks on machine-made
// transcriptions travel with them; a header row names the columns.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace tellavox {

/// The columns: the word, the two accents' transcriptions, the meaning.
using TableRow = std::array<std::string, 4>;
inline const TableRow kColumnNames = {"单词", "英", "美", "释义"};

/// A whole HTML document (UTF-8, declared so) holding one <table> whose first row is the
/// header; every cell escaped and marked as text for spreadsheets (a cell beginning with "="
/// is not run as a formula when the table is pasted).
std::string HtmlTable(const std::vector<TableRow>& rows);
/// Header and rows, cells joined by tabs, lines ended by "\n". A tab or line break inside a
/// cell becomes a space: this format has no quoting a spreadsheet's paste agrees on. A cell a
/// spreadsheet would run as a formula (beginning "=", "+", "-" or "@") has an apostrophe
/// before it, which marks it as text there.
std::string TabSeparated(const std::vector<TableRow>& rows);
/// RFC 4180: CRLF line ends, a header row, fields with a comma, semicolon, tab, quote or line
/// break quoted, quotes doubled; a cell a spreadsheet would run marked as text as above. UTF-8
/// with a byte order mark, by which spreadsheets know the encoding.
std::string Csv(const std::vector<TableRow>& rows);
/// Two fields per card, tab-separated and HTML allowed: front the word, back both
/// transcriptions and the meaning on lines of their own. Header lines name the separator and
/// the HTML, so the import needs no choices; a field beginning with "#" is quoted.
std::string FlashcardText(const std::vector<TableRow>& rows);
/// A GitHub-style Markdown table; whatever would change a cell's meaning (emphasis, code,
/// links, markup, |) is escaped, line breaks become spaces.
std::string MarkdownTable(const std::vector<TableRow>& rows);

/// Text with &, <, >, " and ' as character references.
std::string EscapeHtml(const std::string& text);

}  // namespace tellavox
