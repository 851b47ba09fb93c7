#include "app/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "platform/codepage.h"
#include "platform/linux/x11/x11_window_frame.h"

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
  // Centred on the whole screen, by the outer size.
  QRect screen = QGuiApplication::primaryScreen()->geometry();
  move((screen.width() - kOuterWidth) / 2, (screen.height() - kInitialHeight) / 2);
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
  // Created in this order, which is also the Tab order of those that take the focus.
  cover_ = new QWidget(client);
  Place(cover_, "图片框1", 73, 65, 256, 236);
  cover_->setAutoFillBackground(true);
  cover_->setFocusPolicy(Qt::NoFocus);

  updateView_ = new QWidget(client);
  Place(updateView_, "超文本浏览框1", 8, 256, 376, 40);
  updateView_->setFocusPolicy(Qt::StrongFocus);

  releaseNotes_ = new QLineEdit(client);
  Place(releaseNotes_, "编辑框1", 8, 88, 376, 164);
  releaseNotes_->setAlignment(Qt::AlignCenter);
  QPalette editColours = releaseNotes_->palette();
  editColours.setColor(QPalette::Base, Qt::white);
  editColours.setColor(QPalette::Text, Qt::black);
  releaseNotes_->setPalette(editColours);

  updateCaption_ = new TextLabel(client);
  Place(updateCaption_, "标签2", 160, 64, 80, 24);

  meaningPane_ = new ResultPane(client);
  Place(meaningPane_, "代码编辑框2", 201, 24, 192, 40);

  wordLabel_ = new TextLabel(client);
  Place(wordLabel_, "标签1", 8, 0, 384, 24);
  wordLabel_->setToolTip(QStringLiteral("单击朗读 英"));
  wordLabel_->installEventFilter(this);

  transcriptionPane_ = new ResultPane(client);
  Place(transcriptionPane_, "代码编辑框1", 0, 24, 200, 40);

  // The earlier a control is created, the higher it is drawn: the cover hides the notes and
  // the web view's place until the update area opens.
  QWidget* stacking[] = {cover_,       updateView_, releaseNotes_,     updateCaption_,
                         meaningPane_, wordLabel_,  transcriptionPane_};
  for (auto it = std::rbegin(stacking); it != std::rend(stacking); ++it) (*it)->raise();
}

void MainWindow::OpenUpdateArea(const Text& caption, const Text& notes) {
  updateCaption_->SetCaption(caption);
  SetReleaseNotes(notes);
  cover_->hide();
  SetHeight(kUpdateAreaHeight);
}

void MainWindow::SetReleaseNotes(const Text& notes) {
  releaseNotes_->setText(QString::fromStdString(Cp936ToUtf8(notes)));
}

void MainWindow::SetHeight(int outerHeight) {
  outerHeight_ = outerHeight;
  ApplySize();
}

void MainWindow::ApplySize() {
  int clientHeight = std::max(0, outerHeight_ - kFrameHeight);
  QSize size(kOuterWidth - kFrameWidth, menuBar()->sizeHint().height() + clientHeight);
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

void MainWindow::SetAlwaysOnTop(bool on) {
  Qt::WindowFlags flags = windowFlags();
  flags.setFlag(Qt::WindowStaysOnTopHint, on);
  // Changing the native window's flags in place neither unmaps, moves nor activates it,
  // which setWindowFlags() would.
  overrideWindowFlags(flags);
  if (QWindow* native = windowHandle()) native->setFlags(flags);
}

bool MainWindow::IsAlwaysOnTop() const { return windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // A click on the word label is a release of the left button over it.
  if (watched == wordLabel_ && event->type() == QEvent::MouseButtonRelease) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton &&
        wordLabel_->rect().contains(mouse->position().toPoint())) {
      emit pronunciationRequested(Accent::kBritish);
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  emit closing();
  event->accept();
}

}  // namespace tellavox
