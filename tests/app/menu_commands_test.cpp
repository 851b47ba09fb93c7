#include "app/menu_commands.h"

#include <gtest/gtest.h>

#include "app/settings.h"
#include "tests/app/shell_fixture.h"

namespace tellavox {
namespace {

using MenuCommandsTest = ShellFixture;

TEST_F(MenuCommandsTest, ForumItemOpensTheForumPageAndLeavesTheWindowAlone) {
  clipboard.nextViewer = 77;
  shell.OnMainWindowCreated();
  window.标签1().SetCaption("word");
  const int height = window.height();
  ChooseMenuItem(QStringLiteral("通过论坛联系我(Quorvale)"));
  EXPECT_EQ(desktopShell.lookedUp, std::vector<Text>{"Microsoft Internet Explorer"});
  EXPECT_EQ(desktopShell.executed, (std::vector<FakeDesktopShell::Execution>{
                                       {0, "open", ForumPageUrl(), "", "", kSwShowNormal}}));
  EXPECT_EQ(window.标签1().Caption(), "word");
  EXPECT_EQ(window.height(), height);
  EXPECT_TRUE(clipboard.left.empty()) << "still watching the clipboard";
  EXPECT_TRUE(process.exits.empty());
}

TEST_F(MenuCommandsTest, ForumPageResultIsNotLookedAt) {
  // A browser window found is the owner; a failed open changes nothing.
  desktopShell.foundWindow = 0x5a;
  desktopShell.executeSucceeds = false;
  OpenForumPage(desktopShell, "http://forum.test/t/1");
  ASSERT_EQ(desktopShell.executed.size(), 1u);
  EXPECT_EQ(desktopShell.executed[0].owner, 0x5au);
  EXPECT_EQ(desktopShell.executed[0].file, "http://forum.test/t/1");
  EXPECT_TRUE(process.exits.empty());
}

TEST_F(MenuCommandsTest, RestartStartsItselfLeavesTheChainThenEndsWithZero) {
  clipboard.nextViewer = 77;
  shell.OnMainWindowCreated();
  ChooseMenuItem(QStringLiteral("重启软件"));
  EXPECT_EQ(process.started, std::vector<std::string>{"/opt/tellavox/tellavox"});
  EXPECT_EQ(process.readyWaits, std::vector<int>{1000});
  EXPECT_EQ(clipboard.left, (std::vector<std::pair<WindowId, WindowId>>{{window.Handle(), 77}}));
  EXPECT_EQ(process.exits, std::vector<int>{0});
}

TEST_F(MenuCommandsTest, RestartEndsEvenWhenTheNewInstanceCannotStart) {
  shell.OnMainWindowCreated();
  process.startSucceeds = false;
  ChooseMenuItem(QStringLiteral("重启软件"));
  EXPECT_EQ(process.started.size(), 1u);
  EXPECT_EQ(clipboard.left.size(), 1u);
  EXPECT_EQ(process.exits, std::vector<int>{0});
}

TEST(RestartProgramTest, StartsBeforeLeavingAndLeavesBeforeExiting) {
  MainWindow window;
  FakeClipboard clipboard;
  FakeEvents events;
  ClipboardWatcher watcher(window, clipboard, events, [] {});
  watcher.Join();
  struct OrderedProcess : FakeProcess {
    bool StartInstance(const std::string& p, int readyWaitMs) override {
      log->push_back("start " + p + (clipboard->left.empty() ? " joined" : " left"));
      return FakeProcess::StartInstance(p, readyWaitMs);
    }
    std::vector<std::string>* log = nullptr;
    FakeClipboard* clipboard = nullptr;
  } process;
  std::vector<std::string> log;
  process.log = &log;
  process.clipboard = &clipboard;
  RestartProgram(process, watcher, [&](int code) {
    log.push_back("exit " + std::to_string(code) +
                  (clipboard.left.size() == 1 ? " left" : " still joined"));
  });
  EXPECT_EQ(log, (std::vector<std::string>{"start /opt/tellavox/tellavox joined", "exit 0 left"}));
  // Closing the window afterwards (should the exit ever return) does not leave twice.
  watcher.OnMainWindowClosing();
  EXPECT_EQ(clipboard.left.size(), 1u);
}

}  // namespace
}  // namespace tellavox
