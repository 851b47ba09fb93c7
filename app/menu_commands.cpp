#include "app/menu_commands.h"

namespace tellavox {

void OpenForumPage(DesktopShell& shell, const Text& forumPageUrl) {
  // An open browser window of that name would own what the shell shows; there is normally
  // none, and then nothing owns it.
  WindowId owner = shell.FindTopLevelWindow("Microsoft Internet Explorer");
  shell.ShellExecute(owner, "open", forumPageUrl, Text(), Text(), kSwShowNormal);
}

void RestartProgram(Process& process, ClipboardWatcher& watcher,
                    const std::function<void(int)>& exitProgram) {
  // A detached start returns once the new process runs its executable. There is no
  // "ready for input" to wait for on X11, so the old instance goes at once; the new one
  // makes its own connectivity check and joins the clipboard after it.
  process.StartInstance(process.ExecutablePath());
  watcher.OnMainWindowClosing();
  exitProgram(0);
}

}  // namespace tellavox
