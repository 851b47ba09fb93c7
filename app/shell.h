// The application shell around the main window: what its created and can-be-closed events
// run, the clipboard watcher, and the menu commands. The platform services come in by
// reference, so tests hand in fakes.
#pragma once

#include "app/clipboard_watcher.h"
#include "app/main_window.h"
#include "platform/viewer_chain.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/http.h"
#include "platform/process.h"
#include "platform/shell.h"

namespace tellavox {

struct PlatformServices {
  Http& http;
  Clipboard& clipboard;
  Events& events;
  Dialogs& dialogs;
  Process& process;
  DesktopShell& desktopShell;
};

class Shell {
 public:
  /// Binds the window's close path and menu items.
  Shell(MainWindow& window, PlatformServices services);

  /// Shows the window; offline, shows the introduction and ends the process with 0;
  /// otherwise joins the clipboard watcher.
  void OnMainWindowCreated();
  /// Leaves the clipboard chain; the window may close.
  bool OnMainWindowClosing();

  void ShowIntroduction();
  void ExitProgram(int code) { services_.process.Exit(code); }

 private:
  MainWindow& window_;
  PlatformServices services_;
  ClipboardWatcher watcher_;
};

}  // namespace tellavox
