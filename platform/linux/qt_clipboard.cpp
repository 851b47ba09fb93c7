#include "platform/linux/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/codepage.h"
#include "platform/secret_memory.h"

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
  connection_ = QObject::connect(clipboard, &QClipboard::dataChanged, [this, clipboard, changed] {
    const QMimeData* data = clipboard->mimeData(QClipboard::Clipboard);
    // A password manager's copy says so in this format's value; its text is only remembered,
    // and the same text put back later without the mark is not reported either.
    const QLatin1String hint(kSecretHintMimeType);
    bool marked = false;
    if (data != nullptr && data->hasFormat(hint)) {
      const QByteArray value = data->data(hint);
      marked = IsSecretHint(std::string_view(value.constData(), value.size()));
    }
    QByteArray bytes = clipboard->text(QClipboard::Clipboard).toUtf8();
    std::string utf8(bytes.constData(), static_cast<size_t>(bytes.size()));
    Wipe(bytes.data(), static_cast<size_t>(bytes.size()));
    if (marked) return secrets_.RememberAndWipe(utf8);
    if (secrets_.IsSecret(utf8)) return Wipe(utf8);
    ClipboardChange change;
    change.text = Utf8ToCp936(utf8);
    change.own = data != nullptr && data->hasFormat(QLatin1String(kOwnContentType));
    change.noText = data == nullptr || !data->hasText();
    changed(change);
  });
}

void QtClipboard::StopWatching() { QObject::disconnect(connection_); }

void QtClipboard::SetText(std::string_view utf8) { PutOwnText(utf8); }

}  // namespace tellavox
