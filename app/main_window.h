// The one window of the program: the word label, the two result panes and, out of sight
// below them until an update is announced, the update area. Controls are laid out with
// absolute geometry from a fixed description and are reached by their description names.
#pragma once

#include <QLineEdit>
#include <QMainWindow>

#include <functional>

#include "app/result_pane.h"
#include "app/text_label.h"
#include "platform/viewer_chain.h"
#include "text/text.h"

namespace tellavox {

class X11WindowFrame;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  /// Outer sizes as designed: frame, title bar and menu bar take this much of them.
  static constexpr int kDesignedWidth = 401;
  static constexpr int kInitialHeight = 117;
  static constexpr int kFrameWidth = 6;
  static constexpr int kFrameHeight = 53;

  MainWindow();

  TextLabel& 标签1() { return *label1_; }
  TextLabel& 标签2() { return *label2_; }
  ResultPane& 代码编辑框1() { return *pane1_; }
  ResultPane& 代码编辑框2() { return *pane2_; }
  QLineEdit& 编辑框1() { return *editBox1_; }
  QWidget& 图片框1() { return *pictureBox1_; }
  /// Stands where the embedded web view goes.
  QWidget& 超文本浏览框1() { return *browser1_; }

  /// Replaces the edit box's whole content.
  void SetEditBoxText(const Text& text);
  /// The outer height as designed (the area below the menu bar is 53 pixels less).
  void SetHeight(int outerHeight);
  int DesignedHeight() const { return outerHeight_; }
  /// Assigns the web view's address; the view is to navigate there at once. The address is
  /// remembered and handed to the navigator, which hosts the view, when one is set.
  void SetBrowserAddress(const Text& address);
  const Text& BrowserAddress() const { return browserAddress_; }
  void SetBrowserNavigator(std::function<void(const Text&)> navigator) {
    browserNavigator_ = std::move(navigator);
  }
  /// On or off, without moving, resizing or activating the window.
  void SetAlwaysOnTop(bool on);
  bool IsAlwaysOnTop() const;

  /// The window procedure: where the chain's notices to this window are handled.
  using WindowProc = std::function<intptr_t(WindowId, uint32_t, uintptr_t, intptr_t)>;
  /// The window as the clipboard chain knows it.
  WindowId Handle() { return static_cast<WindowId>(winId()); }
  /// Puts `proc` in place of the current procedure and gives the one it replaced.
  WindowProc ReplaceWindowProc(WindowProc proc);
  /// Runs a notice through the current procedure and gives its answer.
  intptr_t Deliver(uint32_t message, uintptr_t wParam, intptr_t lParam);

  /// Asked before the window closes (close button, Alt+F4, Esc, session end); false keeps
  /// it open. Unset, the window may always close.
  void SetClosingHandler(std::function<bool()> handler) { closing_ = std::move(handler); }
  /// The can-be-closed question, as the close path asks it.
  bool AskCanClose() { return closing_ ? closing_() : true; }

 signals:
  void updateRequested();        // "about" → "update"
  void introductionRequested();  // "about" → "introduction"
  void forumRequested();         // "软件出问题了?" → "通过论坛联系我(Quorvale)"
  void restartRequested();       // "软件出问题了?" → "重启软件"

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void BuildMenus();
  void BuildControls(QWidget* client);
  void ApplySize();

  TextLabel* label1_ = nullptr;
  TextLabel* label2_ = nullptr;
  ResultPane* pane1_ = nullptr;
  ResultPane* pane2_ = nullptr;
  QLineEdit* editBox1_ = nullptr;
  QWidget* pictureBox1_ = nullptr;
  QWidget* browser1_ = nullptr;
  X11WindowFrame* frame_ = nullptr;  // what the window manager is told about the frame
  int outerHeight_ = kInitialHeight;
  std::function<bool()> closing_;
  Text browserAddress_;
  std::function<void(const Text&)> browserNavigator_;
  WindowProc windowProc_;  // empty: the window's own handling, which ignores the notices
};

}  // namespace tellavox
