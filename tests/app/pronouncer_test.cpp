// Hearing the copied word, with the real window and HTTP client against a loopback
// dictionary, and the sound output as a recording fake (the real one is tested against a
// sound server in tests/platform and end to end).
#include "app/copy/pronouncer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/window/main_window.h"
#include "platform/fake/fake_sound.h"
#include "platform/linux/window_frame_for.h"
#include "tests/app/test_web.h"

namespace tellavox {
namespace {

const std::string kMp3 = std::string("\xFF\xFB\x90\x64", 4) + "frames";
const QString kSynthesised = QStringLiteral("词典无录音，合成朗读");
const QString kNoSound = QStringLiteral("无法播放声音");
const QString kFragment = QStringLiteral("录音不完整，合成朗读");
const QString kTooLong = QStringLiteral("文字太长，不朗读");

class PronouncerTest : public ::testing::Test {
 protected:
  ~PronouncerTest() override { web.ReleaseAll(); }

  bool RunUntilIdle(int ms = 5000) {
    return RunEventsUntil([this] { return !pronouncer.Busy(); }, ms);
  }
  std::vector<std::string> VoiceTargets() const {
    std::vector<std::string> voice;
    for (const std::string& t : web.Targets()) {
      if (t.starts_with("/voice")) voice.push_back(t);
    }
    return voice;
  }
  QString Note() { return window.transcriptionPane().Note(); }

  /// Short waits: the tests wait them out.
  static constexpr int kVoiceWaitMs = 300;
  static constexpr int kNoteMs = 300;

  /// The copy settles with word (code page 936).
  void Copied(const Text& word) { copy.Settle(word); }

  TestWeb web;
  LoopbackHttp http;
  MainWindow window{WindowFrameFor};
  TranscriptionNote note{window.transcriptionPane(), kNoteMs};
  CurrentCopy copy;
  FakeSound sound;
  Pronouncer pronouncer{note, copy, http, sound, web.addresses.dictionaryVoice, kVoiceWaitMs};
};

TEST_F(PronouncerTest, PlaysTheDictionarysRecordingOfTheAccentAsked) {
  web.Page("/voice", kMp3);
  Copied("ice cream");
  pronouncer.Play(Accent::kAmerican);
  ASSERT_TRUE(RunUntilIdle());
  pronouncer.Play(Accent::kBritish);
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(VoiceTargets(), (std::vector<std::string>{"/voice?audio=ice%20cream&type=2",
                                                      "/voice?audio=ice%20cream&type=1"}));
  const auto plays = sound.Plays();
  ASSERT_EQ(plays.size(), 2u);
  for (const auto& play : plays) {
    EXPECT_FALSE(play.speech);
    EXPECT_EQ(play.bytes, kMp3);
  }
  EXPECT_EQ(Note(), QString()) << "a recording that plays needs no note";
  EXPECT_GE(sound.Stops(), 2) << "each play stops the one before";
}

// Where the dictionary gives nothing playable, the synthesiser speaks the word in the same
// accent, and the note says so.
TEST_F(PronouncerTest, WithoutARecordingTheSynthesiserSpeaks) {
  struct Case {
    const char* what;
    const char* page;  // nullptr: no page (404)
    std::deque<SoundOutcome> outcomes;
    size_t encodedPlays;
  };
  const Case cases[] = {
      {"an error status", nullptr, {}, 0},
      {"an empty answer", "", {}, 0},
      {"an answer the output cannot decode", "<html>audio?</html>", {SoundOutcome::kNotAudio}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestWeb own;
    if (c.page) own.Page("/voice", c.page);
    FakeSound fake;
    fake.Script(c.outcomes);
    Pronouncer p(note, copy, http, fake, own.addresses.dictionaryVoice, kVoiceWaitMs);
    Copied("\xC4\xE3 hello");  // code page 936, spoken as UTF-8
    p.Play(Accent::kAmerican);
    ASSERT_TRUE(RunEventsUntil([&] { return !p.Busy(); }));
    const auto plays = fake.Plays();
    ASSERT_EQ(plays.size(), c.encodedPlays + 1);
    EXPECT_TRUE(plays.back().speech);
    EXPECT_EQ(plays.back().bytes, "\xE4\xBD\xA0 hello");
    EXPECT_EQ(plays.back().accent, Accent::kAmerican);
    EXPECT_EQ(Note(), kSynthesised);
    note.Reset();
  }
}

TEST_F(PronouncerTest, ADictionaryThatDoesNotAnswerInTimeIsPassedOver) {
  web.Page("/voice", kMp3);
  web.Hold("/voice");
  Copied("slow");
  QElapsedTimer clock;
  clock.start();
  pronouncer.Play(Accent::kBritish);
  ASSERT_TRUE(RunEventsUntil([this] { return !sound.Plays().empty(); }, 6000));
  EXPECT_GE(clock.elapsed(), kVoiceWaitMs - 50);
  EXPECT_LT(clock.elapsed(), kVoiceWaitMs + 1500);
  web.Release("/voice");
  ASSERT_TRUE(RunUntilIdle());
  const auto plays = sound.Plays();
  ASSERT_EQ(plays.size(), 1u) << "the late recording is dropped";
  EXPECT_TRUE(plays[0].speech);
  EXPECT_EQ(Note(), kSynthesised);
}

TEST_F(PronouncerTest, NoSoundServerIsSaidAndNothingElseTried) {
  web.Page("/voice", kMp3);
  note.SetState(QStringLiteral("查无结果"));
  sound.Script({SoundOutcome::kNoSoundServer});
  Copied("hello");
  pronouncer.Play(Accent::kBritish);
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(sound.Plays().size(), 1u) << "no synthesised speech after it";
  EXPECT_EQ(Note(), kNoSound);
  // For a while: the pane's own note comes back.
  EXPECT_TRUE(
      RunEventsUntil([this] { return Note() == QStringLiteral("查无结果"); }, kNoteMs + 2000));
}

TEST_F(PronouncerTest, ANewerCopyOrPlayDropsWhatAnOlderOneWaitedFor) {
  web.Page("/voice", kMp3);
  web.Hold("/voice");
  Copied("first");
  pronouncer.Play(Accent::kBritish);
  ASSERT_TRUE(RunEventsUntil([this] { return VoiceTargets().size() == 1; }));
  const int stopsBefore = sound.Stops();
  copy.Begin();
  pronouncer.Supersede();
  EXPECT_GT(sound.Stops(), stopsBefore) << "a newer copy stops what plays";
  pronouncer.Play(Accent::kBritish);  // nothing copied since: nothing to play
  Copied("second");
  pronouncer.Play(Accent::kBritish);
  pronouncer.Play(Accent::kAmerican);
  ASSERT_TRUE(RunEventsUntil([this] { return VoiceTargets().size() == 3; }));
  web.Release("/voice");
  ASSERT_TRUE(RunUntilIdle());
  // The last two go out at once, in either order.
  std::vector<std::string> targets = VoiceTargets();
  std::sort(targets.begin(), targets.end());
  EXPECT_EQ(targets,
            (std::vector<std::string>{"/voice?audio=first&type=1", "/voice?audio=second&type=1",
                                      "/voice?audio=second&type=2"}));
  // Only the newest play's recording reaches the output, once.
  EXPECT_EQ(sound.Plays().size(), 1u);
  EXPECT_EQ(Note(), QString());
}

// Clicks again on the same copy play the recording already fetched; a new copy fetches anew,
// and what the output could not play is not kept.
TEST_F(PronouncerTest, TheRecordingOfEachAccentIsKeptForTheCopy) {
  web.Page("/voice", kMp3);
  Copied("hello");
  for (Accent accent : {Accent::kBritish, Accent::kBritish, Accent::kAmerican, Accent::kBritish,
                        Accent::kAmerican}) {
    pronouncer.Play(accent);
    ASSERT_TRUE(RunUntilIdle());
  }
  EXPECT_EQ(VoiceTargets(),
            (std::vector<std::string>{"/voice?audio=hello&type=1", "/voice?audio=hello&type=2"}));
  auto plays = sound.Plays();
  ASSERT_EQ(plays.size(), 5u);
  for (const auto& play : plays) EXPECT_EQ(play.bytes, kMp3);

  copy.Begin();
  pronouncer.Supersede();
  Copied("hello");  // the same word, copied again
  pronouncer.Play(Accent::kBritish);
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(VoiceTargets().size(), 3u) << "a new copy's recording is fetched anew";

  // Not audio: spoken instead, and asked for again on the next click.
  copy.Begin();
  pronouncer.Supersede();
  Copied("broken");
  sound.Script({SoundOutcome::kNotAudio, SoundOutcome::kPlayed, SoundOutcome::kNotAudio});
  pronouncer.Play(Accent::kBritish);
  ASSERT_TRUE(RunUntilIdle());
  pronouncer.Play(Accent::kBritish);
  ASSERT_TRUE(RunUntilIdle());
  const auto targets = VoiceTargets();
  EXPECT_EQ(std::count(targets.begin(), targets.end(), "/voice?audio=broken&type=1"), 2);
}

// Clicks while the recording is still on its way wait for the one fetch, and the newest plays
// it once; a recording that comes after the wait is kept for the next click.
TEST_F(PronouncerTest, ClicksBeforeTheRecordingComesShareItsFetch) {
  web.Page("/voice", kMp3);
  web.Hold("/voice");
  Copied("hello");
  pronouncer.Play(Accent::kBritish);
  ASSERT_TRUE(RunEventsUntil([this] { return VoiceTargets().size() == 1; }));
  pronouncer.Play(Accent::kBritish);
  pronouncer.Play(Accent::kBritish);
  web.Release("/voice");
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(VoiceTargets(), std::vector<std::string>{"/voice?audio=hello&type=1"});
  ASSERT_EQ(sound.Plays().size(), 1u);
  EXPECT_EQ(sound.Plays()[0].bytes, kMp3);

  // Too late for its click: spoken instead, then kept.
  copy.Begin();
  pronouncer.Supersede();
  Copied("slow");
  web.Hold("/voice");
  pronouncer.Play(Accent::kAmerican);
  ASSERT_TRUE(RunEventsUntil([this] { return sound.Plays().size() == 2; }, 6000));
  EXPECT_TRUE(sound.Plays()[1].speech);
  web.Release("/voice");
  ASSERT_TRUE(RunUntilIdle());
  pronouncer.Play(Accent::kAmerican);
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(VoiceTargets().size(), 2u);
  ASSERT_EQ(sound.Plays().size(), 3u);
  EXPECT_EQ(sound.Plays()[2].bytes, kMp3);
}

// A recording that decodes to less than a word is no pronunciation: the synthesiser speaks the
// word, and the note says why.
TEST_F(PronouncerTest, AFragmentOfARecordingIsSpokenBySynthesisAndSaid) {
  web.Page("/voice", kMp3);
  sound.Script({SoundOutcome::kFragment});
  Copied("cut");
  pronouncer.Play(Accent::kAmerican);
  ASSERT_TRUE(RunUntilIdle());
  const auto plays = sound.Plays();
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_FALSE(plays[0].speech);
  EXPECT_TRUE(plays[1].speech);
  EXPECT_EQ(plays[1].bytes, "cut");
  EXPECT_EQ(plays[1].accent, Accent::kAmerican);
  EXPECT_EQ(Note(), kFragment);
  // The fragment is not kept: the next click asks again.
  pronouncer.Play(Accent::kAmerican);
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(VoiceTargets().size(), 2u);
}

// A paragraph is neither put into the voice address nor spoken; the note says so for a while.
TEST_F(PronouncerTest, OnlyAWordOrAPhraseOfUpToEightWordsIsFetchedOrSpoken) {
  web.Page("/voice", kMp3);
  note.SetState(QStringLiteral("查无结果"));
  std::string paragraph;
  while (paragraph.size() < 18 * 1024) paragraph += "a sentence of a paragraph. ";
  for (const std::string& copied : {paragraph, std::string("one two three four five six seven "
                                                           "eight nine")}) {
    Copied(Text(copied));
    pronouncer.Play(Accent::kBritish);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(Note(), kTooLong);
  }
  RunEventsFor(100);
  EXPECT_TRUE(VoiceTargets().empty());
  EXPECT_TRUE(sound.Plays().empty());
  EXPECT_TRUE(
      RunEventsUntil([this] { return Note() == QStringLiteral("查无结果"); }, kNoteMs + 2000));
  Copied("one two three four five six seven eight");
  pronouncer.Play(Accent::kBritish);
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(VoiceTargets(),
            (std::vector<std::string>{"/voice?audio=one%20two%20three%20four%20five%20six%20seven%"
                                      "20eight&type=1"}));
  EXPECT_EQ(sound.Plays().size(), 1u);
}

TEST_F(PronouncerTest, NothingPlaysBeforeAWordOrAfterShutdown) {
  web.Page("/voice", kMp3);
  pronouncer.Play(Accent::kBritish);
  Copied("word");
  pronouncer.Shutdown();
  pronouncer.Play(Accent::kBritish);
  RunEventsFor(300);
  EXPECT_TRUE(VoiceTargets().empty());
  EXPECT_TRUE(sound.Plays().empty());
}

}  // namespace
}  // namespace tellavox
