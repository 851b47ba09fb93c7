// The program's command line: --help and --version print and end the program before any
// window or display is needed; --paused and --autostart say how the window starts; anything
// else is refused with the usage. No option changes which addresses the program uses.
#pragma once

#include <optional>

namespace tellavox {

/// How the window starts.
struct StartOptions {
  bool paused = false;     // --paused: no copy is looked up until the user resumes
  bool autostart = false;  // --autostart: started at login, the network may come up late
};

/// Reads argv. Gives the exit code when the program must end now: 0 after --help or
/// --version (printed to standard output), 2 after an unknown option or an argument (the
/// usage on standard error). Gives nothing when the window should open, as with no option,
/// and then fills options, when given.
std::optional<int> HandleCommandLine(int argc, char** argv, StartOptions* options = nullptr);

}  // namespace tellavox
