#include "platform/linux/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/codepage.h"

namespace tellavox {

const char QtClipboard::kOwnFormat[] = "application/x-tellavox-own";

QtClipboard::~QtClipboard() { StopWatching(); }

void QtClipboard::Watch(std::function<void(const ClipboardChange&)> changed) {
  StopWatching();
  QClipboard* clipboard = QGuiApplication::clipboard();
  connection_ = QObject::connect(clipboard, &QClipboard::dataChanged, [clipboard, changed] {
    ClipboardChange change;
    // Only content this process holds can be its own; asking another owner for its formats
    // would cost a round trip on every copy.
    if (clipboard->ownsClipboard()) {
      const QMimeData* data = clipboard->mimeData(QClipboard::Clipboard);
      change.own = data != nullptr && data->hasFormat(QLatin1String(kOwnFormat));
    }
    change.text = Utf8ToCp936(clipboard->text(QClipboard::Clipboard).toStdString());
    changed(change);
  });
}

void QtClipboard::StopWatching() { QObject::disconnect(connection_); }

void QtClipboard::SetText(const Text& text) {
  auto* data = new QMimeData;
  data->setText(QString::fromStdString(Cp936ToUtf8(text)));
  data->setData(QLatin1String(kOwnFormat), QByteArray("1"));
  QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);  // takes ownership
}

}  // namespace tellavox
