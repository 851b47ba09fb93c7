// Every export format read back by a reader of that format (Python's html.parser and csv, and
// small readers written to each format's own rules in read_back.py), for cells that need
// escaping in one format or another.
#include "wordlist/formats.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string_view>

#include <gtest/gtest.h>

#include "tests/wordlist/temp_folder.h"

namespace tellavox {
namespace {

const std::vector<TableRow> kRows = {
    {"apple", "[ˈæpl]", "[ˈæpl]", "n. 苹果"},
    {"rock & roll", "合成: [ˌrɒk ən ˈrəʊl]", "逐词（含合成）: [ˌrɑk ən ˈroʊl]", "摇滚乐"},
    {"<b>bold</b>", "", "[bold]", "\"quoted\", 'single' & <tag>"},
    {"a,b", "x\"y", "semi;colon", "comma, then \"quote\""},
    {"line\nbreak", "tab\there", "cr\r\nlf", "pipe | and back\\slash"},
    {"", "", "", ""},
    {"&amp; already", "&#39;", "&lt;", "&nbsp;"},
    // What spreadsheets would run, and separators they may guess.
    {"=1+1", "=HYPERLINK(\"http://127.0.0.1/\",\"点我\")", "= color 颜色", "+1+1"},
    {"-ing", "@SUM(1)", "int. 喂; 哈罗", "tab\tand; semicolon"},
    // What a flashcard importer or a Markdown renderer would read as more than text.
    {"#hashtag", "# heading", "*强调* _下划线_",
     "`code` [link](http://127.0.0.1/) ![i](x.png) www.example.com"},
    {"~~struck~~ ~sub~ ^sup^", "$x$ \\(y\\)", "\"smart\" 'quotes' -- dash ... dots",
     "<i>x</i> &copy;"},
};

std::string JsonString(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Header and rows as JSON, each cell passed through change.
std::string ExpectedJson(const std::vector<TableRow>& rows, std::string (*change)(std::string)) {
  std::string json = "[";
  auto add = [&](const TableRow& row) {
    json += json.size() > 1 ? ",[" : "[";
    for (size_t i = 0; i < row.size(); ++i) {
      if (i) json += ",";
      json += JsonString(change(row[i]));
    }
    json += "]";
  };
  add(kColumnNames);
  for (const TableRow& row : rows) add(row);
  return json + "]";
}

std::string Same(std::string s) { return s; }
std::string OneLine(std::string s) {
  for (char& c : s) {
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  }
  return s;
}
// As a spreadsheet is given a cell: one it would run as a formula marked as text.
std::string SpreadsheetText(std::string s) {
  return !s.empty() && std::string_view("=+-@").find(s[0]) != std::string_view::npos ? "'" + s : s;
}
std::string SpreadsheetLine(std::string s) { return SpreadsheetText(OneLine(s)); }
std::string OneLineTrimmed(std::string s) {  // a Markdown cell's edges are not its text
  s = OneLine(s);
  s.erase(0, s.find_first_not_of(' '));
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// Runs the reader; its complaint, or "" when it read back what was expected.
std::string ReadBack(const char* format, const std::string& bytes,
                     std::string (*change)(std::string)) {
  TempFolder folder;
  WriteFile(folder / "out", bytes);
  WriteFile(folder / "expected.json", ExpectedJson(kRows, change));
  const std::string command = std::string(TELLAVOX_PYTHON3 " " TELLAVOX_READ_BACK " ") + format +
                              " " + (folder / "out") + " " + (folder / "expected.json") + " 2>&1";
  FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return "cannot run python3";
  std::string said;
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, p)) said.append(buffer, n);
  const int status = pclose(p);
  if (status != 0 && said.empty()) said = "reader failed with status " + std::to_string(status);
  return status == 0 ? "" : said;
}

TEST(Formats, ReadBackByTheirReaders) {
  EXPECT_EQ(ReadBack("html", HtmlTable(kRows), Same), "");
  EXPECT_EQ(ReadBack("csv", Csv(kRows), SpreadsheetText), "");
  EXPECT_EQ(ReadBack("tsv", TabSeparated(kRows), SpreadsheetLine), "");
  EXPECT_EQ(ReadBack("flashcards", FlashcardText(kRows), OneLine), "");
  EXPECT_EQ(ReadBack("markdown", MarkdownTable(kRows), OneLineTrimmed), "");
}

// The Markdown table as the renderers users run show it: each cell's text, and no markup.
TEST(Formats, MarkdownRenderersShowEachCellsText) {
  for (const char* renderer : {"markdown-python", "markdown-pandoc", "markdown-gfm"}) {
    SCOPED_TRACE(renderer);
    EXPECT_EQ(ReadBack(renderer, MarkdownTable(kRows), OneLineTrimmed), "");
  }
}

// The spreadsheet users run: every cell of the CSV, of the tab-separated text and of the HTML
// table (what a paste takes) stays one text cell; none is run as a formula or split.
TEST(Formats, CalcKeepsEveryCellText) {
  if (std::system("command -v soffice >/dev/null") != 0) {
    GTEST_SKIP() << "LibreOffice Calc (soffice) is not installed";
  }
  TempFolder profile;
  setenv("CALC_PROFILE", profile.path().c_str(), 1);
  EXPECT_EQ(ReadBack("calc-csv", Csv(kRows), SpreadsheetText), "");
  EXPECT_EQ(ReadBack("calc-tsv", TabSeparated(kRows), SpreadsheetLine), "");
  EXPECT_EQ(ReadBack("calc-html", HtmlTable(kRows), Same), "");
}

TEST(Formats, TheReaderSeesAWrongTable) {
  // The check above is only worth something if a wrong cell shows.
  std::vector<TableRow> wrong = kRows;
  wrong[1][3] = "摇滚";
  EXPECT_NE(ReadBack("html", HtmlTable(wrong), Same), "");
  EXPECT_NE(ReadBack("csv", Csv(wrong), Same), "");
}

TEST(Formats, HtmlEscapesEverythingMarkupReads) {
  const std::string html = HtmlTable({{"<script>x</script>", "a&b", "\"", "'"}});
  EXPECT_EQ(html.find("<script>"), std::string::npos);
  EXPECT_NE(html.find("&lt;script&gt;x&lt;/script&gt;"), std::string::npos);
  EXPECT_NE(html.find("<th>单词</th><th>英</th><th>美</th><th>释义</th>"), std::string::npos);
}

TEST(Formats, CsvQuotesOnlyWhatNeedsIt) {
  EXPECT_EQ(Csv({{"plain", "a,b", "say \"hi\"", "two\nlines"}}),
            "\xEF\xBB\xBF单词,英,美,释义\r\nplain,\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\"\r\n");
  // Semicolons and tabs too: a spreadsheet's import may split on either.
  EXPECT_EQ(Csv({{"a;b", "a\tb", "a-b", "a b"}}),
            "\xEF\xBB\xBF单词,英,美,释义\r\n\"a;b\",\"a\tb\",a-b,a b\r\n");
}

}  // namespace
}  // namespace tellavox
