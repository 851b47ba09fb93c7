#include "platform/linux/qt_shell.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include "platform/codepage.h"

namespace tellavox {

WindowId QtDesktopShell::FindTopLevelWindow(const Text& /*windowName*/) {
  // X11 has no portable lookup of another client's window by title, and the one caller
  // only wants an owner for messages the shell never shows here: no window.
  return 0;
}

bool QtDesktopShell::ShellExecute(WindowId /*owner*/, const Text& operation, const Text& file,
                                  const Text& parameters, const Text& directory,
                                  int /*showCommand*/) {
  // Only "open" without parameters has a desktop counterpart: the handler chosen by
  // xdg-open, which places and shows its own window.
  if (!TextEquals(operation, "open") || !parameters.IsEmpty() || !directory.IsEmpty() ||
      file.IsEmpty()) {
    return false;
  }
  QUrl url(QString::fromStdString(Cp936ToUtf8(file)), QUrl::TolerantMode);
  return url.isValid() && QDesktopServices::openUrl(url);
}

}  // namespace tellavox
