// British transcriptions helped by the US entries: a US entry in the British accent, and its
// merging with the synthesiser's British transcription.
#include "lookup/british_from_us.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tellavox {
namespace {

TEST(UsEntryInBritishStyleTest, SaysTheEntryAsTheBritishAccentDoes) {
  const std::pair<const char*, const char*> rows[] = {
      // No r before a consonant or at the end; the vowel before a lost r.
      {"ˈfɑːðər", "ˈfɑːðə"},
      {"bɜːrd", "bɜːd"},
      {"kɛr", "keə"},
      {"tʊr", "tʊə"},
      {"ˈfaɪər", "ˈfaɪə"},  // a syllable of its own
      {"ˈaʊər", "ˈaʊə"},
      // An r before a vowel stays, and so does the vowel before it.
      {"ˈvɛri", "ˈveri"},
      {"ˈsɪrəm", "ˈsɪrəm"},
      {"əˈraʊnd", "əˈraʊnd"},
      // The British symbols; happY and the reduced u.
      {"hoʊm", "həʊm"},
      {"ˈhæpi", "ˈhæpi"},
      {"ˈnuːˌbiː", "ˈnuːbi"},  // the US entries' secondary stress on a final iː
      {"ˈsɛkʃuəl", "ˈsekʃʊəl"},
      {"ˈɪʃu", "ˈɪʃuː"},
      // -ary: reduced.
      {"ˈpraɪˌmɛri", "ˈpraɪməri"},
  };
  for (const auto& [us, british] : rows) EXPECT_EQ(UsEntryInBritishStyle(us), british) << us;
}

TEST(BritishFromUsEntriesTest, TakesTheEntrysConsonantsAndTheSynthesisersSplitVowels) {
  struct Row {
    const char* synthesised;
    const char* word;
    std::vector<std::string> us;
    const char* expected;
  };
  const Row rows[] = {
      // The entry's consonants.
      {"[əbˈsɔːb]", "absorb", {"əbˈzɔːrb"}, "[əbˈzɔːb]"},
      {"[ˈbɒsnɪə]", "bosnia", {"ˈbɑːzniə"}, "[ˈbɒznɪə]"},
      // The entry's full vowel where the synthesiser's is another one.
      {"[kənˈtrɪbjʊtɪd]", "contributed", {"kənˈtrɪbjuːtɪd"}, "[kənˈtrɪbjuːtɪd]"},
      // The synthesiser's vowel where the accents split one US vowel.
      {"[hɒt]", "hot", {"hɑːt"}, "[hɒt]"},
      {"[bɑːθ]", "bath", {"bæθ"}, "[bɑːθ]"},
      {"[ˈhʌri]", "hurry", {"ˈhɜːri"}, "[ˈhʌri]"},
      {"[ˈmæri]", "marry", {"ˈmɛri"}, "[ˈmæri]"},
      {"[ˈtʃænselə]", "chancellor", {"ˈtʃænsələr"}, "[ˈtʃænsələ]"},
      {"[ˈiːzili]", "easily", {"ˈiːzəli"}, "[ˈiːzɪli]"},  // happY's i only at the end
      // The j British speech keeps before u; un-.
      {"[njuːz]", "news", {"nuːz"}, "[njuːz]"},
      {"[ʌnˈduː]", "undo", {"ənˈduː"}, "[ʌnˈduː]"},
      // Of several entries, the nearest.
      {"[hɜːz]", "hers", {"hərz", "hɜːrz"}, "[hɜːz]"},
      {"[ˈdiːteɪl]", "detail", {"dɪˈteɪl", "ˈdiːteɪl"}, "[ˈdiːteɪl]"},
      // The accents' own difference in stress, or in the stressed vowel: the synthesiser's.
      {"[ˈkæfeɪ]", "cafe", {"kəˈfeɪ"}, "[ˈkæfeɪ]"},
      {"[təˈmɑːtəʊ]", "tomato", {"təˈmeɪtoʊ"}, "[təˈmɑːtəʊ]"},
      // But where both stress both syllables and only the primary differs, the entry's.
      {"[aʊˈtriːtʃ]", "outreach", {"ˈaʊˌtriːtʃ"}, "[ˈaʊˌtriːtʃ]"},
      {"[ˌmæɡəˈziːn]", "magazine", {"ˈmæɡəˌziːn"}, "[ˈmæɡəˌziːn]"},
      // Far from the synthesiser's (two vowels or more differ): the synthesiser's.
      {"[ˈpɪkəfɔːd]", "pickford", {"ˈpɪkfɛrd"}, "[ˈpɪkəfɔːd]"},
      // Nothing to merge.
      {"[θɪŋk]", "think", {}, "[θɪŋk]"},
      {"[aɪs kriːm]", "ice cream", {"aɪs"}, "[aɪs kriːm]"},
      {"", "", {"ə"}, ""},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(BritishFromUsEntries(row.synthesised, row.us, row.word), row.expected) << row.word;
  }
}

}  // namespace
}  // namespace tellavox
