// The watcher against a recording clipboard: what it reports and when. It knows no window;
// what a copy shows is tested with the whole program (application_test.cpp).
#include "app/copy/clipboard_watcher.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include "platform/fake/fake_clipboard.h"
#include "tests/app/test_web.h"

namespace tellavox {
namespace {

class ClipboardWatcherTest : public ::testing::Test {
 protected:
  /// A short pause: the tests wait it out.
  static constexpr int kPauseMs = 100;

  ClipboardWatcherTest() {
    QObject::connect(&watcher, &ClipboardWatcher::copied,
                     [this](const ClipboardChange& change) { copied.push_back(change.text); });
    QObject::connect(&watcher, &ClipboardWatcher::settled, [this](const ClipboardChange& change) {
      settled.push_back(change.text);
      settledNoText.push_back(change.noText);
      settledAt.push_back(clock.elapsed());
    });
    clock.start();
  }

  FakeClipboard clipboard;
  ClipboardWatcher watcher{clipboard, kPauseMs};
  QElapsedTimer clock;
  std::vector<Text> copied;
  std::vector<Text> settled;
  std::vector<bool> settledNoText;
  std::vector<qint64> settledAt;
};

TEST_F(ClipboardWatcherTest, ACopyIsReportedAtOnceThenSettlesOncePauseLater) {
  watcher.Start();
  const qint64 copiedAt = clock.elapsed();
  clipboard.Copy("hello");
  // Before any event runs.
  EXPECT_EQ(copied, std::vector<Text>{"hello"});
  EXPECT_TRUE(settled.empty());

  ASSERT_TRUE(RunEventsUntil([&] { return !settled.empty(); }));
  EXPECT_EQ(settled, std::vector<Text>{"hello"});
  EXPECT_GE(settledAt[0] - copiedAt, kPauseMs);
  RunEventsFor(3 * kPauseMs);
  EXPECT_EQ(settled.size(), 1u) << "one lookup per change";
}

TEST_F(ClipboardWatcherTest, ABurstSettlesOnceOnItsNewestChangeAPauseAfterIt) {
  watcher.Start();
  for (int i = 1; i <= 1000; ++i) clipboard.Copy(Text(std::to_string(i)));
  EXPECT_EQ(copied.size(), 1000u);
  EXPECT_EQ(copied.back(), "1000");
  // One more change in the middle of the pause starts it again.
  RunEventsFor(kPauseMs / 2);
  EXPECT_TRUE(settled.empty());
  const qint64 lastCopy = clock.elapsed();
  clipboard.CopyNoText();
  ASSERT_TRUE(RunEventsUntil([&] { return !settled.empty(); }));
  EXPECT_GE(settledAt[0] - lastCopy, kPauseMs);
  RunEventsFor(3 * kPauseMs);
  EXPECT_EQ(settled, std::vector<Text>{Text()});
  EXPECT_EQ(settledNoText, std::vector<bool>{true}) << "the change is reported whole";
}

TEST_F(ClipboardWatcherTest, EveryTextCountsEmptyAndRepeatedAlike) {
  watcher.Start();
  const std::vector<Text> texts = {Text(), "same", "same"};
  for (size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(i);
    clipboard.Copy(texts[i]);
    EXPECT_EQ(copied.size(), i + 1);
    ASSERT_TRUE(RunEventsUntil([&] { return settled.size() == i + 1; }));
  }
  EXPECT_EQ(copied, texts);
  EXPECT_EQ(settled, texts);
}

TEST_F(ClipboardWatcherTest, TheProgramsOwnCopyIsNotReported) {
  watcher.Start();
  clipboard.Copy("word");
  ASSERT_TRUE(RunEventsUntil([&] { return settled.size() == 1; }));
  // Made during a pause, the own copy neither replaces the change nor restarts the pause.
  clipboard.Copy("next");
  clipboard.SetText("[w\xC9\x9C\xCB\x90]");
  EXPECT_EQ(copied, (std::vector<Text>{"word", "next"}));
  ASSERT_TRUE(RunEventsUntil([&] { return settled.size() == 2; }));
  RunEventsFor(3 * kPauseMs);
  EXPECT_EQ(settled, (std::vector<Text>{"word", "next"}));
  clipboard.SetText("[w\xC9\x9C\xCB\x90]");
  RunEventsFor(3 * kPauseMs);
  EXPECT_EQ(copied.size(), 2u);
  EXPECT_EQ(settled.size(), 2u);
}

TEST_F(ClipboardWatcherTest, NothingIsReportedBeforeStartOrAfterStop) {
  clipboard.Copy("not watched yet");
  watcher.Start();
  EXPECT_EQ(clipboard.watches, 1);
  watcher.Stop();
  EXPECT_EQ(clipboard.stops, 1);
  clipboard.Copy("after stop");
  watcher.Stop();
  EXPECT_EQ(clipboard.stops, 1) << "stopping twice leaves once";
  RunEventsFor(3 * kPauseMs);
  EXPECT_TRUE(copied.empty());
  EXPECT_TRUE(settled.empty());
}

TEST_F(ClipboardWatcherTest, StoppedDuringThePauseTheChangeNeverSettles) {
  watcher.Start();
  clipboard.Copy("word");
  RunEventsFor(kPauseMs / 4);
  watcher.Stop();
  RunEventsFor(3 * kPauseMs);
  EXPECT_EQ(copied, std::vector<Text>{"word"});
  EXPECT_TRUE(settled.empty());
}

TEST(ClipboardWatcherPause, TheShippedPauseIsHalfASecond) {
  FakeClipboard clipboard;
  ClipboardWatcher watcher(clipboard);
  QElapsedTimer clock;
  qint64 settledAt = -1;
  QObject::connect(&watcher, &ClipboardWatcher::settled,
                   [&](const ClipboardChange&) { settledAt = clock.elapsed(); });
  watcher.Start();
  clock.start();
  clipboard.Copy("word");
  ASSERT_TRUE(RunEventsUntil([&] { return settledAt >= 0; }));
  EXPECT_GE(settledAt, ClipboardWatcher::kPauseMs);
}

}  // namespace
}  // namespace tellavox
