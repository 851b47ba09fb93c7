// The user's settings that outlast a run, in $XDG_CONFIG_HOME/tellavox/tellavox.conf
// (~/.config when that is unset), an INI file through QSettings. A setting is written only
// while it differs from its default, and the file goes once none does: a user who changes
// nothing has no file, and reading one that is not there costs a start-up nothing.
#pragma once

#include <QString>
#include <QVariantMap>

namespace tellavox {

class Settings {
 public:
  /// Whether a selection is looked up as a copy is (the first menu's 划词取词).
  static constexpr char kSelectionLookup[] = "selectionLookup";

  /// `path` empty: nothing is read or written, the settings live for the run.
  explicit Settings(QString path);
  /// Where the program keeps them.
  static QString DefaultPath();

  bool SelectionLookup() const { return Flag(kSelectionLookup, false); }
  void SetSelectionLookup(bool on) { SetFlag(kSelectionLookup, on, false); }

  /// A boolean setting by its key; `byDefault` where it was never set or cannot be read.
  bool Flag(const char* key, bool byDefault) const;
  /// Written when it differs from `byDefault`, else removed. A file that cannot be written
  /// is said on standard error; the value then lasts for this run.
  void SetFlag(const char* key, bool on, bool byDefault);

 private:
  void Read() const;

  QString path_;
  mutable QVariantMap values_;  // what was read or set: the file is read once, when first asked
  mutable bool read_ = false;
};

}  // namespace tellavox
