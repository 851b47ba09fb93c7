// What the program does when the watcher hands on a copied word or the user picks a menu
// item: the word lookup and the update check, each of whose fetches runs on a worker thread
// with its result applied on the GUI thread, its state shown as a note in the transcription
// pane; each accent's transcription and, where the dictionary gave none, a marked proposal
// (app/phrase_lookup.h, app/transcription_menu.h); copying a pane's result with a
// double-click; the introduction; the forum page; the restart.
// The platform services come in by reference, so tests hand in fakes.
#pragma once

#include <cstdint>

#include "app/background_work.h"
#include "app/clipboard_watcher.h"
#include "app/main_window.h"
#include "app/phrase_lookup.h"
#include "app/settings.h"
#include "app/transcription_menu.h"
#include "app/web_view.h"
#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "platform/http.h"
#include "platform/phonemiser.h"
#include "platform/process.h"
#include "platform/url_opener.h"
#include "text/text.h"

namespace tellavox {

struct UpdateAnnouncement;
struct WordResults;

class Controller {
 public:
  /// The wait between the checking caption and the update page's fetch.
  static constexpr int kUpdateStepMs = 50;
  /// How long a restart waits for the new instance's window before this one ends.
  static constexpr int kRestartReadyWaitMs = 1000;

  Controller(MainWindow& window, ClipboardWatcher& watcher, WebView& webView,
             const Addresses& addresses, Http& http, Clipboard& clipboard, Dialogs& dialogs,
             Process& process, UrlOpener& urlOpener, Phonemiser& phonemiser);

  /// A newer copy was made: every lookup started before it is out of date.
  void Supersede();
  /// Looks word up on a worker, the transcription pane's note saying so meanwhile. Unless the
  /// lookup is out of date when its results arrive, "\r\n" + the transcription and "\r\n" +
  /// the meaning are inserted at the caret of their panes, even when a result is empty, and
  /// the note says whether the dictionary found nothing or did not answer (none: a result).
  /// Without a transcription, a copy of words gets a proposal in the note (PhraseLookup).
  void LookUp(const Text& word);
  /// The pane's text without the whitespace around it goes on the clipboard as the
  /// program's own, and a tip says so; an empty transcription pane copies its note's
  /// proposal instead, any other empty pane nothing.
  void CopyResult(ResultPane& pane);

  /// The checking caption in the word label; kUpdateStepMs later the update page is fetched
  /// on a worker. The announced version decides: the program's own shows the latest-version
  /// caption, none at all (nothing fetched) the check-failed caption, both only if nothing
  /// was copied meanwhile; any other opens the update area and then sends the web view to
  /// the download page's frame, read in a second fetch.
  void CheckForUpdate();
  /// The introduction message, with the window out of the always-on-top band while it shows.
  void ShowIntroduction();
  /// The forum page in the default browser; whether it opened is not looked at.
  void OpenForumPage();
  /// Starts the program's own executable again, stops watching the clipboard and ends the
  /// process with 0, even when the new instance could not be started.
  void Restart();

  /// From now on no result is applied and no fetch starts; fetches still out are left to
  /// finish.
  void Shutdown();
  /// Whether a fetch is still out.
  bool Busy() const { return work_.Busy(); }

 private:
  void ShowLookupResults(uint64_t lookup, const Text& word, const WordResults& results);
  void FetchUpdatePage(uint64_t copiesAtStart);
  void ShowUpdateOutcome(const UpdateAnnouncement& announced, uint64_t copiesAtStart);

  MainWindow& window_;
  ClipboardWatcher& watcher_;
  WebView& webView_;
  const Addresses addresses_;
  Http& http_;
  Clipboard& clipboard_;
  Dialogs& dialogs_;
  Process& process_;
  UrlOpener& urlOpener_;
  BackgroundWork work_;
  PhraseLookup phrases_;
  TranscriptionMenu transcriptionMenu_;
  uint64_t newestLookup_ = 0;  // a lookup applies its results only while it is the newest
  uint64_t copies_ = 0;
};

}  // namespace tellavox
