#include "platform/linux/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/codepage.h"

namespace tellavox {

void PutOwnText(std::string_view utf8) {
  auto* data = new QMimeData;
  data->setText(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
  data->setData(QLatin1String(kOwnContentType), QByteArray("1"));
  QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);  // takes ownership
}

QtClipboard::~QtClipboard() { StopWatching(); }

void QtClipboard::Watch(std::function<void(const ClipboardChange&)> changed) {
  StopWatching();
  QClipboard* clipboard = QGuiApplication::clipboard();
  connection_ = QObject::connect(clipboard, &QClipboard::dataChanged, [clipboard, changed] {
    const QMimeData* data = clipboard->mimeData(QClipboard::Clipboard);
    // A password manager's copy says so in this format's value; its text is not even read.
    const QLatin1String hint(kSecretHintMimeType);
    if (data != nullptr && data->hasFormat(hint)) {
      const QByteArray value = data->data(hint);
      if (IsSecretHint(std::string_view(value.constData(), value.size()))) return;
    }
    ClipboardChange change;
    change.text = Utf8ToCp936(clipboard->text(QClipboard::Clipboard).toStdString());
    change.own = data != nullptr && data->hasFormat(QLatin1String(kOwnContentType));
    change.noText = data == nullptr || !data->hasText();
    changed(change);
  });
}

void QtClipboard::StopWatching() { QObject::disconnect(connection_); }

void QtClipboard::SetText(std::string_view utf8) { PutOwnText(utf8); }

}  // namespace tellavox
