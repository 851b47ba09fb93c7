// What makes the program react to a copy. Each change of the clipboard shows its text in the
// word label and empties both result panes at once; half a second after the newest change,
// with the window working meanwhile, that change's text is handed on to be looked up, once:
// a burst of copies gives one lookup, of its last text. What the program puts on the
// clipboard itself changes nothing in the window.
#pragma once

#include <QObject>
#include <QTimer>

#include "app/main_window.h"
#include "platform/clipboard.h"
#include "text/text.h"

namespace tellavox {

class ClipboardWatcher : public QObject {
  Q_OBJECT

 public:
  static constexpr int kPauseMs = 500;

  ClipboardWatcher(MainWindow& window, Clipboard& clipboard);
  ~ClipboardWatcher() override;

  /// From now on every change is shown and handed on; what was on the clipboard before is not.
  void Start();
  /// No change is shown or handed on any more, a pending one included. Safe to repeat.
  void Stop();
  /// Whether the newest change's content held no text at all (an image, a file list).
  bool NewestHeldNoText() const { return newestHeldNoText_; }

 signals:
  /// A change has been shown; whatever was looked up before it is out of date.
  void copied();
  /// kPauseMs after the newest change, with its text (code page 936).
  void settled(const Text& word);

 private:
  void OnChange(const ClipboardChange& change);

  MainWindow& window_;
  Clipboard& clipboard_;
  QTimer pause_;
  Text newest_;
  bool newestHeldNoText_ = false;
  bool watching_ = false;
};

}  // namespace tellavox
