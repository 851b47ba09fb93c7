// The introduction box, and the start that refuses to run offline.
#pragma once

#include "app/main_window.h"
#include "platform/dialogs.h"

namespace tellavox {

/// The introduction's text and title, in code page 936.
const Text& IntroductionText();
const Text& IntroductionTitle();

/// The number a message box answer stands for: OK 0, Cancel 1, Abort 2, Retry 3, Ignore 4,
/// Yes 5, No 6; anything else (0: the box never appeared) 0.
int AnswerNumber(int answer);

/// Shows the introduction (OK only, task-modal, no icon) with the window out of the topmost
/// band meanwhile; the window goes back on top when the answer's number is 0.
void ShowIntroduction(MainWindow& window, Dialogs& dialogs);

}  // namespace tellavox
