// The composition root. Application owns the window, the clipboard watcher, the controller
// and the web view's host and wires them together over the platform services it is given;
// RunTellavox makes the real platform services and runs the program.
#pragma once

#include <QString>

#include "app/background_work.h"
#include "app/clipboard_watcher.h"
#include "app/controller.h"
#include "app/main_window.h"
#include "app/pronouncer.h"
#include "app/settings.h"
#include "app/web_view_host.h"
#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "platform/http.h"
#include "platform/phonemiser.h"
#include "platform/process.h"
#include "platform/sound.h"
#include "platform/url_opener.h"

namespace tellavox {

/// The services the program needs from the desktop and the network; they outlive it.
struct Platform {
  Http& http;
  Clipboard& clipboard;
  Dialogs& dialogs;
  Process& process;
  UrlOpener& urlOpener;
  Phonemiser& phonemiser;  // for transcriptions the dictionary has none of
  SoundOutput& sound;
};

class Application {
 public:
  /// webViewHelper: the web view's helper executable, started on the first address.
  Application(const Platform& platform, const Addresses& addresses, const QString& webViewHelper);

  /// Shows the window, then checks the connection on a worker, the window working meanwhile.
  /// Offline, the introduction shows and the process ends with 0; online, the clipboard is
  /// watched from then on. Closed before the check ends, the window does neither.
  void Start();
  /// Whether the connection check is still out.
  bool Checking() const { return startWork_.Busy(); }
  /// Once the event loop has ended: stops watching and drops every late result. A fetch
  /// still out would keep a worker running, so the process then ends at once with 0, after
  /// the web view's helper has been told to quit.
  void Finish();

  MainWindow& window() { return window_; }

 private:
  /// No more copies are watched and no result is applied.
  void StopWork();

  Platform platform_;
  const Addresses addresses_;
  MainWindow window_;
  WebViewHost webView_;
  ClipboardWatcher watcher_;
  Controller controller_;
  Pronouncer pronouncer_;
  BackgroundWork startWork_;  // the connection check
};

/// Creates the application object, the platform services and the window, and runs the event
/// loop until the window closes: 0; 255 when no window could be created (no display).
int RunTellavox(const char* programPath);

}  // namespace tellavox
