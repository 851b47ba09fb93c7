// Proposals for words users copied, made as the program makes them: the real espeak-ng voices
// and the US dictionary file the build ships, through CopiedWords and ProposeTranscription.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lookup/phrase.h"
#include "lookup/proposal.h"
#include "platform/codepage.h"
#include "platform/linux/espeak/espeak_engine.h"

namespace tellavox {
namespace {

class ProposalFieldTest : public testing::Test {
 protected:
  static EspeakEngine& engine() {
    static EspeakEngine* shared = new EspeakEngine;  // one library load for the file
    return *shared;
  }
  static const PronouncingDictionary& dictionary() {
    static const PronouncingDictionary* shipped =
        new PronouncingDictionary(std::vector<std::string>{TELLAVOX_TEST_US_DICTIONARY});
    return *shipped;
  }
  // The copy's proposal in the accent, its words joined as the phrase lookup joins them.
  static std::string Proposed(const std::string& copiedUtf8, Accent accent) {
    std::vector<SourcedTranscription> words;
    for (const std::string& word : CopiedWords(Utf8ToCp936(copiedUtf8))) {
      words.push_back(ProposeTranscription(word, accent, dictionary(), engine()));
    }
    return words.size() == 1 ? words[0].transcription : JoinWordByWord(words).transcription;
  }
};

struct Row {
  const char* copied;
  const char* expected;
};

// The BATH vowel where the set has it, TRAP where it does not.
TEST_F(ProposalFieldTest, TheBritishBathVowelFollowsItsSet) {
  const Row rows[] = {
      {"answer", "[ˈɑːnsə]"},    {"aunt", "[ɑːnt]"},          {"dancing", "[ˈdɑːnsɪŋ]"},
      {"command", "[kəˈmɑːnd]"}, {"example", "[ɪɡˈzɑːmpəl]"}, {"advantage", "[ədˈvɑːntɪdʒ]"},
      {"castle", "[ˈkɑːsəl]"},   {"africa", "[ˈæfrɪkə]"},     {"plastic", "[ˈplæstɪk]"},
      {"romance", "[rəʊˈmæns]"}, {"classic", "[ˈklæsɪk]"},    {"passing", "[ˈpɑːsɪŋ]"},
      {"gas", "[ɡæs]"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Proposed(row.copied, Accent::kBritish), row.expected) << row.copied;
  }
}

// Words the voices read in pieces, with a doubled r, a letter's name or a mark the dictionary
// never writes; copies whose words were refused or misread. One transcription per copied
// word, with one primary stress.
TEST_F(ProposalFieldTest, EachCopiedWordIsOneTranscriptionAsTheDictionaryWritesIt) {
  struct AccentRow {
    const char* copied;
    Accent accent;
    const char* expected;
  };
  const AccentRow rows[] = {
      {"Aarau", Accent::kAmerican, "[ˈɑːraʊ]"},
      {"bureaux", Accent::kAmerican, "[ˈbjʊroʊ]"},
      {"iPhone", Accent::kBritish, "[ˈaɪˌfəʊn]"},
      {"McDonald's", Accent::kBritish, "[məkˈdɒnəldz]"},
      {"Devi", Accent::kBritish, "[ˈdɪvi]"},
      {"rehab", Accent::kAmerican, "[ˈriːhæb]"},
      {"rock 'n' roll", Accent::kBritish, "[rɒk en rəʊl]"},
      {"rock 'n' roll", Accent::kAmerican, "[rɑːk ən roʊl]"},
      {"ｆｏｘ", Accent::kBritish, "[fɒks]"},
      {"ｆｏｘ", Accent::kAmerican, "[fɑːks]"},
      {"Dvořák", Accent::kBritish, "[dvɔːˈrɑːk]"},
      {"argyll", Accent::kBritish, "[ˈɑːɡaɪl]"},
      {"ice-cream", Accent::kBritish, "[ˈaɪsˌkriːm]"},
      {"ice-cream", Accent::kAmerican, "[ˈaɪsˌkriːm]"},
  };
  for (const AccentRow& row : rows) {
    EXPECT_EQ(Proposed(row.copied, row.accent), row.expected)
        << row.copied << (row.accent == Accent::kBritish ? " 英" : " 美");
  }
}

}  // namespace
}  // namespace tellavox
