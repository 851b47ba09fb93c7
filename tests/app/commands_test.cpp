// The menu commands that need no fetch: the introduction, the forum page and the restart.
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "app/commands/introduction.h"
#include "platform/codepage.h"
#include "tests/app/window_fixture.h"

namespace tellavox {
namespace {

using CommandsTest = WindowFixture;
using namespace std::chrono_literals;

// The dialog must carry IntroductionText() unchanged under the title. The checks on its first and
// last four bytes hold it to code page 936 bytes, not UTF-8.
TEST_F(CommandsTest, TheIntroductionIsItsTextUnderItsTitle) {
  commands.ShowIntroduction();
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].title, "introduction");
  EXPECT_EQ(dialogs.shown[0].text, IntroductionText());
  // Code page 936 bytes with CR LF line breaks, the original's typo included.
  EXPECT_EQ(Cp936ToUtf8(dialogs.shown[0].text),
            "1、鼠标选中要获取音标的单词。\r\n"
            "2、Crtl + C 【软件上面将会显示你要查看的英语，如果没有，多复制几下】\r\n"
            "3、直接把音标复制进你的文件（word）中就可以了。\r\n\r\n"
            "PS:必须联网！！\r\nPS:必须联网！！\r\nPS:必须联网！！");
  EXPECT_EQ(TextLeft(dialogs.shown[0].text, 4), "1\xA1\xA2\xCA");
  EXPECT_EQ(TextRight(dialogs.shown[0].text, 4), "\xA3\xA1\xA3\xA1");
}

// Runs twice to show that the window leaves the always-on-top band only while the dialog is open
// and regains it afterwards. A second showing therefore starts from the restored state.
TEST_F(CommandsTest, TheWindowLeavesTheTopBandWhileTheIntroductionShowsAndComesBack) {
  window.show();
  bool onTopWhileOpen = true;
  dialogs.whileOpen = [&] { onTopWhileOpen = window.IsAlwaysOnTop(); };
  for (int i = 0; i < 2; ++i) {
    commands.ShowIntroduction();
    EXPECT_FALSE(onTopWhileOpen);
    EXPECT_TRUE(window.IsAlwaysOnTop());
  }
}

// The opener is set to report failure, yet the command still asks for the forum address exactly
// once. It leaves the caption, the window height, clipboard watching and the process as they were.
TEST_F(CommandsTest, TheForumPageOpensInTheBrowserAndTheWindowStaysAsItWas) {
  watcher.Start();
  window.wordLabel().SetCaption("word");
  const int height = window.height();
  urlOpener.opens = false;  // whether it opened is not looked at
  commands.OpenForumPage();
  EXPECT_EQ(urlOpener.opened, std::vector<Text>{web.addresses.forumPage});
  EXPECT_EQ(window.wordLabel().Caption(), "word");
  EXPECT_EQ(window.height(), height);
  EXPECT_TRUE(clipboard.IsWatched());
  EXPECT_TRUE(process.exits.empty());
}

// The log records whether the clipboard was watched at each process call. Watching is still on
// when the new instance starts and already off at the exit with code 0. The ready wait uses
// Commands::kRestartReadyWaitMs.
TEST_F(CommandsTest, RestartStartsItselfThenStopsWatchingThenEndsWithZero) {
  FakeProcess fresh;
  std::vector<std::string> log;
  fresh.onStart = [&] { log.push_back(clipboard.IsWatched() ? "start, watching" : "start"); };
  fresh.onExit = [&] { log.push_back(clipboard.IsWatched() ? "exit, watching" : "exit"); };
  Commands c(window, caption, menu, watcher, Services(fresh), web.addresses.forumPage);
  watcher.Start();
  c.Restart();
  // Restart completes asynchronously and Busy() clears when it is done, so events must run before
  // the outcome is read.
  ASSERT_TRUE(RunEventsUntil([&] { return !c.Busy(); }));
  EXPECT_EQ(fresh.started, std::vector<std::string>{"/opt/tellavox/tellavox"});
  EXPECT_EQ(fresh.readyWaits, std::vector<int>{Commands::kRestartReadyWaitMs});
  EXPECT_EQ(fresh.exits, std::vector<int>{0});
  EXPECT_EQ(log, (std::vector<std::string>{"start, watching", "exit"}));
}

// When the start fails, no exit is recorded, watching goes on, and the word label carries the
// failure message as code page 936 text.
TEST_F(CommandsTest, RestartThatCannotStartStaysOpenWatchingAndSaysSo) {
  FakeProcess fresh;
  fresh.startSucceeds = false;
  Commands c(window, caption, menu, watcher, Services(fresh), web.addresses.forumPage);
  watcher.Start();
  c.Restart();
  ASSERT_TRUE(RunEventsUntil([&] { return !c.Busy(); }));
  EXPECT_EQ(fresh.started, std::vector<std::string>{"/opt/tellavox/tellavox"});
  EXPECT_TRUE(fresh.exits.empty()) << "a failed start must not leave the user with no program";
  EXPECT_TRUE(clipboard.IsWatched());
  EXPECT_EQ(Cp936ToUtf8(window.wordLabel().Caption()), "重启失败，请从桌面菜单重新启动。");
}

// onStart blocks its caller for up to 500 × 10 ms = 5 s until release is set. This keeps the
// restart in progress long enough to probe it.
TEST_F(CommandsTest, RestartWaitsForTheNewInstanceOffTheGuiThreadOnceAtATime) {
  FakeProcess fresh;
  std::atomic<bool> release = false;
  std::atomic<bool> onGuiThread = true;
  const std::thread::id gui = std::this_thread::get_id();
  fresh.onStart = [&] {
    onGuiThread = std::this_thread::get_id() == gui;
    // Bounded: the new instance's window "appears" when the test says, or after 5 s.
    for (int i = 0; i < 500 && !release; ++i) std::this_thread::sleep_for(10ms);
  };
  Commands c(window, caption, menu, watcher, Services(fresh), web.addresses.forumPage);
  watcher.Start();
  c.Restart();
  // The window answers while the new instance is awaited; asking again starts nothing more.
  bool answered = false;
  // A zero-delay timer that fires proves the event loop runs while the new instance is still
  // awaited.
  QTimer::singleShot(0, [&] { answered = true; });
  ASSERT_TRUE(RunEventsUntil([&] { return answered; }));
  // A second Restart while Busy starts nothing: started stays at one entry and no exit happens
  // before release.
  c.Restart();
  EXPECT_TRUE(c.Busy());
  EXPECT_TRUE(fresh.exits.empty());
  release = true;
  ASSERT_TRUE(RunEventsUntil([&] { return !c.Busy(); }));
  // onGuiThread being false shows that the start, and so the wait inside it, ran off the GUI
  // thread.
  EXPECT_FALSE(onGuiThread);
  EXPECT_EQ(fresh.started.size(), 1u);
  EXPECT_EQ(fresh.exits, std::vector<int>{0});
}

}  // namespace
}  // namespace tellavox
