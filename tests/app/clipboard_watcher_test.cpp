#include "app/clipboard_watcher.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_shell.h"

namespace tellavox {
namespace {

class ClipboardWatcherTest : public testing::Test {
 protected:
  ClipboardWatcherTest()
      : watcher(window, clipboard, events, [this] {
          // What the lookup sees when it starts.
          lookups.push_back(window.标签1().Caption());
          panesAtLookup.push_back(window.代码编辑框1().Bytes() + "|" +
                                  window.代码编辑框2().Bytes());
        }) {}

  MainWindow window;
  FakeClipboard clipboard;
  FakeEvents events;
  std::vector<Text> lookups;
  std::vector<std::string> panesAtLookup;
  ClipboardWatcher watcher;
};

TEST_F(ClipboardWatcherTest, JoinsTheChainBeforeTakingOverTheWindowProcedure) {
  clipboard.noticeOnJoin = true;  // the notice a joining viewer gets reaches the old procedure
  clipboard.text = "before start";
  watcher.Join();
  EXPECT_EQ(clipboard.joined, std::vector<WindowId>{window.Handle()});
  EXPECT_TRUE(lookups.empty());
  EXPECT_EQ(window.标签1().Caption(), "");
}

TEST_F(ClipboardWatcherTest, ACopyShowsTheWordClearsThePanesPausesAndLooksUp) {
  clipboard.nextViewer = 77;
  watcher.Join();
  window.代码编辑框1().InsertAtCaret("old");
  window.代码编辑框2().InsertAtCaret("old");
  clipboard.Copy("hello");
  EXPECT_EQ(window.标签1().Caption(), "hello");
  ASSERT_EQ(lookups, std::vector<Text>{"hello"});
  EXPECT_EQ(panesAtLookup[0], "|");
  EXPECT_EQ(events.waits.size(), 1u) << "one wait for the half second";
  EXPECT_EQ(events.waits[0], 500u);
  EXPECT_EQ(clipboard.sent, (std::vector<FakeClipboard::Notice>{{77, kMsgDrawClipboard, 0, 0}}));
}

TEST_F(ClipboardWatcherTest, NoFilterEmptyAndRepeatedTextsAreLookedUp) {
  watcher.Join();
  clipboard.Copy(Text());
  clipboard.Copy("same");
  clipboard.Copy("same");
  EXPECT_EQ(lookups, (std::vector<Text>{"", "same", "same"}));
  EXPECT_TRUE(clipboard.sent.empty()) << "no next viewer, nobody to tell";
}

TEST_F(ClipboardWatcherTest, ChainChangesAreTrackedOrPassedOn) {
  clipboard.nextViewer = 77;
  watcher.Join();
  clipboard.Deliver(kMsgChangeCbChain, 55, 66);  // another viewer leaves: told onwards
  EXPECT_EQ(clipboard.sent, (std::vector<FakeClipboard::Notice>{{77, kMsgChangeCbChain, 55, 66}}));
  clipboard.Deliver(kMsgChangeCbChain, 77, 88);  // our next viewer leaves: 88 follows us now
  EXPECT_EQ(watcher.NextClipboardViewer(), 88u);
  EXPECT_EQ(clipboard.sent.size(), 1u);
  clipboard.Deliver(kMsgChangeCbChain, 88, 0);  // the last one leaves
  EXPECT_EQ(watcher.NextClipboardViewer(), 0u);
  clipboard.Deliver(kMsgChangeCbChain, 12, 13);  // nobody after us to tell
  EXPECT_EQ(clipboard.sent.size(), 1u);
  clipboard.Copy("x");
  EXPECT_EQ(clipboard.sent.size(), 1u);
}

TEST_F(ClipboardWatcherTest, ClosingLeavesTheChainWithTheNextViewer) {
  clipboard.nextViewer = 77;
  watcher.Join();
  clipboard.Deliver(kMsgChangeCbChain, 77, 99);
  EXPECT_TRUE(watcher.OnMainWindowClosing());
  EXPECT_EQ(clipboard.left, (std::vector<std::pair<WindowId, WindowId>>{{window.Handle(), 99}}));
  clipboard.Copy("after close");
  EXPECT_TRUE(lookups.empty());
}

TEST_F(ClipboardWatcherTest, ACopyDuringThePauseIsLookedUpOnceAndTheOlderOneNever) {
  watcher.Join();
  events.stepPerRead = 1;
  events.Post([this] { clipboard.Copy("second"); });
  clipboard.Copy("first");
  EXPECT_EQ(window.标签1().Caption(), "second");
  EXPECT_EQ(lookups, std::vector<Text>{"second"});
}

TEST_F(ClipboardWatcherTest, ABurstOfCopiesNestsNothingAndEndsWithOneLookup) {
  watcher.Join();
  events.stepPerRead = 1;
  int depth = 0, deepest = 0;
  window.ReplaceWindowProc([&, inner = window.ReplaceWindowProc(nullptr)](
                               WindowId w, uint32_t m, uintptr_t wp, intptr_t lp) {
    deepest = std::max(deepest, ++depth);
    intptr_t r = inner(w, m, wp, lp);
    --depth;
    return r;
  });
  for (int i = 1; i <= 1000; ++i) {
    events.Post([this, i] { clipboard.Copy(Text(std::to_string(i))); });
  }
  clipboard.Copy("0");
  EXPECT_EQ(lookups, std::vector<Text>{"1000"});
  EXPECT_LE(deepest, 2);
}

TEST_F(ClipboardWatcherTest, ClosedDuringThePauseTheLookupNeverRuns) {
  watcher.Join();
  events.Post([this] { watcher.OnMainWindowClosing(); });
  clipboard.Copy("word");
  EXPECT_TRUE(lookups.empty());
  EXPECT_EQ(clipboard.left.size(), 1u);
}

TEST(DispatchingPauseTest, RunsPendingEventsAndWaitsForTheDeadline) {
  FakeEvents events;
  events.now = 1000;
  int ran = 0;
  for (int i = 0; i < 3; ++i) events.Post([&] { ++ran; });
  DispatchingPause(events, 500);
  EXPECT_EQ(ran, 3);
  EXPECT_EQ(events.waits, std::vector<uint32_t>{1500});
  EXPECT_GT(events.now, 1500u);
}

TEST(DispatchingPauseTest, NothingForNoTime) {
  FakeEvents events;
  events.Post([] {});
  DispatchingPause(events, 0);
  DispatchingPause(events, -5);
  EXPECT_EQ(events.dispatches, 0);
}

TEST(DispatchingPauseTest, DeadlineArithmeticWrapsIn32Bits) {
  FakeEvents events;
  events.now = 0xFFFFFD00u;  // the deadline 0xFFFFFEF4 is still ahead
  DispatchingPause(events, 500);
  EXPECT_EQ(events.waits, std::vector<uint32_t>{0xFFFFFEF4u});
  events.waits.clear();
  events.dispatches = 0;
  events.now = 0xFFFFFF00u;  // the deadline wraps to 0xF4, which the tick count already exceeds
  DispatchingPause(events, 500);
  EXPECT_TRUE(events.waits.empty());
  EXPECT_EQ(events.dispatches, 2);
}

}  // namespace
}  // namespace tellavox
