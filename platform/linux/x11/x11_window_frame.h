// What the window manager is told about the main window's frame: the window may be moved,
// minimized, maximized and closed, but not resized by dragging its edge. Said in the Motif
// hints' function and decoration bits, which window managers read, instead of a minimum size
// equal to the maximum (which takes the maximize action away as well). Where the manager
// still lets the window be resized (mutter, KWin), and under the X11 window manager of
// wlroots compositors (sway and others), which tile every ordinary window and float one
// whose minimum size equals its maximum, the size is fixed that way. Where a manager
// honours neither, the window returns to its size after any resize that is not a maximize.
// It also finds out whether the window manager can keep the window above others.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QSize>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/window_frame.h"

class QTimer;
class QWidget;

namespace tellavox {

class X11WindowFrame : public QObject, public QAbstractNativeEventFilter, public WindowFrame {
 public:
  /// window: a top-level widget. Off X11 nothing is said and nothing is watched.
  explicit X11WindowFrame(QWidget& window);
  ~X11WindowFrame() override;

  /// The size the window keeps while it is not maximized (frame excluded).
  void SetNormalSize(WindowSize size) override;

  /// Resizes the shown window without moving it: the position stays the window manager's
  /// (Qt would send its own idea of it along, which is stale right after a restore). False
  /// when the window is not shown on X11; then resizing is Qt's.
  bool Resize(WindowSize size) override;

  /// Whether a window manager runs on the window's display (false off X11): it then sizes a
  /// maximized window itself.
  bool WindowManagerRuns() const override;

  /// Called once, when the window is shown, if nothing will keep it above other windows:
  /// the running window manager does not support that state.
  void OnCannotKeepAbove(std::function<void()> said) override;

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  uint32_t Functions() const;  // the Motif function bits in force
  /// The window's X11 id; 0 (no window) before Qt has made its native window.
  uint32_t NativeWindow() const;
  void Apply();
  void CheckAllowedActions();
  void UseSizeSteps();
  void CheckKeepsAbove();
  /// The running window manager's own window (named on the root, naming itself back);
  /// none when no manager runs.
  uint32_t WindowManagerWindow() const;
  /// The running window manager's own name (_NET_WM_NAME), empty when none runs.
  std::string WindowManagerName() const;
  bool FixesSizeToFloat() const;
  /// Maximized, in one direction or both, or full screen, as the window manager says.
  bool MaximizedOrFullScreen() const;
  void ReturnToNormalSize();

  QWidget& window_;
  struct Connection;
  Connection* x_ = nullptr;  // null off X11
  // Some window managers (openbox) offer maximize only to windows they may resize; there
  // resizing stays allowed and the size moves in steps larger than any screen instead.
  bool resizeForMaximize_ = false;
  // Others ignore the Motif hints' resize bit but honour a minimum size equal to the maximum.
  bool sizeByHints_ = false;
  QTimer* returnToSize_ = nullptr;
  int unansweredReturns_ = 0;  // returns asked for since the window last had its size
  QSize normalSize_;
  std::function<void()> cannotKeepAbove_;
  bool keepAboveChecked_ = false;
};

}  // namespace tellavox
