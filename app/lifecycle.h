// What the main window's created and can-be-closed events run.
#pragma once

#include "app/main_window.h"

namespace tellavox {

/// Runs once the window and its controls exist, before the message loop: shows the window.
void OnMainWindowCreated(MainWindow& window);

/// The can-be-closed answer for the close path and session end: the window may close.
bool OnMainWindowClosing(MainWindow& window);

}  // namespace tellavox
