// The running process: its own executable, starting a new instance of it, and ending it at
// once. An interface so tests can see a restart or an exit without the test process ending;
// the real one is platform/linux/posix_process.h.
#pragma once

#include <string>

namespace tellavox {

class Process {
 public:
  virtual ~Process() = default;

  /// The full path of the running executable.
  virtual std::string ExecutablePath() = 0;
  /// Starts the executable at `path` with no arguments as a new, independent process and
  /// waits until its window is on screen, at most `readyWaitMs`; false when it could not be
  /// started.
  virtual bool StartInstance(const std::string& path, int readyWaitMs) = 0;
  /// Ends the process with `code` at once: no window is closed and no handler runs. The
  /// real one does not return.
  virtual void Exit(int code) = 0;
};

}  // namespace tellavox
