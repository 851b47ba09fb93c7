// Reading result pages of both shapes the dictionary serves, from small pages written here in
// each shape, plus pages of neither shape and pages with far too much between the markers.
#include <gtest/gtest.h>

#include <string>

#include "lookup/lookup.h"
#include "tests/lookup/lookup_printers.h"
#include "text/markers.h"

namespace tellavox {
namespace {

// One table row: a page, the shape RecognisePage must report for it, and the transcription,
// meaning and state CutWordResults must produce for it; name becomes the case's name through the
// generator at the end of the instantiation.
struct PageRow {
  const char* name;
  const char* page;
  PageShape shape;
  const char* transcription;
  const char* meaning;
  LookupState state;
};

// Parameterised over PageRow so each row of the table runs the one test body below as its own
// named case.
class ResultPageTest : public testing::TestWithParam<PageRow> {};

// Recognition and cutting are checked separately on the same page, so a row can fail on its shape
// alone while the cut still agrees, or the other way round.
TEST_P(ResultPageTest, ReadsShapeTranscriptionMeaningAndState) {
  const PageRow& row = GetParam();
  EXPECT_EQ(RecognisePage(row.page), row.shape);
  WordResults r = CutWordResults(row.page);
  EXPECT_EQ(r.transcription, row.transcription);
  EXPECT_EQ(r.meaning, row.meaning);
  EXPECT_EQ(r.state, row.state);
}

// Short aliases keep each PageRow of the table on one or two lines.
constexpr auto kClassic = PageShape::kClassic;
constexpr auto kNewer = PageShape::kNewer;
constexpr auto kNeither = PageShape::kNeither;
constexpr auto kFound = LookupState::kFound;
constexpr auto kNothing = LookupState::kFoundNothing;
constexpr auto kNoAnswer = LookupState::kNoAnswer;

// The classic page, server-rendered, as the dictionary writes it over many lines.
constexpr const char* kClassicHello = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>hello - 词典</title></head>
<body><div id="phrsListTab" class="trans-wrapper clearfix">
  <h2 class="wordbook-js">
    <span class="keyword">hello</span>
    <div class="baav">
      <span class="pronounce">英
        <span class="phonetic">[həˈləʊ]</span>
      </span>
      <span class="pronounce">美
        <span class="phonetic">[hɛˈloʊ]</span>
      </span>
    </div>
  </h2>
  <div class="trans-container">
    <ul>
      <li>int. 喂；哈罗</li>
      <li>n. 表示问候</li>
    </ul>
  </div>
</div></body></html>
)";

// The newer page: one minified line, every element with the framework's attribute after its
// class, a navigation list (with a plain <li>) before the meanings.
constexpr const char* kNewerHello =
    R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>hello</title></head><body>)"
    R"(<div id="app" data-v-1a2b3c4d><ul class="nav" data-v-1a2b3c4d><li><a href="/">首页</a></li>)"
    R"(<li data-v-1a2b3c4d>翻译</li></ul><div class="phone_con" data-v-5e6f7a8b>)"
    R"(<div class="per-phone" data-v-5e6f7a8b><span data-v-5e6f7a8b>英</span>)"
    R"(<span class="phonetic" data-v-5e6f7a8b>/ həˈləʊ /</span></div>)"
    R"(<div class="per-phone" data-v-5e6f7a8b><span data-v-5e6f7a8b>美</span>)"
    R"(<span class="phonetic" data-v-5e6f7a8b>/ hɛˈloʊ /</span></div></div>)"
    R"(<ul class="basic" data-v-9c0d1e2f><li class="word-exp" data-v-9c0d1e2f>)"
    R"(<span class="pos" data-v-9c0d1e2f>int.</span><span class="trans" data-v-9c0d1e2f>喂；哈罗</span>)"
    R"(</li><li class="word-exp" data-v-9c0d1e2f><span class="pos" data-v-9c0d1e2f>n.</span>)"
    R"(<span class="trans" data-v-9c0d1e2f>表示问候</span></li></ul></div></body></html>)";

// The lambda returns each row's name as its test name, so names must stay unique and be valid
// identifiers. The rows pin these rules. Only the first phonetic span and the first item are kept.
// A classic `<li class="c">` is not a meaning. A transcription with no meaning is still kFound.
// Newer "/ x /" becomes "[x]", while one already in brackets stays. The pos and trans spans join
// with one space. Upper-case tags, single-quoted classes and empty input are kNeither with
// kNoAnswer.
INSTANTIATE_TEST_SUITE_P(
    Pages, ResultPageTest,
    testing::Values(
        PageRow{"ClassicManyLines", kClassicHello, kClassic, "[həˈləʊ]", "int. 喂；哈罗", kFound},
        PageRow{
            "ClassicOneLine",
            R"(<div class="baav"><span class="pronounce">英<span class="phonetic">[həˈləʊ]</span>)"
            R"(</span></div><div class="trans-container"><ul><li>int. 喂；哈罗</li></ul></div>)",
            kClassic, "[həˈləʊ]", "int. 喂；哈罗", kFound},
        PageRow{"ClassicFirstSpanAndFirstItemOnly",
                R"(<span class="phonetic">[a]</span><span class="phonetic">[b]</span>)"
                R"(<li>one</li><li>two</li>)",
                kClassic, "[a]", "one", kFound},
        PageRow{"ClassicNoMeaning", R"(<span class="phonetic">[x]</span><li class="c">n</li>)",
                kClassic, "[x]", "", kFound},
        PageRow{"ClassicPhraseWithoutTranscription",
                R"(<h2><span class="keyword">ice cream</span></h2>)"
                "\n<div class=\"trans-container\">\n<ul>\n<li>n. 冰淇淋</li>\n</ul>\n</div>",
                kClassic, "", "n. 冰淇淋", kFound},
        PageRow{"ClassicNothingFound", R"(<div class="trans-container"><ul></ul></div>)", kClassic,
                "", "", kNothing},
        PageRow{"ClassicEndMarkerOnlyBeforeStart", R"(</span><span class="phonetic">[x])", kClassic,
                "", "", kNothing},
        // References decoded, tags inside a meaning removed, nothing else changed.
        PageRow{"ClassicReferences",
                R"(<span class="phonetic">&#91;ˈkuːl&#x5D; </span>)"
                R"(<li>adj. &lt;非正式&gt; 酷的 &amp; <b>冷的</b>&nbsp;</li>)",
                kClassic, "[ˈkuːl] ", "adj. <非正式> 酷的 & 冷的\u00A0", kFound},
        PageRow{"ClassicTagsStayInTheTranscription",
                R"(<span class="phonetic"><b>x</b></span><li>a<br>b</li>)", kClassic, "<b>x</b>",
                "ab", kFound},
        PageRow{"NewerOneLineWithAttributes", kNewerHello, kNewer, "[həˈləʊ]", "int. 喂；哈罗",
                kFound},
        PageRow{"NewerManyLinesWithoutAttributes",
                "<div class=\"per-phone\">\n  <span>英</span>\n  <span class=\"phonetic\">/ "
                "həˈləʊ /</span>\n</div>\n<ul class=\"basic\">\n  <li class=\"word-exp\">\n    "
                "<span class=\"pos\">int.</span>\n    <span class=\"trans\">喂；哈罗</span>\n  "
                "</li>\n</ul>\n",
                kNewer, "[həˈləʊ]", "int. 喂；哈罗", kFound},
        PageRow{
            "NewerWithoutUsTranscription",
            R"(<div class="per-phone" data-v-1><span data-v-1>英</span>)"
            R"(<span class="phonetic" data-v-1>/ ˈwɔːtə(r) /</span></div>)"
            R"(<ul class="basic" data-v-1><li class="word-exp" data-v-1>)"
            R"(<span class="pos" data-v-1>n.</span><span class="trans" data-v-1>水</span></li></ul>)",
            kNewer, "[ˈwɔːtə(r)]", "n. 水", kFound},
        PageRow{"NewerWithoutMeanings",
                R"(<div class="per-phone" data-v-1><span class="phonetic" data-v-1>/ ɡəʊ /</span>)"
                R"(</div><ul class="nav"><li>首页</li></ul>)",
                kNewer, "[ɡəʊ]", "", kFound},
        PageRow{"NewerPhraseWithoutTranscription",
                R"(<ul class="basic" data-v-1><li class="word-exp" data-v-1>)"
                R"(<span class="trans" data-v-1>冰淇淋</span></li></ul>)",
                kNewer, "", "冰淇淋", kFound},
        PageRow{"NewerNothingFound", R"(<div data-v-1><ul class="basic" data-v-1></ul></div>)",
                kNewer, "", "", kNothing},
        PageRow{"NewerReferencesAndInnerTags",
                R"(<div class="per-phone"><span class="phonetic">/&nbsp;kuːl&nbsp;/</span></div>)"
                R"(<li class="word-exp" data-v-1><span class="pos" data-v-1>adj.</span>)"
                R"(<span class="trans" data-v-1>&lt;非正式&gt; <span class="hl">酷的</span>)"
                R"( &amp; 冷的</span></li>)",
                kNewer, "[kuːl]", "adj. <非正式> 酷的 & 冷的", kFound},
        PageRow{"NewerTranscriptionNotInSlashes",
                R"(<li class="word-exp"><span class="pos">n.</span></li>)"
                R"(<span class="phonetic" data-v-1>[ʃɪp]</span>)",
                kNewer, "[ʃɪp]", "n.", kFound},
        PageRow{"NeitherAnErrorPage",
                "<html><body><h1>503 Service Unavailable</h1><p>Try later.</p></body></html>",
                kNeither, "", "", kNoAnswer},
        PageRow{"NeitherUpperCaseMarkers", R"(<SPAN class="phonetic">[x]</SPAN><LI>n</LI>)",
                kNeither, "", "", kNoAnswer},
        PageRow{"NeitherSingleQuotedClass", "<span class='phonetic'>[x]</span>", kNeither, "", "",
                kNoAnswer},
        PageRow{"NeitherEmpty", "", kNeither, "", "", kNoAnswer}),
    [](const testing::TestParamInfo<PageRow>& row) { return row.param.name; });

// The two hello pages carry one word in both shapes, and the cut must bring them to the same pair:
// "/ həˈləʊ /" and "[həˈləʊ]" both give "[həˈləʊ]", and the newer "int." plus "喂；哈罗" spans give
// the classic item text "int. 喂；哈罗".
TEST(ResultPageTest, BothShapesOfOneWordGiveTheSameResults) {
  WordResults classic = CutWordResults(kClassicHello);
  WordResults newer = CutWordResults(kNewerHello);
  EXPECT_EQ(newer.transcription, classic.transcription);
  EXPECT_EQ(newer.meaning, classic.meaning);
}

// Three bytes come before the first marker, so the start marker sits at byte 3, an odd offset.
TEST(ResultPageTest, StepsThatSkipUtf8MarkersAreNotUsed) {
  // The two-byte stepping cut loses both results on these pages; the lookup must not.
  Text page =
      "\xE8\x8B\xB1<span class=\"phonetic\">[h\xC9\x99]</span><li>int. \xE5\x96\x82</li><li>x</li>";
  // These two expectations check the page itself: if TextBetween found these pieces, the test
  // would no longer show CutWordResults succeeding where TextBetween fails.
  EXPECT_NE(TextBetween(page, "<span class=\"phonetic\">", "</span>"), "[h\xC9\x99]");
  EXPECT_NE(TextBetween(page, "<li>", "</li>"), "int. \xE5\x96\x82");
  WordResults r = CutWordResults(page);
  EXPECT_EQ(r.transcription, "[h\xC9\x99]");
  EXPECT_EQ(r.meaning, "int. \xE5\x96\x82");
}

// The status is judged before the page is read. A complete classic page still gives kNoAnswer and
// empty fields for 404, 500, 503, 301 and 100, while 200, 203 and 0 let it be cut.
TEST(ResultPageTest, ErrorStatusIsNoAnswerWhateverThePage) {
  for (int status : {404, 500, 503, 301, 100}) {
    WordResults r = ReadAnswer(status, kClassicHello);
    EXPECT_EQ(r.state, LookupState::kNoAnswer) << status;
    EXPECT_EQ(r.transcription, "") << status;
    EXPECT_EQ(r.meaning, "") << status;
  }
  for (int status : {200, 203, 0}) {
    WordResults r = ReadAnswer(status, kClassicHello);
    EXPECT_EQ(r.state, LookupState::kFound) << status;
    EXPECT_EQ(r.transcription, "[həˈləʊ]") << status;
  }
}

// ---- bounded cuts --------------------------------------------------------------------------

std::string Repeat(std::string_view unit, size_t bytes) {
  // Appends whole units until at least `bytes` are held, so the result can overshoot. For example,
  // "你" is three bytes and 1 << 20 = 1,048,576 is not a multiple of 3, so 349,526 units give
  // 1,048,578 bytes.
  std::string s;
  while (s.size() < bytes) s += unit;
  return s;
}

// True when `of` begins with `prefix`. substr clamps to `of`'s length, so a prefix longer than
// `of` simply compares unequal.
bool IsPrefix(std::string_view prefix, std::string_view of) {
  return of.substr(0, prefix.size()) == prefix;
}

// 21,845 three-byte characters make 65,535 bytes, and one more would make 65,538, past the 64 KB
// limit. The cut therefore stops one byte short rather than split a character.
TEST(BoundedCutTest, EachPieceStopsAtTheLimitOnACharacterBoundary) {
  // 1 MB between each pair of markers, in three-byte characters: 65,535 bytes fit.
  const std::string huge = Repeat("你", 1 << 20);
  const std::string classic = "<span class=\"phonetic\">" + huge + "</span><li>" + huge + "</li>";
  WordResults r = CutWordResults(Text(classic));
  EXPECT_EQ(r.transcription.size(), 65535u);
  EXPECT_EQ(r.meaning.size(), 65535u);
  // Being a prefix of the source shows the kept bytes are the start of the content, unchanged and
  // ending on a whole character.
  EXPECT_TRUE(IsPrefix(r.transcription, huge));
  EXPECT_TRUE(IsPrefix(r.meaning, huge));
  EXPECT_EQ(r.state, LookupState::kFound);
}

TEST(BoundedCutTest, TheLimitCountsTheTextThatIsShown) {
  // Tags between the words do not count; the meaning still gets its 64 KB of text.
  const std::string tagged = Repeat("<b>ab</b>", 1 << 20);
  // Each "&#x259;" is seven source bytes that decode to two, so the limit is reached on decoded
  // bytes long before the source runs out, and the closing " /" is never reached.
  const std::string newer = "<div class=\"per-phone\"><span class=\"phonetic\">/ " +
                            Repeat("&#x259;", 1 << 20) + " /</span></div>" +
                            "<li class=\"word-exp\"><span class=\"pos\">n.</span>"
                            "<span class=\"trans\">" +
                            tagged + "</span></li>";
  WordResults r = CutWordResults(Text(newer));
  // Shown text is all single-byte here, so "n. " plus the "ab" run can fill the limit to the exact
  // byte.
  EXPECT_EQ(r.meaning.size(), kPaneTextLimit);
  EXPECT_TRUE(IsPrefix(r.meaning, "n. " + Repeat("ab", 1 << 20)));
  // ə is two bytes: the transcription is at most the limit, all of it decoded.
  EXPECT_LE(r.transcription.size(), kPaneTextLimit);
  // A two-byte character cannot be split, so the decoded run may end a few bytes short of the
  // limit, but never by four or more.
  EXPECT_GT(r.transcription.size(), kPaneTextLimit - 4);
  // With the closing " /" beyond the limit, the transcription keeps its opening "/ " instead of
  // being put into brackets.
  EXPECT_TRUE(IsPrefix("/ " + Repeat("\xC9\x99", 1000), r.transcription));
}

}  // namespace
}  // namespace tellavox
