// What tells the program about a copy. Each change of the clipboard is reported at once;
// pauseMs after the newest change, with the window working meanwhile, that change is
// reported again as settled, once: a burst of copies settles once, on its last change. What
// the program puts on the clipboard itself is not reported, nor a change whose text is what
// the window holds already (a clipboard manager copying a selection made in a pane). A change
// with no text, or an empty one (a password manager clearing the clipboard), is reported
// apart and leaves a pending copy pending. The watcher only reports: what a copy shows and
// starts is decided where its signals are handled.
//
// While asked to, a selection (the primary selection, where the clipboard offers it) counts
// as a copy too, through the same path, but only once it has stayed the same for the pause
// with no mouse button held (a drag is still selecting): then it is reported as copied and
// settled together. Only a word or a phrase of up to 8 words counts; a longer selection, one
// with no text, one made in the program's window, one the window holds or one equal to the
// word shown last is dropped in silence, and so is a pending one it replaces. A copy to the
// clipboard drops a pending selection (the same text was usually selected first).
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

#include "platform/clipboard.h"

namespace tellavox {

class ClipboardWatcher : public QObject {
  Q_OBJECT

 public:
  /// The pause of the shipped program.
  static constexpr int kPauseMs = 500;
  /// While a button is held once a selection's pause is over, it is asked this often…
  static constexpr int kButtonCheckMs = 100;
  /// …this many times at most (a minute); a button held longer drops the selection.
  static constexpr int kMostButtonChecks = 600;

  explicit ClipboardWatcher(Clipboard& clipboard, int pauseMs = kPauseMs);
  ~ClipboardWatcher() override;

  /// From now on every change is reported; what was on the clipboard before is not.
  void Start();
  /// No change is reported any more, a pending one included. Safe to repeat.
  void Stop();
  /// isHeld(text) says whether a change's text is what the window holds already; such a
  /// change is dropped like the program's own copies. None given: no text is.
  void SetHeld(std::function<bool(const Text&)> isHeld) { isHeld_ = std::move(isHeld); }
  /// A change still in its pause settles now (before watching is paused: it came before).
  void SettleNow();
  /// Whether selections count as copies; off at first. Kept across Stop and Start.
  void WatchSelection(bool on);
  bool WatchesSelection() const { return selectionOn_; }

 signals:
  /// A change with text came; whatever was started for an earlier one is out of date.
  void copied(const ClipboardChange& change);
  /// The pause after the newest change with text has passed.
  void settled(const ClipboardChange& change);
  /// A change with no text, or an empty text, came: nothing to look up, and a copy still in
  /// its pause settles as if it had not come.
  void emptied(const ClipboardChange& change);

 private:
  void OnChange(const ClipboardChange& change);
  void Settle();
  void OnSelected(const ClipboardChange& change);
  void SelectionStayed();
  void DropSelection();

  Clipboard& clipboard_;
  QTimer pause_;
  ClipboardChange newest_;  // until it settles
  std::function<bool(const Text&)> isHeld_;
  bool watching_ = false;
  bool selectionOn_ = false;
  QTimer selectionPause_;  // from the newest selection
  QTimer buttonCheck_;     // while a button is held after it
  int buttonChecks_ = 0;
  ClipboardChange selected_;  // the pending selection: a word or a short phrase
  Text shown_;                // the newest copy's text, trimmed, when it is that short
};

}  // namespace tellavox
