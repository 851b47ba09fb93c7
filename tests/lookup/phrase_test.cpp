// Which copies are taken word by word, and how the words' transcriptions are put together.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lookup/phrase.h"

namespace tellavox {
namespace {

using Words = std::vector<std::string>;

TEST(CopiedWordsTest, SplitsOneToEightWordsOfLetters) {
  const std::pair<const char*, Words> rows[] = {
      {"ice cream", {"ice", "cream"}},
      {"  thank you\tvery\r\nmuch ", {"thank", "you", "very", "much"}},
      {"Zorbulate", {"Zorbulate"}},
      {"don't well-known rock'n'roll", {"don't", "well-known", "rock'n'roll"}},
      {"a b c d e f g h", {"a", "b", "c", "d", "e", "f", "g", "h"}},
      {"the the", {"the", "the"}},
      // Not words of letters, or too many.
      {"a b c d e f g h i", {}},
      {"", {}},
      {"   ", {}},
      {"ice-", {}},
      {"'tis", {}},
      {"rock''n", {}},
      {"well--known", {}},
      {"ice cream.", {}},
      {"R2D2 unit", {}},
      {"e-mail me", {"e-mail", "me"}},
      {"\xC4\xE3\xBA\xC3 world", {}},  // 你好 in code page 936
      {"a,b", {}},
  };
  for (const auto& [copied, words] : rows) {
    EXPECT_EQ(CopiedWords(Text(copied)), words) << '"' << copied << '"';
  }
}

TEST(CopiedWordsTest, DistinctWordsKeepTheirFirstPlace) {
  EXPECT_EQ(DistinctWords({"b", "a", "b", "c", "a"}), (Words{"b", "a", "c"}));
  EXPECT_EQ(DistinctWords({}), Words{});
}

TEST(JoinTranscriptionsTest, OnePairOfBracketsForThePhrase) {
  const std::pair<Words, const char*> rows[] = {
      {{"[aɪs]", "[kriːm]"}, "[aɪs kriːm]"},
      {{" [ðə] ", "ˈθɪŋ", "[ ðə ]"}, "[ðə ˈθɪŋ ðə]"},
      {{"[kæt]"}, "[kæt]"},
      {{"[aɪs]", ""}, ""},
      {{"[aɪs]", "[]"}, ""},
      {{}, ""},
  };
  for (const auto& [parts, joined] : rows) {
    EXPECT_EQ(JoinTranscriptions(parts), joined) << parts.size();
  }
}

TEST(JoinTranscriptionsTest, BareTranscriptionLosesOnlyOuterBrackets) {
  EXPECT_EQ(BareTranscription(" [aɪs] "), "aɪs");
  EXPECT_EQ(BareTranscription("aɪs"), "aɪs");
  EXPECT_EQ(BareTranscription("[]"), "");
}

}  // namespace
}  // namespace tellavox
