// The desktop shell on Qt: addresses open through QDesktopServices, which runs the desktop's
// default browser (xdg-open).
#pragma once

#include "platform/shell.h"

namespace tellavox {

class QtDesktopShell : public DesktopShell {
 public:
  WindowId FindTopLevelWindow(const Text& windowName) override;
  bool ShellExecute(WindowId owner, const Text& operation, const Text& file,
                    const Text& parameters, const Text& directory, int showCommand) override;
};

}  // namespace tellavox
