// The clipboard on Qt. X11 has no chain of viewers: every client is told of a change
// itself, so joining finds no next viewer and notices are never passed on.
#pragma once

#include <QMetaObject>

#include "platform/viewer_chain.h"

namespace tellavox {

class QtClipboard : public Clipboard {
 public:
  QtClipboard() = default;
  ~QtClipboard() override;

  WindowId JoinViewers(WindowId self, NoticeSink sink) override;
  void LeaveViewers(WindowId self, WindowId next) override;
  void SendNotice(WindowId viewer, uint32_t message, uintptr_t wParam, intptr_t lParam) override;
  Text ReadText() override;

 private:
  QMetaObject::Connection changed_;
};

}  // namespace tellavox
