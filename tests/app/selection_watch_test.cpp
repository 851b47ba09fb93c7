// Selections through the watcher, against a recording clipboard: when a selection counts as a
// copy, which ones never do, and what a held mouse button, a copy and switching off change.
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/copy/clipboard_watcher.h"
#include "platform/fake/fake_clipboard.h"
#include "tests/app/test_web.h"

namespace tellavox {
namespace {

class SelectionWatchTest : public ::testing::Test {
 protected:
  static constexpr int kPauseMs = 100;

  SelectionWatchTest() {
    QObject::connect(&watcher, &ClipboardWatcher::copied, [this](const ClipboardChange& change) {
      copied.push_back(change.text);
      copiedSelections.push_back(change.selection);
    });
    QObject::connect(&watcher, &ClipboardWatcher::settled, [this](const ClipboardChange& change) {
      settled.push_back(change.text);
      settledAt.push_back(clock.elapsed());
    });
    QObject::connect(&watcher, &ClipboardWatcher::emptied,
                     [this](const ClipboardChange&) { ++emptied; });
    watcher.SetHeld([](const Text& text) { return text == Text("[held]"); });
    watcher.WatchSelection(true);
    watcher.Start();
    clock.start();
  }

  FakeClipboard clipboard;
  ClipboardWatcher watcher{clipboard, kPauseMs};
  QElapsedTimer clock;
  std::vector<Text> copied;
  std::vector<bool> copiedSelections;
  std::vector<Text> settled;
  std::vector<qint64> settledAt;
  int emptied = 0;
};

TEST_F(SelectionWatchTest, ASelectionCountsOnlyOnceItHasStayedForThePause) {
  EXPECT_TRUE(clipboard.selectionWatched);
  // A toolkit that claims the selection at each step of a drag: only the last step counts.
  clipboard.Select("quick");
  RunEventsFor(kPauseMs / 2);
  clipboard.Select("quick brown");
  const qint64 lastAt = clock.elapsed();
  clipboard.Select("quick brown fox");
  EXPECT_TRUE(copied.empty()) << "the word label must not follow the drag";
  ASSERT_TRUE(RunEventsUntil([&] { return !settled.empty(); }));
  EXPECT_GE(settledAt[0] - lastAt, kPauseMs);
  EXPECT_EQ(copied, std::vector<Text>{"quick brown fox"});
  EXPECT_EQ(copiedSelections, std::vector<bool>{true});
  EXPECT_EQ(settled, std::vector<Text>{"quick brown fox"});
  RunEventsFor(3 * kPauseMs);
  EXPECT_EQ(settled.size(), 1u);
}

// Each of these is dropped in silence, and takes the place of a selection still pending:
// the user selected something else.
TEST_F(SelectionWatchTest, SelectionsThatAreNoWordToLookUpAreDroppedInSilence) {
  clipboard.Copy("shown");
  ASSERT_TRUE(RunEventsUntil([&] { return settled.size() == 1; }));
  struct Case {
    const char* name;
    Text text;
    bool own;
  };
  const Case cases[] = {
      {"NineWords", "one two three four five six seven eight nine", false},
      {"AWordLongerThanAnyEnglishOne", Text(std::string(46, 'a')), false},
      {"Empty", Text(), false},
      {"OnlySpaces", " \t\n", false},
      {"MadeInTheProgramsWindow", "pane", true},
      {"HeldByTheWindow", "[held]", false},
      {"TheWordShown", " shown\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clipboard.Select("pending");
    clipboard.Select(c.text, c.own);
    RunEventsFor(2 * kPauseMs);
    EXPECT_EQ(copied.size(), 1u);
    EXPECT_EQ(settled.size(), 1u);
  }
  EXPECT_EQ(emptied, 0) << "an empty selection is no emptied clipboard";
  // Eight words are still a phrase.
  clipboard.Select("one two three four five six seven eight");
  ASSERT_TRUE(RunEventsUntil([&] { return settled.size() == 2; }));
}

TEST_F(SelectionWatchTest, ASelectionWaitsWhileAMouseButtonIsHeld) {
  clipboard.buttonHeld = true;
  clipboard.Select("drag");
  RunEventsFor(kPauseMs + 3 * ClipboardWatcher::kButtonCheckMs);
  EXPECT_TRUE(copied.empty());
  const qint64 releasedAt = clock.elapsed();
  clipboard.buttonHeld = false;
  ASSERT_TRUE(RunEventsUntil([&] { return !settled.empty(); }));
  EXPECT_LE(settledAt[0] - releasedAt, 2 * ClipboardWatcher::kButtonCheckMs);
  EXPECT_EQ(settled, std::vector<Text>{"drag"});
}

TEST_F(SelectionWatchTest, ACopyDropsAPendingSelectionButASelectionAfterACopyCountsToo) {
  // Select, then Ctrl+C: one lookup, the copy's.
  clipboard.Select("word");
  clipboard.Copy("word");
  ASSERT_TRUE(RunEventsUntil([&] { return !settled.empty(); }));
  RunEventsFor(2 * kPauseMs);
  EXPECT_EQ(settled, std::vector<Text>{"word"});
  EXPECT_EQ(copiedSelections, std::vector<bool>{false});
  // Something else selected during a copy's pause: each settles after its own.
  clipboard.Copy("copied");
  clipboard.Select("selected");
  ASSERT_TRUE(RunEventsUntil([&] { return settled.size() >= 3; }));
  RunEventsFor(2 * kPauseMs);
  EXPECT_EQ(settled, (std::vector<Text>{"word", "copied", "selected"}));
  EXPECT_EQ(copiedSelections, (std::vector<bool>{false, false, true}));
}

TEST_F(SelectionWatchTest, SwitchedOffNoSelectionCountsAndThePendingOneIsDropped) {
  clipboard.Select("pending");
  watcher.WatchSelection(false);
  EXPECT_FALSE(clipboard.selectionWatched) << "nothing watches the selection while it is off";
  clipboard.Select("ignored");
  RunEventsFor(3 * kPauseMs);
  EXPECT_TRUE(copied.empty());
  // The choice outlasts a stop; on again, the next selection counts.
  watcher.Stop();
  watcher.WatchSelection(true);
  EXPECT_FALSE(clipboard.selectionWatched) << "not before Start";
  watcher.Start();
  EXPECT_TRUE(clipboard.selectionWatched);
  clipboard.Select("again");
  ASSERT_TRUE(RunEventsUntil([&] { return !settled.empty(); }));
  EXPECT_EQ(settled, std::vector<Text>{"again"});
  watcher.Stop();
  clipboard.Select("stopped");
  RunEventsFor(3 * kPauseMs);
  EXPECT_EQ(settled.size(), 1u);
}

TEST(SelectionWatchUnoffered, WhereTheDesktopOffersNoSelectionNothingWatchesIt) {
  FakeClipboard clipboard;
  clipboard.offersSelection = false;
  ClipboardWatcher watcher(clipboard, 100);
  watcher.WatchSelection(true);
  watcher.Start();
  EXPECT_FALSE(clipboard.selectionWatched);
}

}  // namespace
}  // namespace tellavox
