/*
 * Builds one QMimeData holding the table as HTML, as plain text and under the marker format, then
 * hands it to the application clipboard.
 */
#include "app/wordlist/qt_table_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/clipboard.h"

namespace tellavox {

void QtTableClipboard::PutTable(const std::string& html, const std::string& plain) {
  auto* data = new QMimeData;
  data->setHtml(QString::fromStdString(html));
  data->setText(QString::fromStdString(plain));
  data->setData(QLatin1String(kOwnContentType), QByteArray("1"));
  QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);  // takes ownership
}

}  // namespace tellavox
