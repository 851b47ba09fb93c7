// A wait that keeps the window working: used before each lookup and before the update fetch.
#pragma once

#include <cstdint>

#include "platform/events.h"

namespace tellavox {

/// Waits `milliseconds` by the tick count while running the window's events; a request to
/// quit is left for the main loop. Sleeps between events instead of spinning.
void DispatchingPause(Events& events, int32_t milliseconds);

}  // namespace tellavox
