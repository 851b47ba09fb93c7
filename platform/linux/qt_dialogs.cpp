#include "platform/linux/qt_dialogs.h"

#include <QMessageBox>
#include <QWidget>

#include "platform/codepage.h"

namespace tellavox {

namespace {

struct ButtonSet {
  QMessageBox::StandardButtons buttons;
  QMessageBox::StandardButton escape;
};

ButtonSet ButtonsFor(uint32_t style) {
  switch (style & 0x0F) {
    case kMbOkCancel:
      return {QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel};
    case kMbYesNo:
      return {QMessageBox::Yes | QMessageBox::No, QMessageBox::No};
    default:
      return {QMessageBox::Ok, QMessageBox::Ok};  // Esc and the close box answer OK
  }
}

int AnswerFor(int button) {
  switch (button) {
    case QMessageBox::Ok:
      return kIdOk;
    case QMessageBox::Cancel:
      return kIdCancel;
    case QMessageBox::Yes:
      return kIdYes;
    case QMessageBox::No:
      return kIdNo;
    default:
      return 0;
  }
}

}  // namespace

int QtDialogs::MessageBox(WindowId owner, const Text& text, const Text& title, uint32_t style) {
  QWidget* parent = owner ? QWidget::find(static_cast<WId>(owner)) : nullptr;
  ButtonSet set = ButtonsFor(style);
  QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(Cp936ToUtf8(title)),
                  QString::fromStdString(Cp936ToUtf8(text)), set.buttons, parent);
  box.setTextFormat(Qt::PlainText);
  box.setEscapeButton(set.escape);
  // Task-modal: every window of the program waits for the box.
  box.setWindowModality(Qt::ApplicationModal);
  return AnswerFor(box.exec());
}

}  // namespace tellavox
