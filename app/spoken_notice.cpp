#include "app/spoken_notice.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace tellavox {

namespace {

QAccessibleInterface* NoticeFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("tellavox::SpokenNotice") && object->isWidgetType()) {
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
  }
  return nullptr;
}

}  // namespace

SpokenNotice::SpokenNotice(QWidget* parent) : QWidget(parent) {
  static const bool installed = [] {
    QAccessible::installFactory(NoticeFactory);
    return true;
  }();
  (void)installed;
  setObjectName(QStringLiteral("播报"));
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setGeometry(0, 0, 0, 0);  // nothing to see: it is there to be heard
  hide();
}

void SpokenNotice::Say(const QString& text) {
  setAccessibleName(text);
  // A notification is presented when it starts showing.
  hide();
  show();
}

}  // namespace tellavox
