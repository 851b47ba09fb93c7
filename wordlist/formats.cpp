#include "wordlist/formats.h"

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

std::string CsvField(const std::string& cell) {
  if (cell.find_first_of(",\"\r\n") == std::string::npos) return cell;
  std::string out = "\"";
  for (char c : cell) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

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

std::string MarkdownCell(const std::string& cell) {
  std::string out;
  for (char c : OneLine(cell)) {
    if (c == '|' || c == '\\') out += '\\';
    out += c;
  }
  return out;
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
      out += "<td>";
      out += EscapeHtml(cell);
      out += "</td>";
    }
    out += "</tr>\n";
  }
  out += "</tbody>\n</table>\n</body></html>\n";
  return out;
}

std::string TabSeparated(const std::vector<TableRow>& rows) {
  return Delimited(rows, '\t', OneLine, "\n", "");
}

std::string Csv(const std::vector<TableRow>& rows) {
  return Delimited(rows, ',', CsvField, "\r\n", "\xEF\xBB\xBF");
}

std::string FlashcardText(const std::vector<TableRow>& rows) {
  std::string out = "#separator:tab\n#html:true\n#columns:Front\tBack\n";
  for (const TableRow& row : rows) {
    std::string back;
    for (size_t i = 1; i < row.size(); ++i) {
      if (row[i].empty()) continue;
      if (!back.empty()) back += "<br>";
      // The accents' columns carry their names, so a card says which is which.
      back += EscapeHtml(OneLine(i < 3 ? kColumnNames[i] + " " + row[i] : row[i]));
    }
    out += EscapeHtml(OneLine(row[0]));
    out += '\t';
    out += back;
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
