#include "app/commands/introduction.h"

#include "app/texts.h"
#include "platform/codepage.h"

namespace tellavox {

const Text& IntroductionText() {
  static const Text text = Utf8ToCp936(texts::kIntroduction);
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
