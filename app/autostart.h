// Starting at login, the XDG Autostart way: a desktop entry named after the program's own
// (its desktop entry id) in $XDG_CONFIG_HOME/autostart/. The file's existence is the setting,
// so the desktop's own session settings see and change the same thing.
#pragma once

#include <QString>

namespace tellavox {

/// $XDG_CONFIG_HOME/autostart/<id>.desktop, $HOME/.config standing in for an unset
/// XDG_CONFIG_HOME.
QString AutostartFile();
/// Whether the file exists.
bool AutostartEnabled();
/// The entry: the program at programPath (absolute) started with --autostart. Empty when the
/// path cannot be written into an Exec key (a line break in it, or not absolute).
QString AutostartEntry(const QString& programPath);
/// Writes the file whole (a crash leaves the old one or none); false when it could not be.
bool EnableAutostart(const QString& programPath);
/// Removes the file; true when none is left.
bool DisableAutostart();

}  // namespace tellavox
