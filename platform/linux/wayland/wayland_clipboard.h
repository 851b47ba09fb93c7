// The clipboard through a Wayland compositor's data-control protocol (ext_data_control_v1,
// or the older zwlr_data_control_v1 of wlroots and KWin), on the program's own connection:
// it hears every change of the seat's selection whether or not a window of the program has
// the focus, which is what a Wayland client (and, on most compositors, an X11 client under
// XWayland) cannot. Each change's text is read from the source through a pipe, bounded in
// size and time, without blocking the GUI thread. The seat's primary selection is read the
// same way while asked to, where the compositor's protocol has it.
#pragma once

#include <memory>

#include "platform/clipboard.h"

namespace tellavox {

class WaylandConnection;

/// What a compositor tells of itself while the clipboard connects, data-control or not.
struct WaylandCompositor {
  bool answered = false;  // it listed its globals within the wait
  // It offers gtk_shell1: GNOME's, which passes each copy to XWayland as it happens, where
  // others without data-control (weston) pass it on only at the next focus change.
  bool gnome = false;
};

class WaylandClipboard : public Clipboard {
 public:
  /// Connects to the compositor that WAYLAND_DISPLAY names and sets up data-control on its
  /// first seat; null when WAYLAND_DISPLAY is unset, no compositor answers there within
  /// `timeoutMs`, or it offers no data-control. Needs the Qt application (its event loop
  /// reads the connection). `seen`, when given, is filled in whatever the result.
  static std::unique_ptr<WaylandClipboard> Connect(int timeoutMs = 2000,
                                                   WaylandCompositor* seen = nullptr);
  ~WaylandClipboard() override;

  /// A selection that holds no text is a change with empty text, and so is one whose text
  /// could not be read within 2 s; a cleared selection (its owner has gone) is no change.
  /// Changes are reported in the order they happened.
  void Watch(std::function<void(const ClipboardChange&)> changed) override;
  void StopWatching() override;
  void SetText(std::string_view utf8) override;
  /// Where the protocol in use has the primary selection (ext_data_control_v1, and version 2
  /// of zwlr_data_control_v1). A selection the program's own window made (through XWayland,
  /// while Qt owns the X selection) is reported own.
  bool OffersSelection() const override;
  void WatchSelection(bool on) override;

  /// The data-control global in use, e.g. "ext_data_control_manager_v1".
  const char* ProtocolName() const;

  class Session;  // the protocol's objects and the changes being read

 private:
  WaylandClipboard(std::unique_ptr<WaylandConnection> connection, std::unique_ptr<Session> session);

  std::unique_ptr<WaylandConnection> connection_;  // outlives the session's objects
  std::unique_ptr<Session> session_;
};

}  // namespace tellavox
