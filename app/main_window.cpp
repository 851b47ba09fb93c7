#include "app/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "platform/codepage.h"
#include "platform/linux/x11_window_frame.h"

namespace tellavox {

namespace {

// Esc closes the window from any of its controls, through the ordinary close path. An
// application-wide filter sees the key before an editable pane, which claims Esc itself.
class EscapeCloses : public QObject {
 public:
  explicit EscapeCloses(MainWindow* window) : QObject(window), window_(window) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress ||
        static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape) {
      return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != window_) return false;
    window_->close();
    return true;
  }

 private:
  MainWindow* window_;
};

void Place(QWidget* w, const char* name, int left, int top, int width, int height) {
  w->setObjectName(QString::fromUtf8(name));
  w->setGeometry(left, top, width, height);
}

}  // namespace

MainWindow::MainWindow()
    : QMainWindow(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                               Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint |
                               Qt::WindowStaysOnTopHint) {
  setWindowTitle(QStringLiteral("TELLAVOX"));
  BuildMenus();
  auto* client = new QWidget(this);
  setCentralWidget(client);
  BuildControls(client);
  frame_ = new X11WindowFrame(*this);
  ApplySize();
  QRect screen = QGuiApplication::primaryScreen()->geometry();
  move((screen.width() - kDesignedWidth) / 2, (screen.height() - kInitialHeight) / 2);
  qApp->installEventFilter(new EscapeCloses(this));
}

void MainWindow::BuildMenus() {
  QMenu* about = menuBar()->addMenu(QStringLiteral("about"));
  connect(about->addAction(QStringLiteral("update")), &QAction::triggered, this,
          &MainWindow::updateRequested);
  connect(about->addAction(QStringLiteral("introduction")), &QAction::triggered, this,
          &MainWindow::introductionRequested);
  QMenu* trouble = menuBar()->addMenu(QStringLiteral("软件出问题了?"));
  connect(trouble->addAction(QStringLiteral("通过论坛联系我(Quorvale)")), &QAction::triggered, this,
          &MainWindow::forumRequested);
  connect(trouble->addAction(QStringLiteral("重启软件")), &QAction::triggered, this,
          &MainWindow::restartRequested);
}

void MainWindow::BuildControls(QWidget* client) {
  // Created in the description's order, which is also the Tab order of the tab stops.
  pictureBox1_ = new QWidget(client);
  Place(pictureBox1_, "图片框1", 73, 65, 256, 236);
  pictureBox1_->setAutoFillBackground(true);
  pictureBox1_->setFocusPolicy(Qt::NoFocus);

  browser1_ = new QWidget(client);
  Place(browser1_, "超文本浏览框1", 8, 256, 376, 40);
  browser1_->setFocusPolicy(Qt::StrongFocus);

  editBox1_ = new QLineEdit(client);
  Place(editBox1_, "编辑框1", 8, 88, 376, 164);
  editBox1_->setAlignment(Qt::AlignCenter);
  QPalette editColours = editBox1_->palette();
  editColours.setColor(QPalette::Base, Qt::white);
  editColours.setColor(QPalette::Text, Qt::black);
  editBox1_->setPalette(editColours);

  label2_ = new TextLabel(client);
  Place(label2_, "标签2", 160, 64, 80, 24);

  pane2_ = new ResultPane(client);
  Place(pane2_, "代码编辑框2", 201, 24, 192, 40);

  label1_ = new TextLabel(client);
  Place(label1_, "标签1", 8, 0, 384, 24);

  pane1_ = new ResultPane(client);
  Place(pane1_, "代码编辑框1", 0, 24, 200, 40);

  // The earlier a control stands in the description, the higher it is drawn, so the picture
  // box covers the update area until it is hidden.
  QWidget* stacking[] = {pictureBox1_, browser1_, editBox1_, label2_, pane2_, label1_, pane1_};
  for (auto it = std::rbegin(stacking); it != std::rend(stacking); ++it) (*it)->raise();
}

void MainWindow::SetEditBoxText(const Text& text) {
  editBox1_->setText(QString::fromStdString(Cp936ToUtf8(text)));
}

void MainWindow::SetHeight(int outerHeight) {
  outerHeight_ = outerHeight;
  ApplySize();
}

void MainWindow::ApplySize() {
  int clientHeight = std::max(0, outerHeight_ - kFrameHeight);
  QSize size(kDesignedWidth - kFrameWidth, menuBar()->sizeHint().height() + clientHeight);
  // The user cannot drag the edge (the window manager is told so), and only the client
  // area's height changes.
  frame_->SetNormalSize(size);
  if (isMaximized()) return;  // the size comes back on restore
  if (!frame_->Resize(size)) resize(size);
}

void MainWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange) return;
  // Deferred: the platform applies its own geometry for the new state after this event.
  QTimer::singleShot(0, this, [this] {
    if (!isMaximized()) {
      ApplySize();
    } else if (!frame_->WindowManagerRuns()) {
      // Maximizing shows the whole layout, update area included; a window manager fills
      // the work area itself, without one the window does.
      if (QScreen* s = screen()) setGeometry(s->availableGeometry());
    }
  });
}

void MainWindow::SetBrowserAddress(const Text& address) {
  browserAddress_ = address;
  if (browserNavigator_) browserNavigator_(address);
}

void MainWindow::SetAlwaysOnTop(bool on) {
  Qt::WindowFlags flags = windowFlags();
  flags.setFlag(Qt::WindowStaysOnTopHint, on);
  // Changing the native window's flags in place neither unmaps, moves nor activates it,
  // which setWindowFlags() would.
  overrideWindowFlags(flags);
  if (QWindow* native = windowHandle()) native->setFlags(flags);
}

bool MainWindow::IsAlwaysOnTop() const { return windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

MainWindow::WindowProc MainWindow::ReplaceWindowProc(WindowProc proc) {
  WindowProc previous = std::move(windowProc_);
  windowProc_ = std::move(proc);
  return previous;
}

intptr_t MainWindow::Deliver(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (!windowProc_) return 0;
  WindowProc proc = windowProc_;  // a handler may replace it while it runs
  return proc(Handle(), message, wParam, lParam);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (AskCanClose()) {
    event->accept();
  } else {
    event->ignore();
  }
}

}  // namespace tellavox
