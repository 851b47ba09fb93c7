// What the X11 clipboard tests stand on: a private Xvfb display for the test process, child
// programs (xclip, the misbehaving owner) that are always ended, and a bounded wait that keeps
// the Qt event loop turning and measures how long the GUI thread was ever held.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace tellavox::testing {

/// Starts Xvfb on a free display and points DISPLAY at it; false when it did not come up
/// within 10 s. The server is ended at exit.
bool StartPrivateXvfb();

/// A child process with its standard input fed from a string (then closed) and its standard
/// output readable; ended (SIGTERM, then reaped) when the object goes.
class Child {
 public:
  /// `environment`: NAME=VALUE entries added to the test's own.
  Child(const std::vector<std::string>& argv, const std::string& input,
        const std::vector<std::string>& environment = {});
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  /// Waits up to `ms` for a line on its output equal to `line`, turning the event loop.
  bool WaitForLine(const std::string& line, int ms);
  /// Waits up to `ms` for it to end, turning the event loop; its whole output so far.
  std::string WaitForOutput(int ms);
  bool Running();
  /// Waits up to `ms` for it to end by itself; its exit code, -1 when it still runs or a
  /// signal ended it.
  int WaitForExit(int ms);
  /// Its output so far.
  std::string Output();
  /// Sends it `signal` (SIGCONT to one that stopped itself).
  void Signal(int signal);

 private:
  void ReadAvailable();
  pid_t pid_ = -1;
  int out_ = -1;
  std::string output_;
  bool ended_ = false;
  int exitCode_ = -1;
};

/// Turns the Qt event loop until `done` or `ms` have passed; whether `done` came true.
/// `longestStall`, when given, gets the longest time one turn of the loop took.
bool PumpUntil(const std::function<bool()>& done, int ms,
               std::chrono::milliseconds* longestStall = nullptr);

/// Whether some client owns the CLIPBOARD selection, waiting up to `ms` for one.
bool WaitForClipboardOwner(int ms);

}  // namespace tellavox::testing
