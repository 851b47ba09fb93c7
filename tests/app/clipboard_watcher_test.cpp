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
    QObject::connect(&watcher, &ClipboardWatcher::emptied,
                     [this](const ClipboardChange& change) { emptied.push_back(change.noText); });
    clock.start();
  }

  FakeClipboard clipboard;
  ClipboardWatcher watcher{clipboard, kPauseMs};
  QElapsedTimer clock;
  std::vector<Text> copied;
  std::vector<Text> settled;
  std::vector<bool> settledNoText;
  std::vector<qint64> settledAt;
  std::vector<bool> emptied;  // whether each held no text at all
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
  clipboard.Copy("last");
  ASSERT_TRUE(RunEventsUntil([&] { return !settled.empty(); }));
  EXPECT_GE(settledAt[0] - lastCopy, kPauseMs);
  RunEventsFor(3 * kPauseMs);
  EXPECT_EQ(settled, std::vector<Text>{"last"});
  EXPECT_EQ(settledNoText, std::vector<bool>{false});
}

TEST_F(ClipboardWatcherTest, RepeatedTextsCountEachTime) {
  watcher.Start();
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    clipboard.Copy("same");
    EXPECT_EQ(copied.size(), i + 1);
    ASSERT_TRUE(RunEventsUntil([&] { return settled.size() == i + 1; }));
  }
  EXPECT_EQ(settled, (std::vector<Text>{"same", "same"}));
}

// A password manager clearing the clipboard (its timer, its quitting) leaves no text or an
// empty one: nothing to look up, and the copy made just before it is still looked up.
TEST_F(ClipboardWatcherTest, AnEmptiedClipboardIsReportedApartAndLeavesAPendingCopyPending) {
  watcher.Start();
  const qint64 copiedAt = clock.elapsed();
  clipboard.Copy("word");
  RunEventsFor(kPauseMs / 2);
  clipboard.CopyNoText();
  clipboard.Copy(Text());
  clipboard.Copy("");
  EXPECT_EQ(emptied, (std::vector<bool>{true, false, false}));
  EXPECT_EQ(copied, std::vector<Text>{"word"});
  ASSERT_TRUE(RunEventsUntil([&] { return !settled.empty(); }));
  EXPECT_LT(settledAt[0] - copiedAt, kPauseMs + kPauseMs / 2) << "the pause was not restarted";
  EXPECT_EQ(settled, std::vector<Text>{"word"});

  clipboard.CopyNoText();
  RunEventsFor(3 * kPauseMs);
  EXPECT_EQ(emptied.size(), 4u);
  EXPECT_EQ(copied.size(), 1u);
  EXPECT_EQ(settled.size(), 1u) << "an emptied clipboard never settles";
}

// What the window holds already, handed back by a clipboard manager, is dropped as the
// program's own copies are: during a pause it neither replaces the copy nor restarts it.
TEST_F(ClipboardWatcherTest, TextTheWindowHoldsIsNotReported) {
  std::vector<Text> asked;
  watcher.SetHeld([&](const Text& text) {
    asked.push_back(text);
    return text == Text("[w]");
  });
  watcher.Start();
  const qint64 copiedAt = clock.elapsed();
  clipboard.Copy("word");
  RunEventsFor(kPauseMs / 2);
  clipboard.Copy("[w]");
  ASSERT_TRUE(RunEventsUntil([&] { return !settled.empty(); }));
  EXPECT_LT(settledAt[0] - copiedAt, kPauseMs + kPauseMs / 2);
  clipboard.Copy("[w]");
  clipboard.CopyNoText();
  RunEventsFor(3 * kPauseMs);
  EXPECT_EQ(copied, std::vector<Text>{"word"});
  EXPECT_EQ(settled, std::vector<Text>{"word"});
  EXPECT_EQ(asked, (std::vector<Text>{"word", "[w]", "[w]"})) << "an empty change is never held";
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
