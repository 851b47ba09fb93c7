// The sound output against a real PulseAudio server that the test starts, with a null sink
// whose monitor is recorded: what is heard, how long, and when playing stops.
#include "platform/linux/audio/pulse_sound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <future>
#include <iterator>

#include "platform/linux/audio/audio_libraries.h"
#include "platform/linux/audio/mp3_decoder.h"
#include "tests/platform/pulse_test_server.h"

namespace tellavox {
namespace {

using namespace std::chrono_literals;
using test::PulseTestServer;
using test::SinkRecorder;

// Quieter than any speech, louder than the null sink's silence (exactly 0).
constexpr double kLoud = 0.01;

// A stand-in synthesiser: a tone of the asked length per character, so a test knows what to
// hear. The real one is tested with the program end to end.
SpeechPcm Tone(std::string_view text, Accent accent, size_t maxSamples) {
  SpeechPcm pcm;
  pcm.sampleRate = 22050;
  const size_t n = std::min(maxSamples, text.size() * 2205);  // 0.1 s per character
  const double hz = accent == Accent::kBritish ? 440 : 660;
  for (size_t i = 0; i < n; ++i) {
    pcm.samples.push_back(static_cast<int16_t>(8000 * std::sin(2 * M_PI * hz * i / 22050)));
  }
  return pcm;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PulseSoundTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new PulseTestServer();
    if (!server_->Ok()) return;
    const std::string path =
        test::MakeSpokenMp3(server_->Folder(), "spoken", "pronunciation of a word", &seconds_);
    mp3_ = ReadFile(path);
    const std::string longPath = test::MakeSpokenMp3(
        server_->Folder(), "long",
        "this sentence is long enough to be stopped well before it has been said to its end",
        &longSeconds_);
    longMp3_ = ReadFile(longPath);
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(server_->Ok()) << "the test's PulseAudio server did not start";
    ASSERT_FALSE(mp3_.empty()) << "espeak-ng or lame made no MP3";
    ASSERT_GT(seconds_, 0.5);
  }

  static PulseTestServer* server_;
  static std::string mp3_, longMp3_;
  static double seconds_, longSeconds_;
  PulseSound sound_{Tone};
};

PulseTestServer* PulseSoundTest::server_ = nullptr;
std::string PulseSoundTest::mp3_;
std::string PulseSoundTest::longMp3_;
double PulseSoundTest::seconds_ = 0;
double PulseSoundTest::longSeconds_ = 0;

TEST_F(PulseSoundTest, PlaysAnMp3ForAboutItsDuration) {
  SinkRecorder recorder(PulseTestServer::kSink);
  ASSERT_TRUE(recorder.Ok());
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(sound_.PlayEncoded(mp3_), SoundOutcome::kPlayed);
  const double took =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::this_thread::sleep_for(300ms);  // what the monitor still holds
  recorder.Stop();
  // Speech has quiet ends: what is loud spans most of the file, and never more than all of it.
  const double span = recorder.LoudSpan(kLoud);
  EXPECT_GT(span, 0.6 * seconds_) << "recorded " << span << " s of a " << seconds_ << " s MP3";
  EXPECT_LT(span, seconds_ + 0.3);
  // The call returns once the sound has been played out, not when it was handed over.
  EXPECT_GT(took, 0.8 * seconds_);
}

TEST_F(PulseSoundTest, SpeaksSynthesisedSpeech) {
  SinkRecorder recorder(PulseTestServer::kSink);
  ASSERT_TRUE(recorder.Ok());
  EXPECT_EQ(sound_.PlaySpeech("0123456789", Accent::kAmerican), SoundOutcome::kPlayed);  // 1 s
  std::this_thread::sleep_for(300ms);
  recorder.Stop();
  EXPECT_NEAR(recorder.LoudSpan(kLoud), 1.0, 0.15);
}

TEST_F(PulseSoundTest, AnswersThatAreNotMp3AreNotPlayed) {
  SinkRecorder recorder(PulseTestServer::kSink);
  ASSERT_TRUE(recorder.Ok());
  const std::string html = "<!DOCTYPE html><html><body>Not found</body></html>";
  std::string tagThenHtml = std::string("ID3\x04\0\0\0\0\0\x05", 10) + "abcde" + html;
  // Frame headers alone, with nothing decodable behind them.
  std::string headersOnly = std::string("\xFF\xFB\x90\x64", 4) + std::string(64, '\0');
  for (const std::string& answer : {html, tagThenHtml, std::string(), headersOnly}) {
    EXPECT_EQ(sound_.PlayEncoded(answer), SoundOutcome::kNotAudio) << answer.substr(0, 20);
  }
  // A synthesiser that gives nothing leaves nothing to play either.
  PulseSound mute([](std::string_view, Accent, size_t) { return SpeechPcm(); });
  EXPECT_EQ(mute.PlaySpeech("word", Accent::kBritish), SoundOutcome::kNotAudio);
  std::this_thread::sleep_for(200ms);
  recorder.Stop();
  EXPECT_LT(recorder.FirstLoud(kLoud), 0) << "something was heard";
}

TEST_F(PulseSoundTest, ANewPlayOrStopEndsThePlayInProgress) {
  ASSERT_GT(longSeconds_, 3.0);
  for (bool byStop : {false, true}) {
    SCOPED_TRACE(byStop ? "Stop()" : "a new play");
    SinkRecorder recorder(PulseTestServer::kSink);
    ASSERT_TRUE(recorder.Ok());
    auto first = std::async(std::launch::async, [this] { return sound_.PlayEncoded(longMp3_); });
    ASSERT_TRUE(recorder.WaitForLoud(kLoud, 5s));
    const auto asked = std::chrono::steady_clock::now();
    SoundOutcome second = SoundOutcome::kStopped;
    if (byStop) {
      sound_.Stop();
    } else {
      second = sound_.PlaySpeech("01234", Accent::kBritish);  // 0.5 s
    }
    ASSERT_EQ(first.wait_for(2s), std::future_status::ready);
    EXPECT_EQ(first.get(), SoundOutcome::kStopped);
    const double stopped =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count();
    EXPECT_EQ(second, byStop ? SoundOutcome::kStopped : SoundOutcome::kPlayed);
    std::this_thread::sleep_for(300ms);
    recorder.Stop();
    // Well short of the whole sentence: the first play ended when asked, the second (if any)
    // played its half second.
    EXPECT_LT(recorder.LoudSpan(kLoud), 0.5 * longSeconds_);
    if (byStop) {
      EXPECT_LT(stopped, 0.5);
    }
  }
}

// Gapless decoding: the encoder's delay and padding (1105 samples, 50 ms at 22.05 kHz, before
// the first sound) are left out, so the recording decodes to exactly what was encoded.
TEST_F(PulseSoundTest, DecodesGaplesslyToWhatWasEncoded) {
  const Mpg123Api* mpg123 = LoadMpg123();
  ASSERT_NE(mpg123, nullptr);
  Mp3Decoder decoder(*mpg123, mp3_);
  const PcmFormat format = decoder.Format();
  ASSERT_EQ(format.rate, 22050);  // espeak-ng's rate, kept by lame
  ASSERT_EQ(format.channels, 1);
  size_t decoded = 0;
  std::vector<int16_t> samples;
  while (decoder.Next(samples)) decoded += samples.size();
  EXPECT_NEAR(static_cast<double>(decoded), seconds_ * format.rate, 1.0);
}

// A recording cut short (its first frames only) is not played: it says no word.
TEST_F(PulseSoundTest, AFragmentOfARecordingIsNotPlayed) {
  SinkRecorder recorder(PulseTestServer::kSink);
  ASSERT_TRUE(recorder.Ok());
  // The LAME tag's frame and under five frames of sound (26 ms each at 64 kbit/s).
  const std::string fragment = longMp3_.substr(0, 1200);
  EXPECT_EQ(sound_.PlayEncoded(fragment), SoundOutcome::kFragment);
  std::this_thread::sleep_for(300ms);
  recorder.Stop();
  EXPECT_LT(recorder.FirstLoud(kLoud), 0) << "the fragment was heard";
  // Cut short but longer than a word, it plays what it has.
  const std::string most = mp3_.substr(0, mp3_.size() * 3 / 4);
  EXPECT_EQ(sound_.PlayEncoded(most), SoundOutcome::kPlayed);
}

TEST_F(PulseSoundTest, NoSoundServerIsSaid) {
  const std::string saved = std::getenv("PULSE_SERVER");
  setenv("PULSE_SERVER", ("unix:" + server_->Folder() + "/nobody-listens").c_str(), 1);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(sound_.PlayEncoded(mp3_), SoundOutcome::kNoSoundServer);
  EXPECT_EQ(sound_.PlaySpeech("word", Accent::kBritish), SoundOutcome::kNoSoundServer);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  setenv("PULSE_SERVER", saved.c_str(), 1);
  // And a server that is there again is used again.
  EXPECT_EQ(sound_.PlaySpeech("0", Accent::kBritish), SoundOutcome::kPlayed);
}

}  // namespace
}  // namespace tellavox
