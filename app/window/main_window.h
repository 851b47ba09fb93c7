// The one window of the program: the word label, the two result panes and, out of sight
// below them until an update is announced, the update area (its caption, the release notes,
// the web view's place and the cover over them). A passive view: it shows what it is given
// and emits what the user asks for. Controls have absolute geometry; each carries a fixed
// object name ("标签1", "代码编辑框1", …) so tests and tools can find it.
#pragma once

#include <QLineEdit>
#include <QMainWindow>

#include "app/platform_services.h"
#include "app/window/result_pane.h"
#include "app/window/text_label.h"
#include "platform/accent.h"
#include "text/text.h"

namespace tellavox {

class SpokenNotice;
class WindowFrame;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  /// Outer sizes, frame, title bar and menu bar included; the frame, title bar and menu bar
  /// are counted as kFrameWidth × kFrameHeight of them.
  static constexpr int kOuterWidth = 401;
  static constexpr int kInitialHeight = 117;
  static constexpr int kUpdateAreaHeight = 355;  // the update area in sight
  static constexpr int kFrameWidth = 6;
  static constexpr int kFrameHeight = 53;

  /// makeFrame: the frame the window manager is told of, made for this window.
  explicit MainWindow(WindowFrameMaker makeFrame);

  TextLabel& wordLabel() { return *wordLabel_; }
  ResultPane& transcriptionPane() { return *transcriptionPane_; }
  ResultPane& meaningPane() { return *meaningPane_; }
  TextLabel& updateCaption() { return *updateCaption_; }
  QLineEdit& releaseNotes() { return *releaseNotes_; }
  QWidget& cover() { return *cover_; }
  /// The place the embedded web view fills.
  QWidget& updateView() { return *updateView_; }
  /// The first menu's checkable entries, "暂停取词" and "登录时启动": whoever owns the
  /// setting sets their state and follows their toggled().
  QAction& pauseEntry() { return *pauseEntry_; }
  QAction& autostartEntry() { return *autostartEntry_; }
  /// Says text to a screen reader the way results are said, whichever window has the focus.
  void Announce(const QString& text);

  /// The update area comes into sight, in this order: its caption, the notes (code page
  /// 936), the cover hidden, the window grown to kUpdateAreaHeight.
  void OpenUpdateArea(const Text& caption, const Text& notes);
  /// Replaces the release notes' whole content with a code page 936 text.
  void SetReleaseNotes(const Text& notes);
  /// The outer height; left, top and width stay.
  void SetHeight(int outerHeight);
  int OuterHeight() const { return outerHeight_; }
  /// On or off, without moving, resizing or activating the window.
  void SetAlwaysOnTop(bool on);
  bool IsAlwaysOnTop() const;
  /// The first menu's 划词取词: checked or not; disabled, its tooltip saying why, where the
  /// desktop does not offer the selection.
  void ShowSelectionLookup(bool offered, bool on);
  QAction& selectionEntry() { return *selectionEntry_; }

 signals:
  void updateRequested();        // "about" → "update"
  void introductionRequested();  // "about" → "introduction"
  void wordListRequested();      // "about" → "生词表(&W)…"
  void forumRequested();         // "软件出问题了?" → "通过论坛联系我(Quorvale)"
  void restartRequested();       // "软件出问题了?" → "重启软件"
  /// "about" → "划词取词(&S)": the user checked it (on) or unchecked it.
  void selectionLookupChosen(bool on);
  /// The window is closing (close box, Alt+F4, Esc); it always may.
  void closing();
  /// The user asks to hear the copied word in accent (a single click on the word label asks
  /// for the first).
  void pronunciationRequested(Accent accent);
  /// Once the window is shown, if nothing on this desktop will keep it above other windows.
  void cannotKeepAbove();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;  // client area size, label click

 private:
  friend class WindowKeys;

  void BuildMenus();
  void BuildControls(QWidget* client);
  void ApplySize();
  /// Controls that lie wholly outside the client area are hidden: neither Tab nor a screen
  /// reader should find what the user cannot see. They show when the window grows.
  void ShowControlsInSight();

  TextLabel* wordLabel_ = nullptr;
  ResultPane* transcriptionPane_ = nullptr;
  ResultPane* meaningPane_ = nullptr;
  TextLabel* updateCaption_ = nullptr;
  QLineEdit* releaseNotes_ = nullptr;
  QWidget* cover_ = nullptr;
  QWidget* updateView_ = nullptr;
  QAction* pauseEntry_ = nullptr;
  QAction* autostartEntry_ = nullptr;
  SpokenNotice* stateNotice_ = nullptr;
  QAction* selectionEntry_ = nullptr;
  WindowFrame* frame_ = nullptr;  // what the window manager is told about the frame
  int outerHeight_ = kInitialHeight;
  bool coverLifted_ = false;  // the update area has opened
};

}  // namespace tellavox
