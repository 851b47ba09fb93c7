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

void ShowIntroduction(MainWindow& window, Dialogs& dialogs) {
  window.SetAlwaysOnTop(false);
  dialogs.ShowMessage(IntroductionTitle(), IntroductionText());
  window.SetAlwaysOnTop(true);
}

}  // namespace tellavox
