#include "app/menu_commands.h"

namespace tellavox {

namespace {
constexpr int kRestartReadyWaitMs = 1000;
}  // namespace

void OpenForumPage(DesktopShell& shell, const Text& forumPageUrl) {
  // An open browser window of that name would own what the shell shows; there is normally
  // none, and then nothing owns it.
  WindowId owner = shell.FindTopLevelWindow("Microsoft Internet Explorer");
  shell.ShellExecute(owner, "open", forumPageUrl, Text(), Text(), kSwShowNormal);
}

void RestartProgram(Process& process, ClipboardWatcher& watcher,
                    const std::function<void(int)>& exitProgram) {
  // Up to a second for the new instance to show its window; it makes its own
  // connectivity check and joins the clipboard after it.
  process.StartInstance(process.ExecutablePath(), kRestartReadyWaitMs);
  watcher.OnMainWindowClosing();
  exitProgram(0);
}

}  // namespace tellavox
