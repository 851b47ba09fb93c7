// What the window manager is told about the main window's frame and asked about it: the size
// the window keeps, resizing it without moving it, whether a manager runs, and whether
// anything will keep the window above others. One implementation per display system
// (platform/linux/x11/, platform/linux/wayland/); WindowFrameFor
// (platform/linux/window_frame_for.h) picks the one the window is shown on.
#pragma once

#include <functional>

namespace tellavox {

/// A window's size in device-independent pixels, frame excluded.
struct WindowSize {
  int width = 0;
  int height = 0;
};

class WindowFrame {
 public:
  virtual ~WindowFrame() = default;

  /// The size the window keeps while it is not maximized (frame excluded).
  virtual void SetNormalSize(WindowSize size) = 0;
  /// Resizes the shown window without moving it. False when this frame cannot; then
  /// resizing is Qt's.
  virtual bool Resize(WindowSize size) = 0;
  /// Whether a window manager runs on the window's display: it then sizes a maximized
  /// window itself.
  virtual bool WindowManagerRuns() const = 0;
  /// Called once, when the window is shown, if nothing will keep it above other windows.
  virtual void OnCannotKeepAbove(std::function<void()> said) = 0;
};

}  // namespace tellavox
