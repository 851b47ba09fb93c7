// Which of Qt's display backends the program asks for in a Wayland session. Its window runs
// as an X11 client through XWayland when an X display is there: the always-on-top hint, the
// centring and the embedding of the web view by window id need X11, and on GNOME the X11
// clipboard path is the one that hears copies made while the window has no focus.
#pragma once

namespace tellavox {

/// True when QT_QPA_PLATFORM should become "xcb": in a Wayland session (`waylandDisplay`
/// set) with an X display (`x11Display` set), unless the user chose a backend
/// (`qpaPlatform` set). Null and empty both count as unset.
bool ShouldPreferXWayland(const char* waylandDisplay, const char* x11Display,
                          const char* qpaPlatform);

/// Sets QT_QPA_PLATFORM=xcb from the environment as ShouldPreferXWayland says; true when it
/// did. Call before the Qt application object exists.
bool PreferXWaylandInWaylandSession();

}  // namespace tellavox
