// The clipboard the program watches, for the desktop it runs on. Where the compositor offers
// data-control, that path alone reports changes, whatever Qt's backend is (on sway, Hyprland
// and KDE it is the only one that hears copies made while the window has no focus). Without
// it: the X11 path (an X11 session, or XWayland, which on GNOME hears every copy), or, for a
// native Wayland window, Qt's clipboard with the focus announcements filtered out; only the
// latter cannot hear a copy made while the window has no focus.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/clipboard.h"

namespace tellavox {

enum class ClipboardPath { kDataControl, kX11, kFocusOnly };

/// `dataControl`: the compositor offers it; `qtPlatform`: Qt's backend ("xcb", "wayland").
ClipboardPath ChooseClipboardPath(bool dataControl, std::string_view qtPlatform);

struct DesktopClipboard {
  std::unique_ptr<Clipboard> clipboard;
  ClipboardPath path = ClipboardPath::kX11;
  /// False where a copy made while no window of the program has the focus goes unheard.
  bool HearsUnfocusedCopies() const { return path != ClipboardPath::kFocusOnly; }
};

/// The clipboard for this desktop; once the Qt application exists. `x11Path` makes the X11
/// path's clipboard when that path is chosen. On the focus-only path it says so on standard
/// error.
DesktopClipboard MakeDesktopClipboard(const std::function<std::unique_ptr<Clipboard>()>& x11Path);

}  // namespace tellavox
