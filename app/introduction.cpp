#include "app/introduction.h"

#include "platform/codepage.h"

namespace tellavox {

const Text& IntroductionText() {
  static const Text text = Utf8ToCp936(
      "1、鼠标选中要获取音标的单词。\r\n"
      "2、Crtl + C 【软件上面将会显示你要查看的英语，如果没有，多复制几下】\r\n"
      "3、直接把音标复制进你的文件（word）中就可以了。\r\n"
      "\r\n"
      "PS:必须联网！！\r\n"
      "PS:必须联网！！\r\n"
      "PS:必须联网！！");
  return text;
}

const Text& IntroductionTitle() {
  static const Text title = "introduction";
  return title;
}

int AnswerNumber(int answer) {
  switch (answer) {
    case kIdCancel:
      return 1;
    case kIdAbort:
      return 2;
    case kIdRetry:
      return 3;
    case kIdIgnore:
      return 4;
    case kIdYes:
      return 5;
    case kIdNo:
      return 6;
    default:
      return 0;  // OK, and a box that never appeared
  }
}

void ShowIntroduction(MainWindow& window, Dialogs& dialogs) {
  window.SetAlwaysOnTop(false);
  int answer = dialogs.MessageBox(0, IntroductionText(), IntroductionTitle(), kMbOk | kMbTaskModal);
  if (AnswerNumber(answer) == 0) window.SetAlwaysOnTop(true);
}

}  // namespace tellavox
