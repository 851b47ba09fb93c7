// The clipboard the program watches, for the desktop it runs on. Where the compositor offers
// data-control, that path alone reports changes, whatever Qt's backend is (on sway, Hyprland
// and KDE it is the only one that hears copies made while the window has no focus). Without
// it: the X11 path (an X11 session, or XWayland, which on GNOME hears every copy as it
// happens and elsewhere, on weston, only at the next focus change), or, for a native
// Wayland window, Qt's clipboard with the focus announcements filtered out, which cannot
// hear a copy made while the window has no focus.
#pragma once

#include <memory>
#include <string_view>

#include "platform/clipboard.h"

namespace tellavox {

// kX11Late: the X11 path through XWayland, which hears a native program's copy late.
enum class ClipboardPath { kDataControl, kX11, kX11Late, kFocusOnly };

/// `dataControl`: the compositor offers it; `qtPlatform`: Qt's backend ("xcb", "wayland");
/// `passesCopiesLate`: a Wayland compositor answered that is not GNOME's.
ClipboardPath ChooseClipboardPath(bool dataControl, std::string_view qtPlatform,
                                  bool passesCopiesLate = false);

struct DesktopClipboard {
  std::unique_ptr<Clipboard> clipboard;
  ClipboardPath path = ClipboardPath::kX11;
  /// False where a copy made while no window of the program has the focus goes unheard.
  bool HearsUnfocusedCopies() const { return path != ClipboardPath::kFocusOnly; }
  /// True where a copy made in another program may be heard only when the focus next changes.
  bool HearsCopiesLate() const { return path == ClipboardPath::kX11Late; }
};

/// The clipboard for this desktop; once the Qt application exists. The X11 path reads the
/// clipboard on a connection and thread of its own when Qt runs on xcb (so a hung owner
/// cannot freeze the window), else through Qt. On the focus-only and the late paths it says
/// so on standard error. From then on the C library hands a block of 256 KB or more back to the
/// system when it is freed, so a huge copy's buffers go once it is superseded.
DesktopClipboard MakeDesktopClipboard();

}  // namespace tellavox
