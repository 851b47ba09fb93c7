/*
 * Resolves the helper executable from the program's folder, preferring the installed layout over a
 * build tree.
 */
#include "webview/helper_path.h"

#include <QDir>
#include <QFileInfo>

#include "tellavox/build_info.h"

namespace tellavox {

QString WebViewHelperPath(const QString& programDir) {
  const QString name = QStringLiteral("tellavox_webview");
  const QDir dir(programDir);
  QString installed = QDir::cleanPath(
      dir.filePath(QString::fromLatin1(kHelperDirFromProgram) + QLatin1Char('/') + name));
  // If it is absent or not executable there, the path beside the program is returned unchecked.
  if (QFileInfo(installed).isExecutable()) return installed;
  return dir.filePath(name);
}

}  // namespace tellavox
