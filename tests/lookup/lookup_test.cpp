#include "lookup/lookup.h"

#include <gtest/gtest.h>

#include "text/markers.h"

namespace tellavox {
namespace {

struct EncodeRow {
  const char* word;
  const char* encoded;
};

class PercentEncodeTest : public testing::TestWithParam<EncodeRow> {};

TEST_P(PercentEncodeTest, EncodesEveryByteButUnreservedOnes) {
  EXPECT_EQ(PercentEncodeQueryValue(GetParam().word), GetParam().encoded);
}

INSTANTIATE_TEST_SUITE_P(
    Words, PercentEncodeTest,
    testing::Values(EncodeRow{"hello", "hello"}, EncodeRow{"ice cream", "ice%20cream"},
                    EncodeRow{"a&b", "a%26b"}, EncodeRow{"AZaz09-._~", "AZaz09-._~"},
                    EncodeRow{"\r\n#+=%/?", "%0D%0A%23%2B%3D%25%2F%3F"},
                    // A code page 936 word goes out as its own bytes, not as UTF-8.
                    EncodeRow{"\xC4\xE3\xBA\xC3", "%C4%E3%BA%C3"}, EncodeRow{"\xFF", "%FF"},
                    EncodeRow{"", ""}));

TEST(DictionaryQueryAddressTest, WordGoesBetweenSearchAddressAndSuffix) {
  EXPECT_EQ(DictionaryQueryAddress("http://d/search?q=", "ice cream"),
            "http://d/search?q=ice%20cream&keyfrom=fanyi.smartResult");
  EXPECT_EQ(DictionaryQueryAddress("http://d/search?q=", ""),
            "http://d/search?q=&keyfrom=fanyi.smartResult");
}

struct CutRow {
  const char* name;
  const char* page;
  const char* transcription;
  const char* meaning;
};

class CutWordResultsTest : public testing::TestWithParam<CutRow> {};

TEST_P(CutWordResultsTest, CutsFirstSpanAndFirstListItem) {
  WordResults r = CutWordResults(GetParam().page);
  EXPECT_EQ(r.transcription, GetParam().transcription);
  EXPECT_EQ(r.meaning, GetParam().meaning);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, CutWordResultsTest,
    testing::Values(
        CutRow{"Both", "<span class=\"phonetic\">[he'lo]</span><ul><li>int. hi</li></ul>",
               "[he'lo]", "int. hi"},
        CutRow{"FirstSpanOnly",
               "<span class=\"phonetic\">[a]</span><span class=\"phonetic\">[b]</span>", "[a]", ""},
        CutRow{"NoListItem", "<span class=\"phonetic\">[x]</span><li class=\"c\">n</li>", "[x]",
               ""},
        CutRow{"CaseSensitive", "<SPAN class=\"phonetic\">[x]</SPAN><LI>n</LI>", "", ""},
        CutRow{"SingleQuotedClassDoesNotMatch", "<span class='phonetic'>[x]</span>", "", ""},
        CutRow{"EndMarkerOnlyBeforeStart", "</span><span class=\"phonetic\">[x]", "", ""},
        CutRow{"MarkupBetweenKeptVerbatim",
               "<span class=\"phonetic\">&#91;<b>x</b></span><li>a<br>b</li>", "&#91;<b>x</b>",
               "a<br>b"},
        // UTF-8 pages: an odd number of three-byte characters before a marker.
        CutRow{"Utf8BeforeStartMarker",
               "\xE8\x8B\xB1<span class=\"phonetic\">[h\xC9\x99\xCB\x88l\xC9\x99\xCA\x8A]</span>",
               "[h\xC9\x99\xCB\x88l\xC9\x99\xCA\x8A]", ""},
        CutRow{"Utf8BeforeEndMarker", "<li>int. \xE5\x96\x82</li><li>second</li>", "",
               "int. \xE5\x96\x82"},
        CutRow{"Empty", "", "", ""}),
    [](const testing::TestParamInfo<CutRow>& row) { return row.param.name; });

TEST(CutWordResultsTest, StepsThatSkipUtf8MarkersAreNotUsed) {
  // The two-byte stepping cut loses both results on these pages; the lookup must not.
  Text page =
      "\xE8\x8B\xB1<span class=\"phonetic\">[h\xC9\x99]</span><li>int. \xE5\x96\x82</li><li>x</li>";
  EXPECT_NE(TextBetween(page, "<span class=\"phonetic\">", "</span>"), "[h\xC9\x99]");
  EXPECT_NE(TextBetween(page, "<li>", "</li>"), "int. \xE5\x96\x82");
  WordResults r = CutWordResults(page);
  EXPECT_EQ(r.transcription, "[h\xC9\x99]");
  EXPECT_EQ(r.meaning, "int. \xE5\x96\x82");
}

}  // namespace
}  // namespace tellavox
