// The composition root. Application owns the window, the owners of its note and caption,
// the current copy, the clipboard watcher, the word lookup, the update check, the small
// commands, the pronouncer and the web view's host, and wires them together over the
// platform services it is given; RunTellavox makes the real platform services and runs the
// program.
#pragma once

#include <QString>
#include <QTimer>

#include <memory>

#include "app/background_work.h"
#include "app/built_in_addresses.h"
#include "app/command_line.h"
#include "app/commands/commands.h"
#include "app/copy/clipboard_watcher.h"
#include "app/copy/current_copy.h"
#include "app/copy/pronouncer.h"
#include "app/copy/word_lookup.h"
#include "app/platform_services.h"
#include "app/settings.h"
#include "app/update/update_check.h"
#include "app/window/main_window.h"
#include "app/window/transcription_menu.h"
#include "app/window/transcription_note.h"
#include "app/window/tray_icon.h"
#include "app/window/word_caption.h"
#include "app/wordlist/qt_table_clipboard.h"
#include "app/wordlist/word_list_window.h"
#include "lookup/pronouncing_dictionary.h"
#include "webview/web_view_host.h"

namespace tellavox {

/// The durations the program waits for; tests shorten them.
struct Durations {
  int pauseMs = ClipboardWatcher::kPauseMs;      // from the newest copy to its lookup
  int voiceWaitMs = Pronouncer::kVoiceWaitMs;    // for the dictionary's recording
  int noteMs = TranscriptionNote::kTransientMs;  // a sound's or an emptied clipboard's note
  int updateStepMs = UpdateCheck::kStepMs;       // from the checking caption to the fetch
  // Started at login, an unanswered connection check is asked again: first after
  // retryFirstMs, each wait twice the one before, until retryTotalMs have been waited.
  int retryFirstMs = 2000;
  int retryTotalMs = 120000;
};

class Application {
 public:
  /// usDictionary: the US pronouncing dictionary the proposals ask. webViewHelper: the web
  /// view's helper executable, started on the first address. settingsFile: where the user's
  /// settings are kept (Settings::DefaultPath()); empty: they last for the run.
  Application(const Platform& platform, const Addresses& addresses,
              const PronouncingDictionary& usDictionary, const QString& webViewHelper,
              const Durations& durations = Durations(), const QString& settingsFile = QString());

  /// Shows the window, then checks the connection on a worker, the window working meanwhile.
  /// Offline, the introduction shows and the process ends with 0; online, the clipboard is
  /// watched from then on. Closed before the check ends, the window does neither. Started at
  /// login (options.autostart), offline is the verdict only once the retries are used up;
  /// options.paused starts paused. Where the desktop has a tray, the tray icon comes once the
  /// window shows.
  void Start(const StartOptions& options = {});
  /// Whether the connection check is still out, or waiting to be asked again.
  bool Checking() const { return startWork_.Busy() || retry_.isActive(); }
  /// Paused, no change of the clipboard is looked up, shown or spoken; a copy still in its
  /// pause came before and is looked up. The word label, the menu entries, the tray and a
  /// screen reader say which.
  void SetPaused(bool paused);
  bool Paused() const { return lookup_.Paused(); }
  /// The tray icon; none where the desktop has no tray.
  TrayIcon* tray() { return tray_.get(); }
  /// Once the event loop has ended: stops watching and drops every late result. A fetch
  /// still out would keep a worker running, so the process then ends at once with 0, after
  /// the web view's helper has been told to quit.
  void Finish();

  MainWindow& window() { return window_; }
  /// Says something about this desktop in the word label (see WordCaption::AddNotice).
  void ShowNotice(const QString& notice) { caption_.AddNotice(notice); }

 private:
  /// No more copies are watched and no result is applied.
  void StopWork();
  /// Asks whether the machine is online; retry: at login, asks again while retries are left.
  void CheckConnection(bool retry);
  void MakeTrayIfAvailable();
  /// The word list's window, made on first use: nothing of it is paid for at start-up.
  WordListWindow& WordList();

  Platform platform_;
  const Addresses addresses_;
  Settings settings_;
  MainWindow window_;
  TranscriptionNote note_;
  WordCaption caption_;
  TranscriptionMenu menu_;
  CurrentCopy copy_;
  WebViewHost webView_;
  ClipboardWatcher watcher_;
  WordLookup lookup_;
  UpdateCheck update_;
  Commands commands_;
  Pronouncer pronouncer_;
  BackgroundWork startWork_;  // the connection check
  const Durations durations_;
  QTimer retry_;          // until the connection check is asked again
  int retriedForMs_ = 0;  // waited so far between checks
  int nextRetryMs_ = 0;
  std::unique_ptr<TrayIcon> tray_;
  bool stopped_ = false;  // the window closed, or the program is ending
  std::unique_ptr<QtTableClipboard> tableClipboard_;
  std::unique_ptr<WordListWindow> wordList_;
};

/// Creates the application object, the platform services and the window, and runs the event
/// loop until the window closes: 0; 255 when no window could be created (no display).
int RunTellavox(const char* programPath, const StartOptions& options = {});

}  // namespace tellavox
