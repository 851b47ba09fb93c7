// Temporary home of the old viewer-chain clipboard interface while the watcher moves to
// platform/clipboard.h; it goes when nothing includes it any more.
// The clipboard as the watcher uses it: a chain of viewers that are told of every change,
// and the clipboard's text. An interface so that tests can drive the chain with a fake; the
// real one is on Qt (platform/linux/qt_clipboard.h).
#pragma once

#include <cstdint>
#include <functional>

#include "text/text.h"

namespace tellavox {

/// A window as the chain knows it; 0 is none.
using WindowId = uintptr_t;

/// Chain notices, with the values the watcher's window procedure dispatches on.
inline constexpr uint32_t kMsgDrawClipboard = 0x0308;  // the clipboard changed
inline constexpr uint32_t kMsgChangeCbChain = 0x030D;  // wParam leaves; lParam follows it

/// Where a viewer's notices are delivered: its current window procedure.
using NoticeSink = std::function<void(uint32_t message, uintptr_t wParam, intptr_t lParam)>;

class Clipboard {
 public:
  virtual ~Clipboard() = default;

  /// Joins the chain of viewers as `self`, whose notices go to `sink`; returns the viewer
  /// that follows it in the chain (0 when there is none).
  virtual WindowId JoinViewers(WindowId self, NoticeSink sink) = 0;
  /// Leaves the chain: `self` is removed and `next` takes its place.
  virtual void LeaveViewers(WindowId self, WindowId next) = 0;
  /// Passes a chain notice on to `viewer`.
  virtual void SendNotice(WindowId viewer, uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
  /// The clipboard's text in code page 936; empty when it holds none.
  virtual Text ReadText() = 0;
};

}  // namespace tellavox
