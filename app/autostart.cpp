#include "app/autostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "tellavox/build_info.h"

namespace tellavox {

namespace {

// An Exec key's argument: quoted whole when it holds a character the launcher would read
// otherwise, with ", `, $ and \ escaped inside the quotes; then, as every string value,
// each \ doubled; a % is a field code unless doubled.
QString ExecArgument(const QString& argument) {
  static const QString kReserved = QStringLiteral(" \t\"'\\><~|&;$*?#()`");
  bool quote = false;
  for (QChar c : argument) quote = quote || kReserved.contains(c);
  QString quoted;
  if (quote) {
    quoted += QLatin1Char('"');
    for (QChar c : argument) {
      if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
          c == QLatin1Char('\\')) {
        quoted += QLatin1Char('\\');
      }
      quoted += c;
    }
    quoted += QLatin1Char('"');
  } else {
    quoted = argument;
  }
  quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
  quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
  return quoted;
}

}  // namespace

QString AutostartFile() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/autostart/") + QString::fromLatin1(kAppId) + QStringLiteral(".desktop");
}

bool AutostartEnabled() { return QFileInfo::exists(AutostartFile()); }

QString AutostartEntry(const QString& programPath) {
  if (!QDir::isAbsolutePath(programPath) || programPath.contains(QLatin1Char('\n')) ||
      programPath.contains(QLatin1Char('\r'))) {
    return QString();
  }
  return QStringLiteral(
             "[Desktop Entry]\n"
             "Type=Application\n"
             "Name=TELLAVOX\n"
             "Comment=Show the phonetic transcription and meaning of each English word you "
             "copy\n"
             "Comment[zh_CN]=显示所复制英语单词的音标和释义\n"
             "Exec=%1 --autostart\n"
             "Icon=%2\n"
             "Terminal=false\n"
             "X-GNOME-Autostart-enabled=true\n")
      .arg(ExecArgument(programPath), QString::fromLatin1(kAppId));
}

bool EnableAutostart(const QString& programPath) {
  const QString entry = AutostartEntry(programPath);
  if (entry.isEmpty()) return false;
  const QString path = AutostartFile();
  if (!QDir().mkpath(QFileInfo(path).path())) return false;
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(entry.toUtf8());
  return file.commit();
}

bool DisableAutostart() {
  const QString path = AutostartFile();
  return QFile::remove(path) || !QFileInfo::exists(path);
}

}  // namespace tellavox
