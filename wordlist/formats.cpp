#include "wordlist/formats.h"

#include <string_view>

namespace tellavox {

namespace {

// Tabs and line breaks (CR, LF) replaced by one space each.
std::string OneLine(const std::string& cell) {
  std::string out = cell;
  for (char& c : out) {
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  }
  return out;
}

// What a spreadsheet that opens the text runs instead of showing: a cell beginning with "=",
// "+", "-" or "@" is read as a formula (typed, pasted as text or imported as CSV).
bool ReadAsFormula(const std::string& cell) {
  return !cell.empty() && (cell[0] == '=' || cell[0] == '+' || cell[0] == '-' || cell[0] == '@');
}

// A leading apostrophe is how a spreadsheet is told that a cell is text; it goes only where
// only spreadsheets read it.
std::string AsSpreadsheetText(const std::string& cell) {
  return ReadAsFormula(cell) ? "'" + cell : cell;
}

// Quoted when the field holds a quote, a line break or any separator a spreadsheet's import
// may guess (comma, semicolon, tab), so it stays one field whichever is chosen.
std::string CsvField(const std::string& cell) {
  const std::string text = AsSpreadsheetText(cell);
  if (text.find_first_of(",;\t\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

std::string TabField(const std::string& cell) { return AsSpreadsheetText(OneLine(cell)); }

// start, then the header and the rows: each cell through field, joined by separator, each
// line ended by end.
std::string Delimited(const std::vector<TableRow>& rows, char separator,
                      std::string (*field)(const std::string&), const char* end,
                      const char* start) {
  std::string out = start;
  auto line = [&](const TableRow& row) {
    for (size_t i = 0; i < row.size(); ++i) {
      if (i > 0) out += separator;
      out += field(row[i]);
    }
    out += end;
  };
  line(kColumnNames);
  for (const TableRow& row : rows) line(row);
  return out;
}

// A cell's text as Markdown renderers (CommonMark and GitHub's tables, python-markdown,
// pandoc) show it: the marks of emphasis, code, links and table cells behind a backslash,
// which they all take; markup, entities and what only some renderers read (and others would
// show a backslash before) as character references, which they all decode. pandoc's smart
// punctuation would curl quotes and join "--" and "...": the second of a pair is escaped.
// GitHub's renderer makes links of bare addresses and takes the references after one into it
// as written: the ":" of "://" and the "." of "www." are references too, so none is made.
std::string MarkdownCell(const std::string& cell) {
  const std::string text = OneLine(cell);
  std::string out;
  char previous = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const std::string_view rest = std::string_view(text).substr(i);
    if ((c == ':' && rest.starts_with("://")) ||
        (c == '.' && i >= 3 && std::string_view(text).substr(i - 3, 3) == "www")) {
      out += c == ':' ? "&#58;" : "&#46;";
      previous = c;
      continue;
    }
    switch (c) {
      case '\\':
      case '|':
      case '*':
      case '_':
      case '`':
      case '[':
      case ']':
        out += '\\';
        out += c;
        break;
      case '-':
      case '.':
        if (previous == c) out += '\\';
        out += c;
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      case '~':  // strike-through; pandoc's subscript
        out += "&#126;";
        break;
      case '^':  // pandoc's superscript
        out += "&#94;";
        break;
      case '$':  // pandoc's mathematics
        out += "&#36;";
        break;
      case '@':  // pandoc's citations
        out += "&#64;";
        break;
      default:
        out += c;
    }
    previous = c;
  }
  return out;
}

// The importer reads the file as CSV with "#" beginning a comment line: a field beginning with
// "#" is quoted, so a card's front is not taken for one. The field holds no quote of its own
// (EscapeHtml wrote them as references).
std::string FlashcardField(const std::string& field) {
  return field.starts_with('#') ? "\"" + field + "\"" : field;
}

}  // namespace

std::string EscapeHtml(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string HtmlTable(const std::vector<TableRow>& rows) {
  std::string out =
      "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head><body>\n"
      "<table border=\"1\">\n<thead><tr>";
  for (const std::string& name : kColumnNames) {
    out += "<th>";
    out += EscapeHtml(name);
    out += "</th>";
  }
  out += "</tr></thead>\n<tbody>\n";
  for (const TableRow& row : rows) {
    out += "<tr>";
    for (const std::string& cell : row) {
      // A text cell in a spreadsheet's number format ("@"): it is not run as a formula nor
      // read as a number; word processors show the cell as before.
      out += "<td sdnum=\"1033;0;@\">";
      out += EscapeHtml(cell);
      out += "</td>";
    }
    out += "</tr>\n";
  }
  out += "</tbody>\n</table>\n</body></html>\n";
  return out;
}

std::string TabSeparated(const std::vector<TableRow>& rows) {
  return Delimited(rows, '\t', TabField, "\n", "");
}

std::string Csv(const std::vector<TableRow>& rows) {
  return Delimited(rows, ',', CsvField, "\r\n", "\xEF\xBB\xBF");
}

std::string FlashcardText(const std::vector<TableRow>& rows) {
  // No "#columns:" line: the importer maps named columns to fields of the same name, which
  // differ by the program's language; unnamed ones map in order, word first, in any.
  std::string out = "#separator:tab\n#html:true\n";
  for (const TableRow& row : rows) {
    std::string back;
    for (size_t i = 1; i < row.size(); ++i) {
      if (row[i].empty()) continue;
      if (!back.empty()) back += "<br>";
      // The accents' columns carry their names, so a card says which is which.
      back += EscapeHtml(OneLine(i < 3 ? kColumnNames[i] + " " + row[i] : row[i]));
    }
    out += FlashcardField(EscapeHtml(OneLine(row[0])));
    out += '\t';
    out += FlashcardField(back);
    out += '\n';
  }
  return out;
}

std::string MarkdownTable(const std::vector<TableRow>& rows) {
  std::string out;
  auto line = [&out](const TableRow& row) {
    out += "|";
    for (const std::string& cell : row) {
      out += ' ';
      out += MarkdownCell(cell);
      out += " |";
    }
    out += "\n";
  };
  line(kColumnNames);
  out += "|---|---|---|---|\n";
  for (const TableRow& row : rows) line(row);
  return out;
}

}  // namespace tellavox
