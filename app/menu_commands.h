// The two commands of the "软件出问题了?" menu: the author's forum page in the default
// browser, and replacing the running instance with a fresh one.
#pragma once

#include <functional>

#include "app/clipboard_watcher.h"
#include "platform/process.h"
#include "platform/shell.h"
#include "text/text.h"

namespace tellavox {

/// Opens forumPageUrl with the desktop's default browser. Whether the browser came up is
/// not looked at, and the window is left as it is.
void OpenForumPage(DesktopShell& shell, const Text& forumPageUrl);

/// Starts the program's own executable again with no arguments, leaves the clipboard chain
/// and runs exitProgram(0), which does not return in the program. A failed start is not
/// reported: the running instance ends all the same.
void RestartProgram(Process& process, ClipboardWatcher& watcher,
                    const std::function<void(int)>& exitProgram);

}  // namespace tellavox
