// What makes the program react to a copy: the window joins the clipboard's chain of viewers
// and its window procedure is put behind ClipboardWindowProc, which shows each copied text
// in 标签1, empties both panes, waits half a second with the window working, and looks the
// text up.
#pragma once

#include <cstdint>
#include <functional>

#include "app/dispatching_pause.h"
#include "app/main_window.h"
#include "platform/viewer_chain.h"
#include "platform/events.h"

namespace tellavox {

class ClipboardWatcher {
 public:
  static constexpr int32_t kPauseMs = 500;

  /// `lookUp` reads 标签1 and fills the panes.
  ClipboardWatcher(MainWindow& window, Clipboard& clipboard, Events& events,
                   std::function<void()> lookUp);

  /// Joins the chain of viewers, then puts ClipboardWindowProc in front of the window's
  /// procedure, so the notice a joining viewer may get reaches the old procedure.
  void Join();
  /// Leaves the chain; the window may close (true).
  bool OnMainWindowClosing();

  intptr_t ClipboardWindowProc(WindowId window, uint32_t message, uintptr_t wParam,
                               intptr_t lParam);

  WindowId NextClipboardViewer() const { return nextViewer_; }

 private:
  void OnClipboardChanged();
  /// The clipboard's text in code page 936.
  Text ReadClipboardText() { return clipboard_.ReadText(); }

  MainWindow& window_;
  Clipboard& clipboard_;
  Events& events_;
  std::function<void()> lookUp_;
  MainWindow::WindowProc previousWindowProc_;
  WindowId nextViewer_ = 0;
  bool joined_ = false;
  bool handling_ = false;  // a change handling is waiting out its pause
  uint64_t changes_ = 0;   // every change seen, to spot one that supersedes the pending
  uint32_t lastChangeTick_ = 0;
};

}  // namespace tellavox
