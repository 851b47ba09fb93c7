#include "app/dispatching_pause.h"

namespace tellavox {

void DispatchingPause(Events& events, int32_t milliseconds) {
  if (milliseconds <= 0) return;
  uint32_t deadline = events.TickCount() + static_cast<uint32_t>(milliseconds);
  while (true) {
    events.DispatchPending();
    events.DispatchPending();
    if (events.TickCount() > deadline) return;
    events.DispatchPending();
    events.DispatchPending();
    events.WaitForEventOrDeadline(deadline);
  }
}

}  // namespace tellavox
