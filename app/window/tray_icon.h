// The program's icon in the desktop's tray: a StatusNotifierItem where a host is registered on
// the session bus, the XEmbed tray otherwise (Qt picks). Its tooltip carries the newest result,
// so a hidden window still shows what was copied; a click shows and raises the window, or hides
// it when it is the active window; its menu pauses watching (the window's own entry, so both
// show one state), shows or hides the window, opens the word list and quits. Made only where a
// tray exists: elsewhere nothing shows and nothing is said.
#pragma once

#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QString>
#include <QSystemTrayIcon>

#include <functional>

namespace tellavox {

class MainWindow;

class TrayIcon : public QObject {
 public:
  /// Whether this desktop has a tray to show the icon in.
  static bool Available();

  /// window and pauseEntry outlive the icon; wordList opens the word list, quit ends the
  /// program. The icon shows at once.
  TrayIcon(MainWindow& window, QAction& pauseEntry, std::function<void()> wordList,
           std::function<void()> quit);

  /// The newest result: its word (UTF-8) and first transcription ("" for none).
  void ShowResult(const QString& word, const QString& transcription);
  /// Paused: the muted icon, and the tooltip says so; resumed: the result's tooltip again.
  void SetPaused(bool paused);

  QSystemTrayIcon& icon() { return icon_; }
  QMenu& menu() { return menu_; }
  QAction& windowEntry() { return *windowEntry_; }

 private:
  void ShowWindow();
  void Update();

  MainWindow& window_;
  QSystemTrayIcon icon_;
  QMenu menu_;
  QAction* windowEntry_;
  QIcon ownIcon_;
  QIcon mutedIcon_;
  QString result_;
  bool paused_ = false;
};

}  // namespace tellavox
