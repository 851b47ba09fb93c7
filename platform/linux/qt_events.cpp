#include "platform/linux/qt_events.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QTimer>

namespace tellavox {

QtEvents::QtEvents() { clock_.start(); }

uint32_t QtEvents::TickCount() { return static_cast<uint32_t>(clock_.elapsed()); }

void QtEvents::DispatchPending() {
  // Posted events and what the window system sent, without waiting for more.
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtEvents::WaitForEventOrDeadline(uint32_t deadline) {
  uint32_t left = deadline - TickCount();  // wraps like the tick count
  if (left == 0 || left > 0x7FFFFFFFu) return;
  // A precise timer: a coarse one may fire early and leave the wait asleep until some
  // unrelated event.
  QTimer wake;
  wake.setSingleShot(true);
  wake.setTimerType(Qt::PreciseTimer);
  wake.callOnTimeout([] {});
  wake.start(static_cast<int>(left));
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  if (dispatcher == nullptr) return;
  dispatcher->processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace tellavox
