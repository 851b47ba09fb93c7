#include "webview/activate_on_press.h"

#include <QEvent>
#include <QWindow>

namespace tellavox {

ActivateOnPress::ActivateOnPress(QWindow& window) : QObject(&window), window_(window) {
  window_.installEventFilter(this);
}

bool ActivateOnPress::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &window_ && event->type() == QEvent::MouseButtonPress) {
    window_.requestActivate();
  }
  return false;  // the press goes on to the control under it
}

}  // namespace tellavox
