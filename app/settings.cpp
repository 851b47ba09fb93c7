#include "app/settings.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include <cstdio>

namespace tellavox {

Settings::Settings(QString path) : path_(std::move(path)) {}

QString Settings::DefaultPath() {
  // Qt's generic configuration place is $XDG_CONFIG_HOME when that is absolute, else
  // ~/.config.
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/tellavox/tellavox.conf");
}

void Settings::Read() const {
  if (read_) return;
  read_ = true;
  if (path_.isEmpty() || !QFile::exists(path_)) return;
  QSettings file(path_, QSettings::IniFormat);
  for (const QString& key : file.allKeys()) values_.insert(key, file.value(key));
}

bool Settings::Flag(const char* key, bool byDefault) const {
  Read();
  // What the INI file holds is text: only the two words QSettings writes are booleans.
  const QString value = values_.value(QLatin1String(key)).toString();
  if (value == QLatin1String("true")) return true;
  if (value == QLatin1String("false")) return false;
  return byDefault;
}

void Settings::SetFlag(const char* key, bool on, bool byDefault) {
  Read();
  const QString name = QLatin1String(key);
  if (on == byDefault) {
    values_.remove(name);
  } else {
    values_.insert(name, on);
  }
  if (path_.isEmpty()) return;
  if (values_.isEmpty()) {
    QFile::remove(path_);  // nothing differs from its default: no file
    return;
  }
  {
    QSettings file(path_, QSettings::IniFormat);
    file.clear();
    for (auto it = values_.cbegin(); it != values_.cend(); ++it)
      file.setValue(it.key(), it.value());
    file.sync();
    if (file.status() == QSettings::NoError) return;
  }
  std::fprintf(stderr, "TELLAVOX: cannot write the settings file %s\n", qPrintable(path_));
}

}  // namespace tellavox
