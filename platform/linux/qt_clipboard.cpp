#include "platform/linux/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include "platform/codepage.h"

namespace tellavox {

QtClipboard::~QtClipboard() { QObject::disconnect(changed_); }

WindowId QtClipboard::JoinViewers(WindowId /*self*/, NoticeSink sink) {
  QObject::disconnect(changed_);
  changed_ = QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged,
                              [sink = std::move(sink)] { sink(kMsgDrawClipboard, 0, 0); });
  return 0;
}

void QtClipboard::LeaveViewers(WindowId /*self*/, WindowId /*next*/) {
  QObject::disconnect(changed_);
}

void QtClipboard::SendNotice(WindowId, uint32_t, uintptr_t, intptr_t) {
  // Nobody follows us in a chain on X11 (JoinViewers returned none), so there is no one to tell.
}

Text QtClipboard::ReadText() {
  return Utf8ToCp936(QGuiApplication::clipboard()->text(QClipboard::Clipboard).toStdString());
}

}  // namespace tellavox
