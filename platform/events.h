// The user-interface thread's event pump, as a pause that keeps the window working needs
// it. An interface so tests can script the clock; the real one is on Qt's event loop.
#pragma once

#include <cstdint>

namespace tellavox {

class Events {
 public:
  virtual ~Events() = default;

  /// Milliseconds since some fixed moment, in 32 bits: it wraps after about 49.7 days.
  virtual uint32_t TickCount() = 0;
  /// Runs every pending event through the normal pump. A request to quit is left for the
  /// main loop, which ends once the running handlers return.
  virtual void DispatchPending() = 0;
  /// Sleeps until the next event arrives (and runs it) or the tick count reaches
  /// `deadline`, whichever comes first; returns at once when the deadline has passed.
  virtual void WaitForEventOrDeadline(uint32_t deadline) = 0;
};

}  // namespace tellavox
