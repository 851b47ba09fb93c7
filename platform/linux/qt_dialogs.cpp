#include "platform/linux/qt_dialogs.h"

#include <QMessageBox>

#include "platform/codepage.h"

namespace tellavox {

void QtDialogs::ShowMessage(const Text& title, const Text& text) {
  // No parent: the box is a window of its own, centred on the screen, not on the main window.
  QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(Cp936ToUtf8(title)),
                  QString::fromStdString(Cp936ToUtf8(text)), QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  box.setEscapeButton(QMessageBox::Ok);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

}  // namespace tellavox
