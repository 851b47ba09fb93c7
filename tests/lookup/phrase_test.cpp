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
      {"a an the of to in on at", {"a", "an", "the", "of", "to", "in", "on", "at"}},
      {"the the", {"the", "the"}},
      // Not words of letters, or too many.
      {"a an the of to in on at by", {}},
      {"", {}},
      {"   ", {}},
      {"ice-", {}},
      {"rock''n", {}},
      {"well--known", {}},
      {"R2D2 unit", {}},
      {"e-mail me", {"e-mail", "me"}},
      {"\xC4\xE3\xBA\xC3 world", {}},  // 你好 in code page 936
      {"a,b", {}},
      {"a&b", {}},
      // What users copy: punctuation and quotes around a word or at a sentence's end are set
      // aside, and a mark standing alone is no word.
      {"fox.", {"fox"}},
      {"(fox)", {"fox"}},
      {"\"fox\"", {"fox"}},
      {"'tis", {"tis"}},
      {"Hello world!", {"Hello", "world"}},
      {"hello, world", {"hello", "world"}},
      {"ice cream.", {"ice", "cream"}},
      {"yes - no?", {"yes", "no"}},
      {"\xA1\xB0"
       "fox\xA1\xB1",
       {"fox"}},  // “fox” in code page 936
      // ’ (U+2019, A1AF in code page 936) is an apostrophe inside a word.
      {"don\xA1\xAFt walk", {"don\xA1\xAFt", "walk"}},
      // Latin letters with diacritics, as code page 936 holds them (é A8A6, ü A8B9).
      {"caf\xA8\xA6", {"caf\xA8\xA6"}},
      {"Z\xA8\xB9rich", {"Z\xA8\xB9rich"}},
      // Digits, roman numerals and tokens without a vowel letter: no proposal at all.
      {"Louis XIV", {}},
      {"Henry VIII", {}},
      {"qwzx", {}},
      {"route 66", {}},
      {"I am", {"I", "am"}},
      {"MIXED up", {"MIXED", "up"}},
      {"MIX it", {}},  // a roman numeral with a vowel letter
      {"((fox)) -- hen", {"fox", "hen"}},
      {"(( ))", {}},
      {"\xA1\xAA fox", {"fox"}},  // an em dash standing alone (A1AA in code page 936)
      // Letters an apostrophe marks as left out of a word are one, without a vowel letter.
      {"rock 'n' roll", {"rock", "'n", "roll"}},
      {"fish n' chips", {"fish", "n'", "chips"}},
      {"rock \xA1\xAEn\xA1\xAF roll", {"rock", "'n", "roll"}},  // ‘n’ in code page 936
      {"'qwzx'", {}},
      // Full-width letters (ｆｏｘ: A3E6 A3EF A3F8 in code page 936).
      {"\xA3\xE6\xA3\xEF\xA3\xF8", {"\xA3\xE6\xA3\xEF\xA3\xF8"}},
  };
  for (const auto& [copied, words] : rows) {
    EXPECT_EQ(CopiedWords(Text(copied)), words) << '"' << copied << '"';
  }
}

// A copy of megabytes is read in place; what it is does not change with its size.
TEST(CopiedWordsTest, AHugeTokenIsTakenLikeAShortOne) {
  const std::string vowels(3 << 20, 'a');
  const std::string ww(3 << 20, 'w');
  EXPECT_EQ(CopiedWords(Text("(" + vowels + ").")), Words{vowels});
  EXPECT_EQ(CopiedWords(Text("ice " + ww)), Words{});
  EXPECT_EQ(CopiedWords(Text(ww + "e-" + vowels)), Words{ww + "e-" + vowels});
  EXPECT_EQ(CopiedWords(Text(std::string(3 << 20, 'M') + "CMXCIX")), Words{});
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
