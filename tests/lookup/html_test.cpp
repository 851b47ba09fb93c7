// The HTML reading under the page cuts: references, tags, the byte limit, elements by class.
#include "lookup/html.h"

#include <gtest/gtest.h>

#include <string>

namespace tellavox::html {
namespace {

struct PlainRow {
  const char* name;
  const char* html;
  const char* withTags;     // stripTags false
  const char* withoutTags;  // stripTags true
};

class PlainTextTest : public testing::TestWithParam<PlainRow> {};

TEST_P(PlainTextTest, DecodesReferencesAndRemovesTags) {
  EXPECT_EQ(PlainText(GetParam().html, false, 1000), GetParam().withTags);
  EXPECT_EQ(PlainText(GetParam().html, true, 1000), GetParam().withoutTags);
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, PlainTextTest,
    testing::Values(
        PlainRow{"Named", "&lt;&gt;&amp;&quot;&apos;&AMP;", "<>&\"'&", "<>&\"'&"},
        PlainRow{"NamedTypography", "&nbsp;&middot;&hellip;&mdash;&ldquo;&rdquo;", "\u00A0·…—“”",
                 "\u00A0·…—“”"},
        // Every HTML5 name, digits and long names included; names are case-sensitive.
        PlainRow{"NamedHtml5", "caf&eacute; &Eacute;&aelig;&frac12;&sup2;&euro;&rarr;",
                 "café Éæ½²€→", "café Éæ½²€→"},
        PlainRow{"NamedLongAndTwoCharacters",
                 "&CounterClockwiseContourIntegral;&NotEqualTilde;&ThickSpace;",
                 "\u2233\u2242\u0338\u205F\u200A", "\u2233\u2242\u0338\u205F\u200A"},
        PlainRow{"Numeric", "&#60;&#x3C;&#X3c;&#0000065;&#128512;&#x1F600;", "<<<A😀😀", "<<<A😀😀"},
        PlainRow{"InvalidCodePoints", "&#0;&#xD800;&#x110000;&#99999999999;",
                 "\uFFFD\uFFFD\uFFFD\uFFFD", "\uFFFD\uFFFD\uFFFD\uFFFD"},
        // What is no reference stays as written.
        PlainRow{"NotReferences", "&foo; &amp &#; &#x; &#65 & b &Amp; &#12345678901234567;",
                 "&foo; &amp &#; &#x; &#65 & b &Amp; &#12345678901234567;",
                 "&foo; &amp &#; &#x; &#65 & b &Amp; &#12345678901234567;"},
        // Decoded once: "&amp;lt;" is the text "&lt;", not "<".
        PlainRow{"DecodedOnce", "&amp;lt;", "&lt;", "&lt;"},
        PlainRow{"Tags", "a<br>b<span class=\"x\">c</span></li>",
                 "a<br>b<span class=\"x\">c</span></li>", "abc"},
        PlainRow{"CommentsAndDeclarations", "<!-- a > b -->x<!DOCTYPE html>y",
                 "<!-- a > b -->x<!DOCTYPE html>y", "xy"},
        // A '<' that opens no tag, or one never closed, is text.
        PlainRow{"LessThanAsText", "1 < 2 <3 a<b", "1 < 2 <3 a<b", "1 < 2 <3 a<b"},
        PlainRow{"EscapedTagIsText", "&lt;b&gt;x", "<b>x", "<b>x"},
        PlainRow{"Utf8Untouched", "英 [həˈləʊ]", "英 [həˈləʊ]", "英 [həˈləʊ]"},
        PlainRow{"Empty", "", "", ""}),
    [](const testing::TestParamInfo<PlainRow>& row) { return row.param.name; });

TEST(PlainTextTest, StopsAtTheLimitOnACharacterBoundary) {
  EXPECT_EQ(PlainText("abcdef", false, 3), "abc");
  EXPECT_EQ(PlainText("你好", false, 5), "你");  // the second character would not fit whole
  EXPECT_EQ(PlainText("你好", false, 6), "你好");
  EXPECT_EQ(PlainText("&lt;&lt;&lt;", false, 2), "<<");
  EXPECT_EQ(PlainText("a&#x1F600;", false, 4), "a");
  EXPECT_EQ(PlainText("<b>a</b><b>b</b><b>c</b>", true, 2), "ab");
  EXPECT_EQ(PlainText("abc", false, 0), "");
}

TEST(PlainTextTest, ManyUnclosedTagsAreText) {
  // Each '<' looks for its '>' once at most: a piece full of them stays linear and is kept.
  std::string piece;
  for (int i = 0; i < 100000; ++i) piece += "<a";
  EXPECT_EQ(PlainText(piece, true, 1 << 20), piece);
  EXPECT_EQ(PlainText(piece + ">z", true, 1 << 20), "z");
}

TEST(TrimSpaceTest, RemovesAsciiSpaceAndNoBreakSpace) {
  EXPECT_EQ(TrimSpace(" \t\r\n\u00A0a b\u00A0 \n"), "a b");
  EXPECT_EQ(TrimSpace("\u00A0"), "");
  EXPECT_EQ(TrimSpace("　a"), "　a");  // a full-width space is a character of the text
}

TEST(ElementContentTest, FindsByTagAndClassWhateverFollows) {
  EXPECT_EQ(ElementContent("<span class=\"p\">a</span>", "span", "p"), "a");
  EXPECT_EQ(ElementContent("<span class=\"p\" data-v-1a2b>a</span>", "span", "p"), "a");
  EXPECT_EQ(ElementContent("<span class=\"p\"\n  id=\"x\">a</span>", "span", "p"), "a");
  // Other classes, other tags and a longer tag name are not it.
  EXPECT_EQ(ElementContent("<span class=\"px\">a</span><span class=\"p\">b</span>", "span", "p"),
            "b");
  EXPECT_EQ(ElementContent("<spanx class=\"p\">a</spanx>", "span", "p"), std::nullopt);
  EXPECT_EQ(ElementContent("<div class=\"p\">a</div>", "span", "p"), std::nullopt);
  EXPECT_EQ(ElementContent("x", "span", "p"), std::nullopt);
}

TEST(ElementContentTest, CountsNestedElementsOfTheSameTag) {
  EXPECT_EQ(ElementContent("<li class=\"w\"><span class=\"t\">a<span>b</span>c</span>d</li>",
                           "span", "t"),
            "a<span>b</span>c");
  EXPECT_EQ(
      ElementContent("<span class=\"t\"><span><span></span></span>x</span>y</span>", "span", "t"),
      "<span><span></span></span>x");
  // Never closed: nothing, rather than the rest of the page.
  EXPECT_EQ(ElementContent("<span class=\"t\">a<span>b</span>", "span", "t"), std::nullopt);
  EXPECT_EQ(ElementContent("<span class=\"t\"", "span", "t"), std::nullopt);
}

TEST(ElementContentTest, SearchesFromAPosition) {
  const std::string page = "<b class=\"c\">1</b><b class=\"c\">2</b>";
  EXPECT_EQ(ElementContent(page, "b", "c", 0), "1");
  EXPECT_EQ(ElementContent(page, "b", "c", 1), "2");
}

}  // namespace
}  // namespace tellavox::html
