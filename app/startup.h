// Process start-up and the message loop.
#pragma once

namespace tellavox {

/// Creates the window, runs its created event and the message loop; 0 when the window was
/// closed, 255 when no window could be created (no display).
int RunTellavox(const char* programPath);

}  // namespace tellavox
