#include "app/desktop_identity.h"

#include <QGuiApplication>
#include <QIcon>
#include <QSize>
#include <QString>

#include "tellavox/build_info.h"

// The icon's PNG renderings are a resource of a static library (packaging/CMakeLists.txt);
// naming its initialiser keeps the linker from dropping it.
static void InitIconResource() { Q_INIT_RESOURCE(tellavox_icons); }

namespace tellavox {

void SetDesktopIdentity() {
  // X11 takes the window's class from the application name, which would otherwise be the
  // executable's file name.
  QCoreApplication::setApplicationName(QStringLiteral("tellavox"));
  QGuiApplication::setDesktopFileName(QString::fromLatin1(kAppId));
  InitIconResource();
  QIcon icon;
  for (int size : {48, 64, 128}) {
    icon.addFile(QStringLiteral(":/tellavox/icons/%1.png").arg(size), QSize(size, size));
  }
  QGuiApplication::setWindowIcon(icon);
}

}  // namespace tellavox
