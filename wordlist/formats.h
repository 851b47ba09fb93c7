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
/// header; every cell escaped.
std::string HtmlTable(const std::vector<TableRow>& rows);
/// Header and rows, cells joined by tabs, lines ended by "\n". A tab or line break inside a
/// cell becomes a space: this format has no quoting a spreadsheet's paste agrees on.
std::string TabSeparated(const std::vector<TableRow>& rows);
/// RFC 4180: CRLF line ends, a header row, fields with a comma, quote or line break quoted,
/// quotes doubled. UTF-8 with a byte order mark, by which spreadsheets know the encoding.
std::string Csv(const std::vector<TableRow>& rows);
/// Two fields per card, tab-separated and HTML allowed: front the word, back both
/// transcriptions and the meaning on lines of their own. Header lines name the separator, the
/// HTML and the columns, so the import needs no choices.
std::string FlashcardText(const std::vector<TableRow>& rows);
/// A GitHub-style Markdown table; | and \ are escaped, line breaks become spaces.
std::string MarkdownTable(const std::vector<TableRow>& rows);

/// Text with &, <, >, " and ' as character references.
std::string EscapeHtml(const std::string& text);

}  // namespace tellavox
