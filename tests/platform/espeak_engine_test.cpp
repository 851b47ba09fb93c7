#include "platform/linux/espeak/espeak_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

// Against the real libespeak-ng and its en-gb and en-us voices.

namespace tellavox {
namespace {

struct IpaRow {
  const char* name;
  const char* text;
  Accent accent;
  std::vector<std::string> has;     // pieces the IPA must contain
  std::vector<std::string> hasNot;  // and must not
};

class EspeakIpaTest : public testing::TestWithParam<IpaRow> {
 protected:
  static EspeakEngine& engine() {
    static EspeakEngine* shared = new EspeakEngine;  // one library load for the table
    return *shared;
  }
};

TEST_P(EspeakIpaTest, GivesTheVoicesPhonemes) {
  const IpaRow& row = GetParam();
  const std::string ipa = engine().ToIpa(row.text, row.accent);
  for (const std::string& piece : row.has) EXPECT_NE(ipa.find(piece), std::string::npos) << ipa;
  for (const std::string& piece : row.hasNot) EXPECT_EQ(ipa.find(piece), std::string::npos) << ipa;
}

INSTANTIATE_TEST_SUITE_P(
    Voices, EspeakIpaTest,
    testing::Values(
        // The GOAT vowel tells the two voices apart; both stress the second syllable.
        IpaRow{"HelloBritish", "hello", Accent::kBritish, {"h", "əl", "ˈəʊ"}, {"oʊ"}},
        IpaRow{"HelloAmerican", "hello", Accent::kAmerican, {"h", "əl", "ˈoʊ"}, {"əʊ"}},
        // Non-rhotic against rhotic with a flap.
        IpaRow{"WaterBritish", "water", Accent::kBritish, {"wˈɔːtə"}, {"ɚ", "ɾ", "ɹ"}},
        IpaRow{"WaterAmerican", "water", Accent::kAmerican, {"ɾɚ"}, {"tə"}},
        IpaRow{"TrapAmerican", "cat", Accent::kAmerican, {"kˈæt"}, {}},
        // Every word of a phrase, separated by spaces.
        IpaRow{"Phrase", "ice cream", Accent::kBritish, {"ˈaɪs ", "kɹˈiːm"}, {}},
        // Non-ASCII UTF-8 is read as such: é is one letter, said eɪ (read as Latin-1, its
        // two bytes are "A tilde, copyright").
        IpaRow{"Accented", "café", Accent::kBritish, {"kaf", "ˈeɪ"}, {"ɪldə"}}),
    [](const testing::TestParamInfo<IpaRow>& row) { return std::string(row.param.name); });

TEST(EspeakEngineTest, EmptyTextGivesEmpty) {
  EspeakEngine engine;
  EXPECT_EQ(engine.ToIpa("", Accent::kBritish), "");
  EXPECT_EQ(engine.ToIpa("", Accent::kAmerican), "");
  const SpeechPcm pcm = engine.Speak("", Accent::kAmerican, 100000);
  EXPECT_EQ(pcm.sampleRate, 0);
  EXPECT_TRUE(pcm.samples.empty());
}

// The library stops at each clause's punctuation; the engine goes on to the end of the text.
TEST(EspeakEngineTest, TranslatesEveryClauseOfTheText) {
  EspeakEngine engine;
  const std::string first = engine.ToIpa("thank you", Accent::kBritish);
  const std::string second = engine.ToIpa("very much", Accent::kBritish);
  const std::string third = engine.ToIpa("yes", Accent::kBritish);
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  ASSERT_FALSE(third.empty());
  EXPECT_EQ(engine.ToIpa("thank you, very much. Yes!", Accent::kBritish),
            first + " " + second + " " + third);
  // The library reads up to a NUL byte; nothing behind one is translated.
  EXPECT_EQ(engine.ToIpa(std::string_view("yes\0very much", 13), Accent::kBritish), third);
}

// Alternating voices and texts from several threads at once: each caller gets what the same
// call gives alone.
TEST(EspeakEngineTest, CallsFromSeveralThreadsAreEachAnsweredCorrectly) {
  EspeakEngine engine;
  const std::vector<std::string> words = {"hello", "water", "zorbulate", "thank you very much"};
  struct Call {
    std::string text;
    Accent accent;
    std::string alone;
  };
  std::vector<Call> calls;
  for (const std::string& word : words) {
    for (Accent accent : {Accent::kBritish, Accent::kAmerican}) {
      calls.push_back({word, accent, engine.ToIpa(word, accent)});
      ASSERT_FALSE(calls.back().alone.empty()) << word;
    }
  }
  ASSERT_NE(calls[0].alone, calls[1].alone);  // the voices really differ

  constexpr int kThreads = 8;
  constexpr int kRounds = 6;
  std::vector<std::vector<std::string>> got(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < kRounds; ++round) {
        const Call& call = calls[(t + round) % calls.size()];
        got[t].push_back(engine.ToIpa(call.text, call.accent));
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(got[t].size(), static_cast<size_t>(kRounds));
    for (int round = 0; round < kRounds; ++round) {
      EXPECT_EQ(got[t][round], calls[(t + round) % calls.size()].alone)
          << "thread " << t << " round " << round;
    }
  }
}

double Rms(const std::vector<int16_t>& samples) {
  double sum = 0;
  for (int16_t s : samples) sum += static_cast<double>(s) * s;
  return samples.empty() ? 0 : std::sqrt(sum / samples.size());
}

TEST(EspeakEngineTest, SpeaksAtTheLibrarysRateAndCutsAtTheLimit) {
  EspeakEngine engine;
  constexpr size_t kLots = 10 * 22050;
  const SpeechPcm full = engine.Speak("hello", Accent::kBritish, kLots);
  // espeak-ng's own voices are all sampled at 22,050 Hz.
  EXPECT_EQ(full.sampleRate, 22050);
  // A spoken word: between a fifth of a second and two seconds, and not silence.
  EXPECT_GT(full.samples.size(), 22050u / 5);
  EXPECT_LT(full.samples.size(), 2 * 22050u);
  EXPECT_GT(Rms(full.samples), 300.0);

  const size_t cut = full.samples.size() / 3;
  const SpeechPcm part = engine.Speak("hello", Accent::kBritish, cut);
  EXPECT_EQ(part.sampleRate, full.sampleRate);
  EXPECT_EQ(part.samples.size(), cut);

  // A synthesis cut short leaves the library ready for the next in full (espeak-ng varies
  // its timing a little from one synthesis to the next, so only the length is compared).
  const SpeechPcm again = engine.Speak("hello", Accent::kBritish, kLots);
  EXPECT_NEAR(static_cast<double>(again.samples.size()), static_cast<double>(full.samples.size()),
              full.samples.size() * 0.05);
  // A longer text speaks longer.
  const SpeechPcm longer = engine.Speak("hello, hello, hello", Accent::kBritish, kLots);
  EXPECT_GT(longer.samples.size(), 2 * full.samples.size());
  EXPECT_EQ(engine.Speak("hello", Accent::kBritish, 0).samples.size(), 0u);
}

// A long speech cut at its bound leaves the library holding text it had read ahead; no later
// call may start with it. Cut at many points, since what is left over depends on where the cut
// falls.
TEST(EspeakEngineTest, NoCallSeesTextLeftOverFromACutSpeech) {
  EspeakEngine engine;
  const std::string reference = engine.ToIpa("zorbulate", Accent::kBritish);
  ASSERT_NE(reference.find("zˈɔːbjʊl"), std::string::npos) << reference;
  const std::string speech =
      "Q. queue zebra, apple orange. Banana cherry grape; melon lemon peach plum mango kiwi "
      "papaya guava lime fig date pear quince. One two three four five six seven.";
  const SpeechPcm word = engine.Speak("hello", Accent::kBritish, 10 * 22050);
  for (size_t cut = 1000; cut < 150000; cut += 23000) {
    ASSERT_EQ(engine.Speak(speech, Accent::kBritish, cut).samples.size(), cut);
    EXPECT_EQ(engine.ToIpa("zorbulate", Accent::kBritish), reference) << "cut at " << cut;
  }
  // Speech after a cut one is its own text's too.
  ASSERT_EQ(engine.Speak(speech, Accent::kBritish, 30000).samples.size(), 30000u);
  EXPECT_NEAR(
      static_cast<double>(engine.Speak("hello", Accent::kBritish, 10 * 22050).samples.size()),
      static_cast<double>(word.samples.size()), word.samples.size() * 0.05);
}

// Speech and phonemes share the library's one selected voice: each call selects its own.
TEST(EspeakEngineTest, SpeechInOneVoiceLeavesPhonemesInTheOther) {
  EspeakEngine engine;
  const std::string british = engine.ToIpa("hello", Accent::kBritish);
  ASSERT_NE(british.find("əʊ"), std::string::npos) << british;
  EXPECT_FALSE(engine.Speak("hello", Accent::kAmerican, 22050).samples.empty());
  EXPECT_EQ(engine.ToIpa("hello", Accent::kBritish), british);
  EXPECT_FALSE(engine.Speak("hello", Accent::kBritish, 22050).samples.empty());
  EXPECT_NE(engine.ToIpa("hello", Accent::kAmerican).find("oʊ"), std::string::npos);
  EXPECT_TRUE(engine.Available());
}

}  // namespace
}  // namespace tellavox
