#include "app/window/main_window.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "app/texts.h"
#include "app/window/pane_accessible.h"
#include "app/window/pane_reading.h"
#include "platform/codepage.h"
#include "platform/window_frame.h"

namespace tellavox {

namespace {

void Place(QWidget* w, const char* name, int left, int top, int width, int height) {
  w->setObjectName(QString::fromUtf8(name));
  w->setGeometry(left, top, width, height);
}

// Accessible names say which control holds what; descriptions say a little more.
void Describe(QWidget* w, const QString& name, const QString& description) {
  w->setAccessibleName(name);
  w->setAccessibleDescription(description);
}

}  // namespace

// The window's keys, seen before any control (an editable pane claims most keys itself):
// - Esc closes the window from any control, through the ordinary close path; in the menu
//   bar's keyboard mode it only leaves that mode.
// - F10 opens the first menu, as on other desktops.
// - Ctrl+Tab and Ctrl+Shift+Tab move the focus on, also out of a pane, where Tab is typed.
// - Shift+F10 opens the focused control's context menu, as the Menu key does (Qt's own).
// - An Alt that a screen reader's key handling delivers late does not close an open menu,
//   and the entry a menu opens on is announced to it.
class WindowKeys : public QObject {
 public:
  explicit WindowKeys(MainWindow* window) : QObject(window), window_(window) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (LateAltOverMenu(event)) return true;
    if (event->type() == QEvent::Show) {
      if (auto* menu = qobject_cast<QMenu*>(watched)) SayActiveEntrySoon(menu);
      return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != window_) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    switch (key->key()) {
      case Qt::Key_Escape:
        if (qobject_cast<QMenuBar*>(widget) != nullptr) return false;
        window_->close();
        return true;
      case Qt::Key_F10:
        if (mods == Qt::ShiftModifier) return OpenContextMenu(widget);
        if (mods != Qt::NoModifier) return false;
        if (QAction* first = window_->menuBar()->actions().value(0)) {
          window_->menuBar()->setActiveAction(first);
        }
        return true;
      case Qt::Key_Tab:
      case Qt::Key_Backtab:
        if (!(mods & Qt::ControlModifier) || (mods & (Qt::AltModifier | Qt::MetaModifier))) {
          return false;
        }
        window_->focusNextPrevChild(key->key() == Qt::Key_Tab && !(mods & Qt::ShiftModifier));
        return true;
      default:
        return false;
    }
  }

 private:
  // With a screen reader listening, Qt's accessibility bridge hands each key press to it
  // first and delivers the press only after its answer (a posted, not a spontaneous event),
  // while a shortcut has already been matched on the way: Alt+A opens the "about" menu
  // before the Alt press arrives, and that press with its release then reads as Alt alone,
  // which closes the menu again. Such a late Alt while a menu is open is dropped; the user's
  // own Alt over an open menu (spontaneous) keeps its meaning.
  static bool LateAltOverMenu(QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    if (event->spontaneous() || QApplication::activePopupWidget() == nullptr) return false;
    return static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt;
  }

  // A menu opened from the keyboard with its first entry chosen already (the next menu of
  // the bar after Right, a context menu from the keyboard) tells a screen reader nothing of
  // that entry: it goes on presenting the control that had the focus, and Down then seems to
  // skip the first entry. The chosen entry is announced as the focus once the menu shows.
  static void SayActiveEntrySoon(QMenu* menu) {
    QTimer::singleShot(0, menu, [menu] {
      QAction* active = menu->activeAction();
      if (active == nullptr || !menu->isVisible() || !QAccessible::isActive()) return;
      QAccessibleEvent focus(menu, QAccessible::Focus);
      focus.setChild(int(menu->actions().indexOf(active)));
      QAccessible::updateAccessibility(&focus);
    });
  }

  // The menu of the control with the focus, at its text cursor or its middle.
  static bool OpenContextMenu(QWidget* widget) {
    QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : widget;
    if (target->contextMenuPolicy() == Qt::NoContextMenu) return false;
    QPoint at = target->inputMethodQuery(Qt::ImCursorRectangle).toRect().bottomLeft();
    if (!target->rect().contains(at)) at = target->rect().center();
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &menu);
    return true;
  }

  MainWindow* window_;
};

MainWindow::MainWindow(WindowFrameMaker makeFrame)
    : QMainWindow(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                               Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint |
                               Qt::WindowStaysOnTopHint) {
  setWindowTitle(QStringLiteral("TELLAVOX"));
  BuildMenus();
  auto* client = new QWidget(this);
  setCentralWidget(client);
  BuildControls(client);
  frame_ = makeFrame(*this);
  ApplySize();
  // Centred on the whole screen, by the outer size.
  QRect screen = QGuiApplication::primaryScreen()->geometry();
  move((screen.width() - kOuterWidth) / 2, (screen.height() - kInitialHeight) / 2);
  qApp->installEventFilter(new WindowKeys(this));
  frame_->OnCannotKeepAbove([this] { emit cannotKeepAbove(); });
  // At the start and after each lookup the keys go to the transcription, ready to copy it.
  transcriptionPane_->setFocus();
}

void MainWindow::BuildMenus() {
  // Access keys go on characters the texts already have, so the texts read as they are.
  QMenu* about = menuBar()->addMenu(QStringLiteral("&about"));
  connect(about->addAction(QStringLiteral("&update")), &QAction::triggered, this,
          &MainWindow::updateRequested);
  connect(about->addAction(QStringLiteral("&introduction")), &QAction::triggered, this,
          &MainWindow::introductionRequested);
  connect(about->addAction(texts::kWordListEntry), &QAction::triggered, this,
          &MainWindow::wordListRequested);
  pauseEntry_ = about->addAction(texts::kPauseEntry);
  pauseEntry_->setCheckable(true);
  autostartEntry_ = about->addAction(texts::kAutostartEntry);
  autostartEntry_->setCheckable(true);
  selectionEntry_ = about->addAction(texts::kSelectionEntry);
  selectionEntry_->setCheckable(true);
  selectionEntry_->setToolTip(texts::kSelectionEntryTip);
  about->setToolTipsVisible(true);
  // Only the user's choice: setting the state from outside says nothing.
  connect(selectionEntry_, &QAction::triggered, this, &MainWindow::selectionLookupChosen);
  QMenu* trouble = menuBar()->addMenu(texts::kTroubleMenu);
  connect(trouble->addAction(texts::kForumEntry), &QAction::triggered, this,
          &MainWindow::forumRequested);
  connect(trouble->addAction(texts::kRestartEntry), &QAction::triggered, this,
          &MainWindow::restartRequested);
}

void MainWindow::BuildControls(QWidget* client) {
  InstallPaneAccessible();  // before a pane is first asked for its accessible interface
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
  wordLabel_->setToolTip(texts::kWordLabelTip);
  wordLabel_->installEventFilter(this);

  transcriptionPane_ = new ResultPane(client);
  Place(transcriptionPane_, "代码编辑框1", 0, 24, 200, 40);

  // The earlier a control is created, the higher it is drawn: the cover hides the notes and
  // the web view's place until the update area opens.
  QWidget* stacking[] = {cover_,       updateView_, releaseNotes_,     updateCaption_,
                         meaningPane_, wordLabel_,  transcriptionPane_};
  for (auto it = std::rbegin(stacking); it != std::rend(stacking); ++it) (*it)->raise();

  Describe(wordLabel_, texts::kWordLabelName, texts::kWordLabelDescription);
  wordLabel_->SetAccessibleSubject(wordLabel_->accessibleName());
  transcriptionPane_->setAccessibleName(texts::kTranscriptionName);
  new NoteAsDescription(*transcriptionPane_, texts::kTranscriptionDescription);
  meaningPane_->setAccessibleName(texts::kMeaningName);
  new NoteAsDescription(*meaningPane_, texts::kMeaningDescription);
  for (ResultPane* pane : {transcriptionPane_, meaningPane_}) new ResultInSight(*pane);
  auto* spoken = new SpokenResults(*client);
  spoken->Watch(*transcriptionPane_);
  spoken->Watch(*meaningPane_);
  stateNotice_ = new SpokenNotice(client);
  Describe(updateCaption_, texts::kUpdateCaptionName, texts::kUpdateCaptionDescription);
  updateCaption_->SetAccessibleSubject(updateCaption_->accessibleName());
  Describe(releaseNotes_, texts::kReleaseNotesName, texts::kReleaseNotesDescription);
  Describe(updateView_, texts::kUpdateViewName, texts::kUpdateViewDescription);
  Describe(cover_, texts::kCoverName, texts::kCoverDescription);
  client->installEventFilter(this);
}

void MainWindow::ShowControlsInSight() {
  const QRect client = centralWidget()->rect();
  QWidget* belowPanes[] = {cover_, updateView_, releaseNotes_, updateCaption_};
  for (QWidget* w : belowPanes) {
    const bool inSight = client.intersects(w->geometry()) && !(w == cover_ && coverLifted_);
    // Hiding a control that has the focus hands it on; the transcription is where it belongs.
    if (!inSight && w->hasFocus()) transcriptionPane_->setFocus();
    w->setVisible(inSight);
  }
}

void MainWindow::Announce(const QString& text) {
  if (QAccessible::isActive()) stateNotice_->Say(text);
}

void MainWindow::OpenUpdateArea(const Text& caption, const Text& notes) {
  updateCaption_->SetCaption(caption);
  SetReleaseNotes(notes);
  coverLifted_ = true;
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
  frame_->SetNormalSize({size.width(), size.height()});
  if (isMaximized()) return;  // the size comes back on restore
  if (!frame_->Resize({size.width(), size.height()})) resize(size);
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

void MainWindow::ShowSelectionLookup(bool offered, bool on) {
  selectionEntry_->setEnabled(offered);
  selectionEntry_->setChecked(offered && on);
  selectionEntry_->setToolTip(offered ? texts::kSelectionEntryTip
                                      : texts::kSelectionUnavailableTip);
}

bool MainWindow::IsAlwaysOnTop() const { return windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == centralWidget() && event->type() == QEvent::Resize) ShowControlsInSight();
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
