// The US pronouncing dictionary: the bisection over a sorted file, inflections built from an
// entry, and the file the build makes from the CMU dictionary, searched where the program
// finds it.
#include "lookup/pronouncing_dictionary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "lookup/arpabet.h"
#include "lookup/ipa_sounds.h"
#include "text/utf8.h"

namespace tellavox {
namespace {

// Sorted by bytes, as the build writes it.
constexpr std::string_view kData =
    "'bout\tbaʊt\n"
    "box\tbɑːks\n"
    "care\tkɛr\n"
    "cares\tkɛrz\n"
    "cat\tkæt\n"
    "don't\tdoʊnt\n"
    "general\tˈdʒɛnərəl\n"
    "happy\tˈhæpi\n"
    "hop\thɑːp\n"
    "hope\thoʊp\n"
    "large\tlɑːrdʒ\n"
    "open\tˈoʊpən\n"
    "quick\tkwɪk\n"
    "run\trʌn\n"
    "shuffle\tˈʃʌfəl\n"
    "simple\tˈsɪmpəl\n"
    "stop\tstɑːp\n"
    "walk\twɔːk\n"
    "want\twɑːnt\n"
    "zurich\tˈzʊrɪk\n"
    "zzz\tˈziːz\n";

TEST(PronouncingDictionaryTest, FindsEveryEntryAndNothingBetween) {
  const PronouncingDictionary dictionary(kData);
  size_t start = 0;
  while (start < kData.size()) {
    const size_t tab = kData.find('\t', start);
    const size_t end = kData.find('\n', tab);
    const std::string_view word = kData.substr(start, tab - start);
    EXPECT_EQ(dictionary.Entry(word), kData.substr(tab + 1, end - tab - 1)) << word;
    start = end + 1;
  }
  for (const char* missing : {"", "a", "bo", "boxx", "ca", "cats", "zz", "zzzz", "~", "\t"}) {
    EXPECT_EQ(dictionary.Entry(missing), "") << missing;
  }
  // Any case; diacritics read without them; ’ is an apostrophe.
  EXPECT_EQ(dictionary.Entry("CAT"), "kæt");
  EXPECT_EQ(dictionary.Entry("Zürich"), "ˈzʊrɪk");
  EXPECT_EQ(dictionary.Entry("don’t"), "doʊnt");
  EXPECT_EQ(dictionary.Entry("ca\tt"), "");
}

// A word's other pronunciations follow its usual one on its line; only the usual one is its
// entry and its inflections' base.
TEST(PronouncingDictionaryTest, KeepsAWordsOtherPronunciationsAfterItsUsualOne) {
  constexpr std::string_view kTwo =
      "read\triːd\trɛd\n"
      "reader\tˈriːdər\n"
      "the\tðə\tðʌ\tði\n";
  const PronouncingDictionary dictionary(kTwo);
  EXPECT_EQ(dictionary.Entry("read"), "riːd");
  EXPECT_EQ(dictionary.Entries("read"), (std::vector<std::string>{"riːd", "rɛd"}));
  EXPECT_EQ(dictionary.Entries("the"), (std::vector<std::string>{"ðə", "ðʌ", "ði"}));
  EXPECT_EQ(dictionary.Entries("reader"), std::vector<std::string>{"ˈriːdər"});
  EXPECT_TRUE(dictionary.Entries("thee").empty());
  EXPECT_EQ(dictionary.Transcribe("reads").transcription, "[riːdz]");
  EXPECT_EQ(dictionary.Transcribe("the").transcription, "[ðə]");
}

TEST(PronouncingDictionaryTest, BuildsRegularInflectionsFromAnEntry) {
  const PronouncingDictionary dictionary(kData);
  const std::pair<const char*, const char*> rows[] = {
      {"cats", "[kæts]"},
      {"walks", "[wɔːks]"},
      {"runs", "[rʌnz]"},
      {"boxes", "[ˈbɑːksɪz]"},
      {"hoped", "[hoʊpt]"},
      {"hopped", "[hɑːpt]"},
      {"walked", "[wɔːkt]"},
      {"wanted", "[ˈwɑːntɪd]"},
      {"cared", "[kɛrd]"},
      {"running", "[ˈrʌnɪŋ]"},
      {"hoping", "[ˈhoʊpɪŋ]"},
      {"opening", "[ˈoʊpənɪŋ]"},
      {"quicker", "[ˈkwɪkər]"},
      {"largest", "[ˈlɑːrdʒɪst]"},
      {"quickly", "[ˈkwɪkli]"},
      {"simply", "[ˈsɪmpli]"},
      {"happily", "[ˈhæpɪli]"},
      {"happier", "[ˈhæpiər]"},
      {"happiest", "[ˈhæpiɪst]"},
      {"stopped", "[stɑːpt]"},
      // -ally shares the base's l; a base in -le loses its ə before a vowel.
      {"generally", "[ˈdʒɛnərəli]"},
      {"shuffling", "[ˈʃʌflɪŋ]"},
      {"shuffler", "[ˈʃʌflər]"},
  };
  for (const auto& [word, expected] : rows) {
    const DictionaryTranscription t = dictionary.Transcribe(word);
    EXPECT_EQ(t.kind, EntryKind::kInflection) << word;
    EXPECT_EQ(t.transcription, expected) << word;
  }
  EXPECT_EQ(dictionary.Transcribe("cat").kind, EntryKind::kEntry);
  EXPECT_EQ(dictionary.Transcribe("cat").transcription, "[kæt]");
  // No base, or too short a one to trust.
  // A word in -ss, -us or -is is no plural ("caress" is not cares + s).
  for (const char* none : {"zorbs", "ats", "xed", "blinking", "s", "caress", "caresis"}) {
    EXPECT_EQ(dictionary.Transcribe(none).kind, EntryKind::kNone) << none;
  }
}

TEST(PronouncingDictionaryTest, MapsNothingBeforeTheFirstSearch) {
  const std::string path = testing::TempDir() + "/tellavox_dictionary_test.tsv";
  {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << kData;
  }
  const PronouncingDictionary dictionary(std::vector<std::string>{"/nonexistent/x.tsv", path});
  EXPECT_FALSE(dictionary.Loaded());
  EXPECT_EQ(dictionary.Entry("hope"), "hoʊp");  // the second path: the first cannot be mapped
  EXPECT_TRUE(dictionary.Loaded());

  const PronouncingDictionary missing(std::vector<std::string>{"/nonexistent/x.tsv"});
  EXPECT_EQ(missing.Transcribe("hope").kind, EntryKind::kNone);
  EXPECT_EQ(MapFileReadOnly("/nonexistent/x.tsv"), nullptr);
  std::remove(path.c_str());
}

TEST(PronouncingDictionaryTest, IsFoundRelativeToTheProgram) {
  EXPECT_EQ(UsDictionaryPaths("/usr/bin"),
            std::vector<std::string>{"/usr/bin/../share/tellavox/us_dictionary.tsv"});
  EXPECT_TRUE(UsDictionaryPaths("").empty());
}

TEST(ArpabetTest, WritesTheDictionarysAmericanStyle) {
  const std::pair<const char*, const char*> rows[] = {
      {"HH AH0 L OW1", "həˈloʊ"},
      {"W AO1 T ER0", "ˈwɔːtər"},
      {"B ER1 D", "bɜːrd"},
      {"HH AE1 P IY0", "ˈhæpi"},
      {"K AE1 T", "kæt"},  // one syllable: no mark
      {"AH0 B AW1 T", "əˈbaʊt"},
      {"IH0 K S T R AO1 R D AH0 N EH2 R IY0", "ɪkˈstrɔːrdəˌnɛri"},
      // One primary stress per word: the last; the others secondary.
      {"W EH1 L N OW1 N", "ˌwɛlˈnoʊn"},
      {"K AA1 R", "kɑːr"},
      {"F ER1 IY0", "ˈfɜːri"},
      // An entry that stresses no vowel: its first full one (an inner IY is full).
      {"R IY0 HH AE0 B", "ˈriːhæb"},
      {"IH0 N K W ER0 IY0", "ˈɪnkwəri"},
      {"K AH0 M P AE0 R", "kəmˈpær"},
      {"HH AH0 L OWX", ""},
      {"QQ1", ""},
  };
  for (const auto& [arpabet, ipa] : rows)
    EXPECT_EQ(ArpabetToDictionaryIpa(arpabet), ipa) << arpabet;
}

// The file the build made from the CMU dictionary: sorted, one entry a line, one primary
// stress in a word of two syllables or more, and what a user copies found in it.
TEST(InstalledUsDictionaryTest, BuiltFileIsSortedAndSearchable) {
  std::ifstream file(TELLAVOX_TEST_US_DICTIONARY, std::ios::binary);
  ASSERT_TRUE(file) << TELLAVOX_TEST_US_DICTIONARY;
  std::string previous;
  size_t lines = 0;
  size_t others = 0;
  for (std::string line; std::getline(file, line); ++lines) {
    const size_t tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    const std::string word = line.substr(0, tab);
    ASSERT_LT(previous, word) << "line " << lines;
    // Each pronunciation, tab-separated, has at most one primary stress, and none repeats.
    std::vector<std::u32string> pronunciations;
    for (size_t start = tab + 1;;) {
      const size_t end = line.find('\t', start);
      pronunciations.push_back(Utf8ToCodePoints(line.substr(start, end - start)));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    for (const std::u32string& ipa : pronunciations) {
      ASSERT_FALSE(ipa.empty()) << line;
      // One primary stress from two syllables on ("rehab" has one too), none in one.
      std::string utf8;
      for (char32_t c : ipa) AppendUtf8(utf8, c);
      const size_t syllables = Nuclei(Sounds(utf8));
      ASSERT_EQ(std::count(ipa.begin(), ipa.end(), U'ˈ'), syllables >= 2 ? 1 : 0) << line;
      ASSERT_EQ(std::count(pronunciations.begin(), pronunciations.end(), ipa), 1) << line;
    }
    others += pronunciations.size() - 1;
    previous = word;
  }
  EXPECT_GT(lines, 120000u);
  EXPECT_GT(others, 5000u);  // "word(2)" lines and on

  const PronouncingDictionary dictionary(std::vector<std::string>{TELLAVOX_TEST_US_DICTIONARY});
  const std::pair<const char*, const char*> rows[] = {
      {"hello", "[həˈloʊ]"},         {"water", "[ˈwɔːtər]"}, {"Tchaikovsky", "[ˌtʃeɪˈkɑːvski]"},
      {"well-known", "[ˌwɛlˈnoʊn]"}, {"café", "[kəˈfeɪ]"},   {"Zürich", "[ˈzʊrɪk]"},
  };
  for (const auto& [word, expected] : rows) {
    EXPECT_EQ(dictionary.Transcribe(word).transcription, expected) << word;
  }
  // The usual pronunciation first, the others after it.
  EXPECT_EQ(dictionary.Entries("detail"), (std::vector<std::string>{"dɪˈteɪl", "ˈdiːteɪl"}));
  EXPECT_EQ(dictionary.Entry("detail"), "dɪˈteɪl");
}

}  // namespace
}  // namespace tellavox
