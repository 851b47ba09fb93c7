#include "app/clipboard_watcher.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include "platform/fake/fake_clipboard.h"
#include "tests/app/test_web.h"

namespace tellavox {
namespace {

class ClipboardWatcherTest : public ::testing::Test {
 protected:
  ClipboardWatcherTest() {
    QObject::connect(&watcher, &ClipboardWatcher::copied, [this] { ++copies; });
    QObject::connect(&watcher, &ClipboardWatcher::settled, [this](const Text& word) {
      settled.push_back(word);
      settledAt.push_back(clock.elapsed());
      panesAtSettle.push_back(window.transcriptionPane().Bytes() + "|" +
                              window.meaningPane().Bytes());
    });
    clock.start();
  }

  void FillPanes() {
    window.transcriptionPane().InsertAtCaret("old 1");
    window.meaningPane().InsertAtCaret("old 2");
  }

  MainWindow window;
  FakeClipboard clipboard;
  ClipboardWatcher watcher{window, clipboard};
  QElapsedTimer clock;
  int copies = 0;
  std::vector<Text> settled;
  std::vector<qint64> settledAt;
  std::vector<std::string> panesAtSettle;
};

TEST_F(ClipboardWatcherTest, ACopyShowsTheWordAndEmptiesThePanesAtOnceThenSettlesOnce) {
  watcher.Start();
  FillPanes();
  const qint64 copiedAt = clock.elapsed();
  clipboard.Copy("hello");
  // Before any event runs.
  EXPECT_EQ(window.wordLabel().Caption(), "hello");
  EXPECT_EQ(window.transcriptionPane().Bytes(), "");
  EXPECT_EQ(window.meaningPane().Bytes(), "");
  EXPECT_EQ(copies, 1);
  EXPECT_TRUE(settled.empty());

  ASSERT_TRUE(RunEventsUntil([&] { return !settled.empty(); }));
  EXPECT_EQ(settled, std::vector<Text>{"hello"});
  EXPECT_GE(settledAt[0] - copiedAt, ClipboardWatcher::kPauseMs);
  EXPECT_EQ(panesAtSettle[0], "|");
  RunEventsFor(700);
  EXPECT_EQ(settled.size(), 1u) << "one lookup per change";
}

TEST_F(ClipboardWatcherTest, ABurstSettlesOnceOnItsNewestTextHalfASecondAfterIt) {
  watcher.Start();
  for (int i = 1; i <= 1000; ++i) clipboard.Copy(Text(std::to_string(i)));
  EXPECT_EQ(window.wordLabel().Caption(), "1000");
  EXPECT_EQ(copies, 1000);
  // One more change in the middle of the pause starts it again.
  RunEventsFor(250);
  EXPECT_TRUE(settled.empty());
  const qint64 lastCopy = clock.elapsed();
  clipboard.Copy("newest");
  ASSERT_TRUE(RunEventsUntil([&] { return !settled.empty(); }));
  EXPECT_GE(settledAt[0] - lastCopy, ClipboardWatcher::kPauseMs);
  RunEventsFor(700);
  EXPECT_EQ(settled, std::vector<Text>{"newest"});
}

TEST_F(ClipboardWatcherTest, EveryTextCountsEmptyAndRepeatedAlike) {
  watcher.Start();
  const std::vector<Text> texts = {Text(), "same", "same"};
  for (size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(i);
    FillPanes();
    clipboard.Copy(texts[i]);
    EXPECT_EQ(window.wordLabel().Caption(), texts[i]);
    EXPECT_EQ(window.transcriptionPane().Bytes(), "");
    ASSERT_TRUE(RunEventsUntil([&] { return settled.size() == i + 1; }));
  }
  EXPECT_EQ(settled, texts);
}

TEST_F(ClipboardWatcherTest, TheProgramsOwnCopyChangesNothingAndIsNotHandedOn) {
  watcher.Start();
  clipboard.Copy("word");
  ASSERT_TRUE(RunEventsUntil([&] { return settled.size() == 1; }));
  FillPanes();
  const std::string panes = window.transcriptionPane().Bytes();
  // Made during a pause, the own copy neither replaces the word nor is handed on.
  clipboard.Copy("next");
  clipboard.SetText("[w\xC9\x9C\xCB\x90]");
  EXPECT_EQ(window.wordLabel().Caption(), "next");
  EXPECT_EQ(copies, 2);
  ASSERT_TRUE(RunEventsUntil([&] { return settled.size() == 2; }));
  RunEventsFor(700);
  EXPECT_EQ(settled, (std::vector<Text>{"word", "next"}));
  FillPanes();
  clipboard.SetText("[w\xC9\x9C\xCB\x90]");
  EXPECT_EQ(window.transcriptionPane().Bytes(), panes);
  EXPECT_EQ(window.wordLabel().Caption(), "next");
}

TEST_F(ClipboardWatcherTest, NothingIsShownBeforeStartOrAfterStop) {
  window.wordLabel().SetCaption("before");
  clipboard.Copy("not watched yet");
  EXPECT_EQ(window.wordLabel().Caption(), "before");
  watcher.Start();
  EXPECT_EQ(clipboard.watches, 1);
  watcher.Stop();
  EXPECT_EQ(clipboard.stops, 1);
  clipboard.Copy("after stop");
  EXPECT_EQ(window.wordLabel().Caption(), "before");
  watcher.Stop();
  EXPECT_EQ(clipboard.stops, 1) << "stopping twice leaves once";
  EXPECT_EQ(copies, 0);
}

TEST_F(ClipboardWatcherTest, StoppedDuringThePauseTheWordIsNeverHandedOn) {
  watcher.Start();
  clipboard.Copy("word");
  RunEventsFor(100);
  watcher.Stop();
  RunEventsFor(700);
  EXPECT_TRUE(settled.empty());
  EXPECT_EQ(window.wordLabel().Caption(), "word");
}

}  // namespace
}  // namespace tellavox
