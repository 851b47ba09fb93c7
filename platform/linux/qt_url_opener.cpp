#include "platform/linux/qt_url_opener.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include "platform/codepage.h"

namespace tellavox {

bool QtUrlOpener::OpenUrl(const Text& address) {
  if (address.IsEmpty()) return false;
  QUrl url(QString::fromStdString(Cp936ToUtf8(address)), QUrl::TolerantMode);
  return url.isValid() && QDesktopServices::openUrl(url);
}

}  // namespace tellavox
