// The event pump on Qt's event loop.
#pragma once

#include <QElapsedTimer>

#include "platform/events.h"

namespace tellavox {

class QtEvents : public Events {
 public:
  QtEvents();

  uint32_t TickCount() override;
  void DispatchPending() override;
  void WaitForEventOrDeadline(uint32_t deadline) override;

 private:
  QElapsedTimer clock_;
};

}  // namespace tellavox
