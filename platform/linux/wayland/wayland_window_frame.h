// The main window's frame as a native Wayland window. The size it keeps is its minimum and
// maximum size alike, which Qt hands the compositor as the toplevel's (xdg-shell): sway then
// floats it at that size instead of tiling it, and KWin holds it neither resizable nor
// maximizable. No Wayland shell lets a client stay above other windows, resize itself
// without moving or learn of a window manager, so this frame also says, once the window is
// shown, that nothing keeps it above others.
#pragma once

#include <QObject>

#include <functional>

#include "platform/window_frame.h"

class QWidget;

namespace tellavox {

class WaylandWindowFrame : public QObject, public WindowFrame {
 public:
  /// window: a top-level widget, which owns the frame.
  explicit WaylandWindowFrame(QWidget& window);

  void SetNormalSize(WindowSize size) override;
  bool Resize(WindowSize) override { return false; }
  bool WindowManagerRuns() const override { return false; }
  void OnCannotKeepAbove(std::function<void()> said) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget& window_;
  std::function<void()> cannotKeepAbove_;
  bool said_ = false;
};

}  // namespace tellavox
