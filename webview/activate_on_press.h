// Gives a window the keyboard back when it is clicked. A window embedded from another
// process (the web view) takes the X input focus on a click inside it. Qt asks for the focus
// back on a press in a window it no longer counts as active, but it goes on counting the
// window active for 100 ms after the focus left, so a click in a pane right after one in the
// page would leave the keys with the page.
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
