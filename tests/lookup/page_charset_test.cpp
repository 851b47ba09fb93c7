// Pages served in a Chinese national charset are read as UTF-8, whichever way they declare it.
#include <gtest/gtest.h>

#include <string>

#include "lookup/lookup.h"
#include "lookup/page_charset.h"

namespace tellavox {
namespace {

TEST(PageCharsetTest, TheHeaderWinsThenTheFirstMetaThatNamesOne) {
  struct Row {
    const char* contentType;
    const char* page;
    const char* charset;
  };
  const Row rows[] = {
      {"text/html; charset=GBK", "<meta charset=\"utf-8\">", "gbk"},
      {"text/html;charset=\"gb2312\"", "", "gb2312"},
      {"text/html", "<html><head><META CHARSET='GB18030'>", "gb18030"},
      {"", "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gbk\">", "gbk"},
      {"", "<meta name=\"viewport\" content=\"width=device-width\"><meta charset=utf-8>", "utf-8"},
      {"", "<title>charset=gbk</title>", ""},  // only a <meta> declares one
      {"text/html", "<html></html>", ""},
      {"", "", ""},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(DeclaredCharset(row.contentType, row.page), row.charset)
        << row.contentType << " | " << row.page;
  }
  const std::string late = std::string(1100, ' ') + "<meta charset=\"gbk\">";
  EXPECT_EQ(DeclaredCharset("", late), "") << "past the first 1024 bytes";
}

// 喂；哈罗 in GB18030 (the same bytes in GBK), then ə, which only GB18030's four-byte form holds.
constexpr char kGbMeaning[] = "\xCE\xB9\xA3\xBB\xB9\xFE\xC2\xDE";
constexpr char kGbSchwa[] = "\x81\x30\xAC\x35";

TEST(PageCharsetTest, EachChineseCharsetIsConvertedAndOthersStayAsTheyAre) {
  const std::string page = std::string("<li>") + kGbMeaning + kGbSchwa + "</li>";
  for (const char* type : {"text/html; charset=gbk", "text/html; charset=GB2312",
                           "text/html; charset=gb18030", "text/html; charset=x-gbk"}) {
    EXPECT_EQ(PageAsUtf8(page, type), "<li>喂；哈罗ə</li>") << type;
  }
  EXPECT_EQ(PageAsUtf8(page, "text/html; charset=utf-8"), page);
  EXPECT_EQ(PageAsUtf8(page, "text/html; charset=iso-8859-1"), page);
  EXPECT_EQ(PageAsUtf8(page, ""), page);
}

TEST(PageCharsetTest, AGbkPageGivesItsMeaningInUtf8) {
  const std::string page = std::string(
                               "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                               "charset=gb2312\"></head><span class=\"phonetic\">[h") +
                           kGbSchwa + "]</span><ul><li>int. " + kGbMeaning + "</li></ul>";
  const WordResults r = ReadAnswer(200, Text(page));
  EXPECT_EQ(r.transcription, "[hə]");
  EXPECT_EQ(r.meaning, "int. 喂；哈罗");
  EXPECT_EQ(r.accents[0], "[hə]");
  // The same bytes declared UTF-8 are not touched (the pane shows what they are).
  const WordResults asUtf8 = ReadAnswer(200, Text(page), "text/html; charset=utf-8");
  EXPECT_EQ(asUtf8.meaning, std::string("int. ") + kGbMeaning);
}

}  // namespace
}  // namespace tellavox
