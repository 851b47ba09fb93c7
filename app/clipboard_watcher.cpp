#include "app/clipboard_watcher.h"

namespace tellavox {

ClipboardWatcher::ClipboardWatcher(MainWindow& window, Clipboard& clipboard, Events& events,
                                   std::function<void()> lookUp)
    : window_(window), clipboard_(clipboard), events_(events), lookUp_(std::move(lookUp)) {}

void ClipboardWatcher::Join() {
  WindowId handle = window_.Handle();
  nextViewer_ =
      clipboard_.JoinViewers(handle, [this](uint32_t message, uintptr_t wParam, intptr_t lParam) {
        window_.Deliver(message, wParam, lParam);
      });
  joined_ = true;
  previousWindowProc_ = window_.ReplaceWindowProc(
      [this](WindowId w, uint32_t message, uintptr_t wParam, intptr_t lParam) {
        return ClipboardWindowProc(w, message, wParam, lParam);
      });
}

bool ClipboardWatcher::OnMainWindowClosing() {
  if (joined_) {
    clipboard_.LeaveViewers(window_.Handle(), nextViewer_);
    joined_ = false;
  }
  return true;
}

intptr_t ClipboardWatcher::ClipboardWindowProc(WindowId window, uint32_t message, uintptr_t wParam,
                                               intptr_t lParam) {
  if (message == kMsgDrawClipboard) {
    // Passed on first, so the viewers after us are not kept waiting by the lookup.
    if (nextViewer_ != 0) clipboard_.SendNotice(nextViewer_, message, wParam, lParam);
    OnClipboardChanged();
  } else if (message == kMsgChangeCbChain) {
    if (static_cast<WindowId>(wParam) == nextViewer_) {
      nextViewer_ = static_cast<WindowId>(lParam);
    } else if (nextViewer_ != 0) {
      clipboard_.SendNotice(nextViewer_, message, wParam, lParam);
    }
  }
  return previousWindowProc_ ? previousWindowProc_(window, message, wParam, lParam) : 0;
}

void ClipboardWatcher::OnClipboardChanged() {
  window_.标签1().SetCaption(ReadClipboardText());
  window_.代码编辑框1().Clear();
  window_.代码编辑框2().Clear();
  ++changes_;
  lastChangeTick_ = events_.TickCount();
  // A change during the pause of another handling does not nest a second pause and lookup:
  // the waiting handling starts its half second again and looks up the newest text once.
  if (handling_) return;
  handling_ = true;
  uint64_t seen;
  do {
    seen = changes_;
    int32_t waited = static_cast<int32_t>(events_.TickCount() - lastChangeTick_);
    DispatchingPause(events_, kPauseMs - waited);
  } while (seen != changes_ && joined_);
  handling_ = false;
  // Closed meanwhile: the window is on its way out and takes no more results.
  if (joined_) lookUp_();
}

}  // namespace tellavox
