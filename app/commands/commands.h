// The small commands: copying a pane's result (a double-click), the introduction, the forum
// page and the restart.
#pragma once

#include "app/background_work.h"
#include "app/copy/clipboard_watcher.h"
#include "app/platform_services.h"
#include "app/window/main_window.h"
#include "app/window/result_pane.h"
#include "app/window/transcription_menu.h"
#include "app/window/word_caption.h"
#include "text/text.h"

namespace tellavox {

class Commands {
 public:
  /// How long a restart waits for the new instance's window before this one ends.
  static constexpr int kRestartReadyWaitMs = 1000;

  /// forumPage: the forum's address. Every reference outlives the commands.
  Commands(MainWindow& window, WordCaption& caption, TranscriptionMenu& menu,
           ClipboardWatcher& watcher, const Platform& platform, const Text& forumPage);

  /// The pane's text without the whitespace around it goes on the clipboard as the
  /// program's own, and a tip says so; an empty transcription pane copies its note's
  /// proposal instead, any other empty pane nothing.
  void CopyResult(ResultPane& pane);
  /// The introduction message, with the window out of the always-on-top band while it shows.
  void ShowIntroduction();
  /// The forum page in the default browser; whether it opened is not looked at.
  void OpenForumPage();
  /// Starts the program's own executable again and, once its window is on screen (or
  /// kRestartReadyWaitMs have passed), stops watching the clipboard and ends the process
  /// with 0. The wait is a worker's: the window keeps answering meanwhile, and a restart
  /// asked for again while one waits is the same restart. When the new instance cannot be
  /// started, this one stays open, watching, and the word label says so.
  void Restart();

  /// From now on a restart still waiting neither ends the process nor says anything.
  void Shutdown() { restartWork_.Stop(); }
  /// Whether a restart is waiting for the new instance.
  bool Busy() const { return restartWork_.Busy(); }

 private:
  MainWindow& window_;
  WordCaption& caption_;
  TranscriptionMenu& menu_;
  ClipboardWatcher& watcher_;
  Platform platform_;
  const Text forumPage_;
  BackgroundWork restartWork_;
};

}  // namespace tellavox
