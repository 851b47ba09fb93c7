// Gives a window the keyboard back when it is clicked. A window embedded from another
// process (the web view) takes the X input focus on a click inside it, and a later click in
// the window's own controls does not take it back, since the window manager sees no change
// of window: the keys would still go to the embedded one.
#pragma once

#include <QObject>

class QWindow;

namespace tellavox {

class ActivateOnPress : public QObject {
  Q_OBJECT

 public:
  /// Watches window's mouse presses; owned by window.
  explicit ActivateOnPress(QWindow& window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWindow& window_;
};

}  // namespace tellavox
