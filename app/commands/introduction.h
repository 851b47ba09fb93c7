// The introduction: how to use the program, shown from the menu and when it cannot run
// offline.
#pragma once

#include "app/window/main_window.h"
#include "platform/dialogs.h"

namespace tellavox {

/// The introduction's text and title, in code page 936.
const Text& IntroductionText();
const Text& IntroductionTitle();

/// Shows the introduction with the window out of the always-on-top band meanwhile, so the
/// message is not hidden behind it; back on top once it is dismissed.
void ShowIntroduction(MainWindow& window, Dialogs& dialogs);

}  // namespace tellavox
