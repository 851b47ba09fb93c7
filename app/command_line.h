// The program's command line: --help and --version print and end the program before any
// window or display is needed; anything else is refused with the usage. No option changes
// what the running program does or which addresses it uses.
#pragma once

#include <optional>

namespace tellavox {

/// Reads argv. Gives the exit code when the program must end now: 0 after --help or
/// --version (printed to standard output), 2 after an unknown option or an argument (the
/// usage on standard error). Gives nothing when the window should open, as with no option.
std::optional<int> HandleCommandLine(int argc, char** argv);

}  // namespace tellavox
