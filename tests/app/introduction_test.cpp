#include "app/introduction.h"

#include <gtest/gtest.h>

#include "app/clipboard_watcher.h"
#include "platform/codepage.h"
#include "platform/fake/fake_shell.h"

namespace tellavox {
namespace {

TEST(AnswerNumberTest, MapsEveryAnswer) {
  const std::pair<int, int> rows[] = {{kIdOk, 0},     {kIdCancel, 1}, {kIdAbort, 2}, {kIdRetry, 3},
                                      {kIdIgnore, 4}, {kIdYes, 5},    {kIdNo, 6},    {0, 0},
                                      {42, 0},        {-1, 0}};
  for (auto [answer, number] : rows) EXPECT_EQ(AnswerNumber(answer), number) << answer;
}

class IntroductionTest : public testing::Test {
 protected:
  MainWindow window;
  FakeDialogs dialogs;
};

TEST_F(IntroductionTest, ShowsTheTextOkOnlyTaskModalWithoutOwner) {
  ShowIntroduction(window, dialogs);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  const FakeDialogs::Box& box = dialogs.shown[0];
  EXPECT_EQ(box.owner, 0u);
  EXPECT_EQ(box.title, "introduction");
  EXPECT_EQ(box.style, kMbOk | kMbTaskModal);
  EXPECT_EQ(box.text, IntroductionText());
  // Code page 936 bytes with CR LF line breaks, the original's typo included.
  EXPECT_EQ(Cp936ToUtf8(box.text),
            "1、鼠标选中要获取音标的单词。\r\n"
            "2、Crtl + C 【软件上面将会显示你要查看的英语，如果没有，多复制几下】\r\n"
            "3、直接把音标复制进你的文件（word）中就可以了。\r\n\r\n"
            "PS:必须联网！！\r\nPS:必须联网！！\r\nPS:必须联网！！");
  EXPECT_EQ(TextLeft(box.text, 4), "1\xA1\xA2\xCA");
  EXPECT_EQ(TextRight(box.text, 4), "\xA3\xA1\xA3\xA1");
}

TEST_F(IntroductionTest, WindowLeavesTheTopmostBandWhileTheBoxIsOpen) {
  for (int answer : {kIdOk, 0, kIdCancel, kIdNo}) {
    SCOPED_TRACE(answer);
    window.SetAlwaysOnTop(true);
    dialogs.answer = answer;
    bool onTopWhileOpen = true;
    dialogs.whileOpen = [&] { onTopWhileOpen = window.IsAlwaysOnTop(); };
    ShowIntroduction(window, dialogs);
    EXPECT_FALSE(onTopWhileOpen);
    EXPECT_EQ(window.IsAlwaysOnTop(), AnswerNumber(answer) == 0);
  }
}

TEST_F(IntroductionTest, CopiesAreLookedUpBehindTheOpenBox) {
  FakeClipboard clipboard;
  FakeEvents events;
  int lookups = 0;
  ClipboardWatcher watcher(window, clipboard, events, [&] { ++lookups; });
  watcher.Join();
  dialogs.whileOpen = [&] { clipboard.Copy("behind"); };
  ShowIntroduction(window, dialogs);
  EXPECT_EQ(window.标签1().Caption(), "behind");
  EXPECT_EQ(lookups, 1);
}

}  // namespace
}  // namespace tellavox
