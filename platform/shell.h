// The desktop shell: finding a top-level window by its title and performing an operation on
// a file or an address with the desktop's own handler ("open" an address: the default
// browser). An interface so tests can see what was opened without starting a browser.
#pragma once

#include <cstdint>

#include "platform/viewer_chain.h"
#include "text/text.h"

namespace tellavox {

/// Show command for ShellExecute: a normal window.
inline constexpr int kSwShowNormal = 1;

class DesktopShell {
 public:
  virtual ~DesktopShell() = default;

  /// The top-level window whose title is exactly windowName; 0 when there is none.
  virtual WindowId FindTopLevelWindow(const Text& windowName) = 0;
  /// Performs operation on file (with parameters, in directory; empty: none) and hands the
  /// window it opens showCommand. owner parents any message the shell shows itself; 0: none.
  /// False when the shell could not hand the file to a handler.
  virtual bool ShellExecute(WindowId owner, const Text& operation, const Text& file,
                            const Text& parameters, const Text& directory, int showCommand) = 0;
};

}  // namespace tellavox
