// Qt's own texts (the message boxes' buttons, the file dialog, the edit menus of the panes
// and the line edits) in Simplified Chinese, the language of every text of the program's own.
#pragma once

#include <QString>

class QCoreApplication;

namespace tellavox {

/// The file Qt's Chinese translation is read from: qtbase_zh_CN.qm in Qt's translations
/// folder (Debian: qt6-translations-l10n).
QString QtChineseTranslationFile();

/// Installs Qt's Chinese translation into app, for Qt's texts and QScintilla's edit menu,
/// whatever the user's locale says. False, and one line on stderr, when the translation
/// cannot be read: Qt's texts then stay English.
bool InstallQtChinese(QCoreApplication& app);

}  // namespace tellavox
