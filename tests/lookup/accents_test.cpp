// Every accent's transcription read out of small pages of both shapes the dictionary serves.
#include <gtest/gtest.h>

#include <string>

#include "lookup/lookup.h"

namespace tellavox {
namespace {

struct AccentRow {
  const char* name;
  std::string page;
  const char* pane;  // what the transcription pane gets
  const char* british;
  const char* american;
};

class AccentsTest : public testing::TestWithParam<AccentRow> {};

TEST_P(AccentsTest, ReadsEachAccentByItsLabel) {
  const AccentRow& row = GetParam();
  const WordResults r = CutWordResults(Text(row.page));
  EXPECT_EQ(r.transcription, row.pane);
  EXPECT_EQ(AccentTranscription(r, Accent::kBritish), row.british);
  EXPECT_EQ(AccentTranscription(r, Accent::kAmerican), row.american);
}

std::string Classic(const std::string& head) {
  return "<div class=\"baav\">" + head +
         "</div><div class=\"trans-container\"><ul><li>int. x"
         "</li></ul></div>";
}

std::string PerPhone(const std::string& label, const std::string& phonetic) {
  return "<div class=\"per-phone\" data-v-1><span data-v-1>" + label +
         "</span><span class=\"phonetic\" data-v-1>" + phonetic + "</span></div>";
}

std::string Newer(const std::string& phones) {
  return "<div class=\"phone_con\" data-v-1>" + phones +
         "</div><ul class=\"basic\" data-v-2><li class=\"word-exp\" data-v-2><span class=\"pos\" "
         "data-v-2>int.</span><span class=\"trans\" data-v-2>x</span></li></ul>";
}

const std::string kFar(kAccentSpanReach + 1, ' ');

INSTANTIATE_TEST_SUITE_P(
    Pages, AccentsTest,
    testing::Values(
        AccentRow{"ClassicBoth",
                  Classic("<span class=\"pronounce\">英\n  <span class=\"phonetic\">[həˈləʊ]</span>"
                          "</span>\n<span class=\"pronounce\">美\n  <span class=\"phonetic\">"
                          "[həˈloʊ]</span></span>"),
                  "[həˈləʊ]", "[həˈləʊ]", "[həˈloʊ]"},
        // The pane keeps the span's bytes; the copies lose the spaces around them.
        AccentRow{"ClassicSpacesAndReferences",
                  Classic("英<span class=\"phonetic\"> [&#601;] </span>美<span "
                          "class=\"phonetic\">\n[k&aelig;t]\n</span>"),
                  " [ə] ", "[ə]", "[kæt]"},
        AccentRow{"ClassicOneAccent", Classic("<span class=\"phonetic\">[kæt]</span>"), "[kæt]",
                  "[kæt]", ""},
        AccentRow{"ClassicSecondTooFarIsAnotherWords",
                  Classic("<span class=\"phonetic\">[a]</span>" + kFar +
                          "<span class=\"phonetic\">[b]</span>"),
                  "[a]", "[a]", ""},
        AccentRow{
            "ClassicSecondJustCloseEnough",
            Classic("<span class=\"phonetic\">[a]</span>" + std::string(kAccentSpanReach, ' ') +
                    "<span class=\"phonetic\">[b]</span>"),
            "[a]", "[a]", "[b]"},
        AccentRow{"ClassicNone", Classic(""), "", "", ""},
        AccentRow{"NewerBoth", Newer(PerPhone("英", "/ həˈləʊ /") + PerPhone("美", "/ həˈloʊ /")),
                  "[həˈləʊ]", "[həˈləʊ]", "[həˈloʊ]"},
        AccentRow{"NewerOnlyFirst", Newer(PerPhone("英", "/ kæt /")), "[kæt]", "[kæt]", ""},
        // A per-phone block without a phonetic span leaves its accent empty, not the next's.
        AccentRow{"NewerFirstBlockEmpty",
                  Newer("<div class=\"per-phone\" data-v-1><span>英</span></div>" +
                        PerPhone("美", "/ kæt /")),
                  "[kæt]", "", "[kæt]"},
        AccentRow{"NewerSpanOutsideBlocks",
                  Newer("<span class=\"phonetic\" data-v-1>/ ɒn /</span>"), "[ɒn]", "[ɒn]", ""},
        AccentRow{"NewerNone", Newer(""), "", "", ""},
        // Accents by the page's labels: only 美 gives only 美, whatever its place; the pane
        // keeps the page's first transcription.
        AccentRow{"ClassicOnlyAmerican",
                  Classic("<span class=\"pronounce\">美\n  <span class=\"phonetic\">[kæt]"
                          "</span></span>"),
                  "[kæt]", "", "[kæt]"},
        AccentRow{"ClassicAmericanListedFirst",
                  Classic("<span class=\"pronounce\">美<span class=\"phonetic\">[həˈloʊ]</span>"
                          "</span><span class=\"pronounce\">英<span class=\"phonetic\">[həˈləʊ]"
                          "</span></span>"),
                  "[həˈloʊ]", "[həˈləʊ]", "[həˈloʊ]"},
        AccentRow{"NewerOnlyAmerican", Newer(PerPhone("美", "/ kæt /")), "[kæt]", "", "[kæt]"},
        AccentRow{"NewerAmericanListedFirst",
                  Newer(PerPhone("美", "/ həˈloʊ /") + PerPhone("英", "/ həˈləʊ /")), "[həˈloʊ]",
                  "[həˈləʊ]", "[həˈloʊ]"}),
    [](const testing::TestParamInfo<AccentRow>& row) { return row.param.name; });

TEST(AccentsTest, ErrorAnswersCarryNoAccents) {
  const WordResults r = ReadAnswer(
      404, Text(Classic("<span class=\"phonetic\">[a]</span><span class=\"phonetic\">[b]</span>")));
  EXPECT_EQ(r.accents[0], "");
  EXPECT_EQ(r.accents[1], "");
}

}  // namespace
}  // namespace tellavox
