// How the desktop knows the program's window: the desktop entry it belongs to and its icon,
// so that task bars, window switchers and docks show TELLAVOX's own.
#pragma once

namespace tellavox {

/// Sets the application's name (the window class the desktop entry's StartupWMClass
/// names), its desktop file name and its window icon. Call once the application object
/// exists and before the window is shown.
void SetDesktopIdentity();

}  // namespace tellavox
