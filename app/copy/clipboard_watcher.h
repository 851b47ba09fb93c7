// What tells the program about a copy. Each change of the clipboard is reported at once;
// pauseMs after the newest change, with the window working meanwhile, that change is
// reported again as settled, once: a burst of copies settles once, on its last change. What
// the program puts on the clipboard itself is not reported. The watcher only reports: what
// a copy shows and starts is decided where its signals are handled.
#pragma once

#include <QObject>
#include <QTimer>

#include "platform/clipboard.h"

namespace tellavox {

class ClipboardWatcher : public QObject {
  Q_OBJECT

 public:
  /// The pause of the shipped program.
  static constexpr int kPauseMs = 500;

  explicit ClipboardWatcher(Clipboard& clipboard, int pauseMs = kPauseMs);
  ~ClipboardWatcher() override;

  /// From now on every change is reported; what was on the clipboard before is not.
  void Start();
  /// No change is reported any more, a pending one included. Safe to repeat.
  void Stop();

 signals:
  /// A change came; whatever was started for an earlier one is out of date.
  void copied(const ClipboardChange& change);
  /// The pause after the newest change has passed.
  void settled(const ClipboardChange& change);

 private:
  void OnChange(const ClipboardChange& change);

  Clipboard& clipboard_;
  QTimer pause_;
  ClipboardChange newest_;
  bool watching_ = false;
};

}  // namespace tellavox
