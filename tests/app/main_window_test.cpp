#include "app/window/main_window.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <iterator>

#include <gtest/gtest.h>

#include "platform/linux/window_frame_for.h"

namespace tellavox {
namespace {

using Sci = QsciScintillaBase;

class MainWindowTest : public ::testing::Test {
 protected:
  MainWindowTest() {
    QObject::connect(&window, &MainWindow::closing, [this] { ++closings; });
  }
  QWidget* Control(const char* name) { return window.findChild<QWidget*>(QString::fromUtf8(name)); }
  MainWindow window{WindowFrameFor};
  int closings = 0;
};

struct ControlRow {
  QWidget* role;
  const char* name;
  const char* kind;  // the Qt class the control is built on
  QRect geometry;
  bool tabStop;
  bool inSightAtStart;  // inside the client area of the window's first height
};

bool ReportedShowing(QWidget* w) {
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
  return a != nullptr && !a->state().invisible;
}

TEST_F(MainWindowTest, ControlsStandWhereTheyBelong) {
  const ControlRow rows[] = {
      // clang-format off
      {&window.cover(),             "图片框1",      "QWidget",       {73, 65, 256, 236}, false, false},
      {&window.updateView(),        "超文本浏览框1", "QWidget",       {8, 256, 376, 40},  true,  false},
      {&window.releaseNotes(),      "编辑框1",      "QLineEdit",     {8, 88, 376, 164},  true,  false},
      {&window.updateCaption(),     "标签2",        "QLabel",        {160, 64, 80, 24},  false, false},
      {&window.meaningPane(),       "代码编辑框2",   "QsciScintilla", {201, 24, 192, 40}, true,  true},
      {&window.wordLabel(),         "标签1",        "QLabel",        {8, 0, 384, 24},    false, true},
      {&window.transcriptionPane(), "代码编辑框1",   "QsciScintilla", {0, 24, 200, 40},   true,  true},
      // clang-format on
  };
  window.show();
  QSet<QString> accessibleNames;
  for (const ControlRow& row : rows) {
    SCOPED_TRACE(row.name);
    QWidget* w = Control(row.name);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w, row.role);
    EXPECT_EQ(w->parentWidget(), window.centralWidget());
    EXPECT_EQ(w->geometry(), row.geometry);
    // What lies below the window's edge is neither shown nor reported as showing.
    EXPECT_EQ(w->isVisible(), row.inSightAtStart);
    EXPECT_EQ(ReportedShowing(w), row.inSightAtStart);
    EXPECT_EQ((w->focusPolicy() & Qt::TabFocus) != 0, row.tabStop);
    EXPECT_TRUE(w->inherits(row.kind));
    EXPECT_FALSE(w->accessibleName().isEmpty());
    EXPECT_FALSE(w->accessibleDescription().isEmpty());
    accessibleNames.insert(w->accessibleName());
  }
  EXPECT_EQ(accessibleNames.size(), static_cast<int>(std::size(rows)));
  EXPECT_EQ(window.transcriptionPane().accessibleName(), "音标");
  EXPECT_EQ(window.meaningPane().accessibleName(), "释义");
  // The whole layout shows once the window is high enough for it.
  window.SetHeight(MainWindow::kUpdateAreaHeight);
  QApplication::processEvents();
  for (const ControlRow& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(Control(row.name)->isVisible());
    EXPECT_TRUE(ReportedShowing(Control(row.name)));
  }
}

TEST_F(MainWindowTest, TabVisitsTheTabStopsInTheirOrder) {
  window.show();
  std::vector<QString> order;
  QWidget* w = Control("超文本浏览框1");
  for (int i = 0; i < 20 && order.size() < 4; ++i, w = w->nextInFocusChain()) {
    if ((w->focusPolicy() & Qt::TabFocus) && !w->objectName().isEmpty())
      order.push_back(w->objectName());
  }
  EXPECT_EQ(order,
            (std::vector<QString>{"超文本浏览框1", "编辑框1", "代码编辑框2", "代码编辑框1"}));
}

TEST_F(MainWindowTest, ClientAreaFollowsTheOuterHeight) {
  window.show();
  EXPECT_EQ(window.windowTitle(), "TELLAVOX");
  EXPECT_EQ(window.centralWidget()->size(), QSize(395, 64));
  // Nothing below the panes shows at the start.
  EXPECT_EQ(Control("代码编辑框1")->geometry().bottom() + 1, window.centralWidget()->height());
  window.SetHeight(355);
  EXPECT_EQ(window.centralWidget()->size(), QSize(395, 302));
  EXPECT_EQ(window.OuterHeight(), 355);
  // The window manager is told the edge does not drag; equal minimum and maximum sizes
  // would take its maximize action away as well.
  EXPECT_NE(window.minimumSize(), window.maximumSize());
  window.SetHeight(117);
  EXPECT_EQ(window.centralWidget()->size(), QSize(395, 64));
}

TEST_F(MainWindowTest, StartsCentredAndOnTop) {
  QRect screen = QGuiApplication::primaryScreen()->geometry();
  EXPECT_EQ(window.pos(), QPoint((screen.width() - 401) / 2, (screen.height() - 117) / 2));
  EXPECT_TRUE(window.IsAlwaysOnTop());
  window.show();
  window.SetAlwaysOnTop(false);
  EXPECT_FALSE(window.IsAlwaysOnTop());
  EXPECT_TRUE(window.isVisible());
  window.SetAlwaysOnTop(true);
  EXPECT_TRUE(window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(MainWindowTest, MaximizingShowsTheWholeLayout) {
  window.showMaximized();
  QApplication::processEvents();
  EXPECT_GE(window.centralWidget()->height(), 302);
  window.showNormal();
  QApplication::processEvents();
  EXPECT_EQ(window.centralWidget()->size(), QSize(395, 64));
}

// A menu text as it reads: the access key's "&" is not shown.
QString Shown(QString text) { return text.remove(QLatin1Char('&')); }

// Access keys are distinct among the titles and within each menu, and every text that has a
// character one can type (a Latin letter, "?") has one.
void ExpectAccessKeys(const QList<QAction*>& actions) {
  QSet<QKeySequence> keys;
  for (QAction* action : actions) {
    SCOPED_TRACE(action->text().toStdString());
    const QString text = action->text();
    const QKeySequence key = QKeySequence::mnemonic(text);
    const bool typeable = std::any_of(text.begin(), text.end(), [](QChar c) {
      return c.unicode() < 0x80 && (c.isLetter() || c == QLatin1Char('?'));
    });
    EXPECT_EQ(!key.isEmpty(), typeable);
    if (!key.isEmpty()) {
      EXPECT_FALSE(keys.contains(key));
    }
    keys.insert(key);
  }
}

TEST_F(MainWindowTest, MenusCarryTheirTextsInOrder) {
  std::vector<std::pair<QString, std::vector<QString>>> menus;
  ExpectAccessKeys(window.menuBar()->actions());
  for (QAction* menuAction : window.menuBar()->actions()) {
    std::vector<QString> items;
    ExpectAccessKeys(menuAction->menu()->actions());
    for (QAction* item : menuAction->menu()->actions()) {
      EXPECT_FALSE(item->isSeparator());
      EXPECT_TRUE(item->shortcut().isEmpty());
      // Only the settings are checkable.
      EXPECT_EQ(item->isCheckable(), item == &window.pauseEntry() ||
                                         item == &window.autostartEntry() ||
                                         item == &window.selectionEntry())
          << Shown(item->text()).toStdString();
      items.push_back(Shown(item->text()));
    }
    menus.emplace_back(Shown(menuAction->text()), items);
  }
  decltype(menus) expected = {
      {"about",
       {"update", "introduction", "生词表(W)…", "暂停取词(P)", "登录时启动(L)", "划词取词(S)"}},
      {"软件出问题了?", {"通过论坛联系我(Quorvale)", "重启软件"}},
  };
  EXPECT_EQ(menus, expected);
}

TEST_F(MainWindowTest, MenuItemsRaiseTheirCommands) {
  std::vector<std::string> raised;
  QObject::connect(&window, &MainWindow::updateRequested, [&] { raised.push_back("update"); });
  QObject::connect(&window, &MainWindow::introductionRequested,
                   [&] { raised.push_back("introduction"); });
  QObject::connect(&window, &MainWindow::wordListRequested, [&] { raised.push_back("word list"); });
  QObject::connect(&window, &MainWindow::forumRequested, [&] { raised.push_back("forum"); });
  QObject::connect(&window, &MainWindow::restartRequested, [&] { raised.push_back("restart"); });
  QObject::connect(&window, &MainWindow::selectionLookupChosen,
                   [&](bool on) { raised.push_back(on ? "selection on" : "selection off"); });
  for (QAction* menuAction : window.menuBar()->actions()) {
    for (QAction* item : menuAction->menu()->actions()) item->trigger();
  }
  EXPECT_EQ(raised, (std::vector<std::string>{"update", "introduction", "word list", "selection on",
                                              "forum", "restart"}));
}

TEST_F(MainWindowTest, PanesAreEditableUtf8PanesWithoutScrollBars) {
  const std::pair<unsigned int, long> expected[] = {
      {Sci::SCI_GETREADONLY, 0},
      {Sci::SCI_GETHSCROLLBAR, 0},
      {Sci::SCI_GETVSCROLLBAR, 0},
      {Sci::SCI_GETVIEWWS, 0},
      {Sci::SCI_GETVIEWEOL, 0},
      {Sci::SCI_GETEOLMODE, Sci::SC_EOL_CRLF},
      {Sci::SCI_GETCARETFORE, 0x000000},
      {Sci::SCI_GETCARETLINEVISIBLE, 0},
      {Sci::SCI_GETCARETLINEBACK, 0xFFFFFF},
      {Sci::SCI_GETCARETPERIOD, 500},
      {Sci::SCI_GETCARETWIDTH, 1},
      {Sci::SCI_GETCODEPAGE, 65001},
      {Sci::SCI_GETINDENTATIONGUIDES, 0},
      {Sci::SCI_GETWRAPMODE, Sci::SC_WRAP_WORD},  // a large font wraps, nothing is cut
  };
  for (ResultPane* pane : {&window.transcriptionPane(), &window.meaningPane()}) {
    SCOPED_TRACE(pane->objectName().toStdString());
    for (auto [message, value] : expected) {
      EXPECT_EQ(pane->SendScintilla(message), value) << "message " << message;
    }
    EXPECT_EQ(pane->SendScintilla(Sci::SCI_GETMARGINWIDTHN, 1ul), 0);
  }
}

TEST_F(MainWindowTest, PaneInsertGoesToTheCaretAndKeepsItInFront) {
  ResultPane& pane = window.transcriptionPane();
  pane.InsertAtCaret("ab");
  pane.SendScintilla(Sci::SCI_GOTOPOS, 1ul);
  pane.InsertAtCaret("\r\nX");
  EXPECT_EQ(pane.Bytes(), "a\r\nXb");
  EXPECT_EQ(pane.SendScintilla(Sci::SCI_GETCURRENTPOS), 1);
  pane.Clear();
  EXPECT_EQ(pane.Bytes(), "");
  EXPECT_EQ(pane.SendScintilla(Sci::SCI_GETCURRENTPOS), 0);
  pane.InsertAtCaret(std::string_view());  // an empty view inserts nothing and does not crash
  EXPECT_EQ(pane.Bytes(), "");
}

// Ctrl+Z after two copies (hello, then tomato) must not bring hello's result back under
// tomato; what the user types into a pane stays undoable.
TEST_F(MainWindowTest, FillingAPaneIsNoUndoableEdit) {
  window.show();
  ResultPane& pane = window.transcriptionPane();
  window.activateWindow();
  pane.setFocus();
  QApplication::processEvents();
  auto press = [&](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers, key == Qt::Key_X ? "x" : "");
    QApplication::sendEvent(&pane, &event);
  };
  for (const char* result : {"\r\n[hello]", "\r\n[tomato]"}) {
    pane.Clear();
    pane.InsertAtCaret(result);
  }
  const std::string tomato = pane.Bytes();
  press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(pane.Bytes(), tomato) << "undo brought back an earlier fill";
  EXPECT_EQ(pane.SendScintilla(Sci::SCI_CANUNDO), 0);
  press(Qt::Key_X);
  EXPECT_EQ(pane.Bytes(), "x" + tomato);
  press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(pane.Bytes(), tomato) << "the user's own typing is undoable";
}

TEST_F(MainWindowTest, TabAndEnterTypedInAPaneGoToThePane) {
  window.show();
  ResultPane& pane = window.transcriptionPane();
  window.activateWindow();
  pane.setFocus();
  QApplication::processEvents();
  ASSERT_TRUE(pane.hasFocus());
  for (int key : {Qt::Key_Tab, Qt::Key_Return}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&pane, &press);
  }
  EXPECT_EQ(pane.Bytes(), "\t\r\n");
  EXPECT_TRUE(pane.hasFocus());
}

TEST_F(MainWindowTest, EscapeClosesThroughTheClosePathFromEachControl) {
  for (const char* name : {"代码编辑框1", "代码编辑框2", "编辑框1"}) {
    SCOPED_TRACE(name);
    window.show();
    closings = 0;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(Control(name), &press);
    EXPECT_EQ(closings, 1);
    EXPECT_FALSE(window.isVisible());
  }
}

TEST_F(MainWindowTest, LabelsShowPlainTextAndGiveTheirBytesBack) {
  TextLabel& label = window.wordLabel();
  label.SetCaption("<b>x</b>");
  EXPECT_EQ(label.textFormat(), Qt::PlainText);
  EXPECT_EQ(label.text(), "<b>x</b>");
  // 936 bytes, including a pair that is not valid 936, come back unchanged.
  Text bytes = "\xC4\xE3\xBA\xC3 \x80\x20 \xFF";
  label.SetCaption(bytes);
  EXPECT_EQ(label.Caption(), bytes);
  EXPECT_EQ(label.text().left(2), QString::fromUtf8("你好"));
  EXPECT_EQ(label.alignment(), Qt::AlignCenter);
  EXPECT_FALSE(label.wordWrap());
}

TEST_F(MainWindowTest, AHugeCaptionIsKeptWholeButShownInPart) {
  std::string huge(10 * 1024 * 1024, 'a');
  huge[1023] = '\xC4';  // a two-byte character across the shown part's end
  huge[1024] = '\xE3';
  Text caption{std::string_view(huge)};
  window.wordLabel().SetCaption(caption);
  EXPECT_EQ(window.wordLabel().Caption(), caption);
  EXPECT_EQ(window.wordLabel().text(), QString(1023, 'a') + QString::fromUtf8("你"));
}

TEST_F(MainWindowTest, TheUpdateAreaOpensWithItsCaptionAndNotesAndTheCoverGone) {
  window.show();
  EXPECT_FALSE(window.cover().isVisible()) << "below the window's edge";
  window.OpenUpdateArea("\xD3\xD0", "v1.1 \xD0\xC2");
  EXPECT_EQ(window.updateCaption().Caption(), "\xD3\xD0");
  EXPECT_EQ(window.releaseNotes().text(), QString::fromUtf8("v1.1 新"));
  EXPECT_EQ(window.releaseNotes().alignment(), Qt::AlignCenter);
  EXPECT_TRUE(window.cover().isHidden());
  EXPECT_EQ(window.OuterHeight(), MainWindow::kUpdateAreaHeight);
  EXPECT_TRUE(window.updateView().isVisible());
  EXPECT_TRUE(window.releaseNotes().isVisible());
}

}  // namespace
}  // namespace tellavox

namespace tellavox {
namespace {

// Presses a key in the open menu or else in the control with the focus, as the keyboard does.
void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWidget* target = QApplication::activePopupWidget() != nullptr ? QApplication::activePopupWidget()
                                                                 : QApplication::focusWidget();
  ASSERT_NE(target, nullptr);
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  QApplication::sendEvent(target, &press);
}

class MainWindowKeysTest : public MainWindowTest {
 protected:
  void SetUp() override {
    window.show();
    window.activateWindow();
    QApplication::processEvents();
  }
  QString Focused() {
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
  }
  /// The controls Ctrl+Tab visits from the focused one until it comes back (at most 10).
  std::vector<QString> CtrlTabRound(Qt::KeyboardModifiers extra = Qt::NoModifier) {
    std::vector<QString> visited;
    const QString start = Focused();
    for (int i = 0; i < 10; ++i) {
      Press(Qt::Key_Tab, Qt::ControlModifier | extra);
      visited.push_back(Focused());
      if (visited.back() == start) break;
    }
    return visited;
  }
};

TEST_F(MainWindowKeysTest, CtrlTabGoesRoundTheVisibleControlsFromTheTranscription) {
  EXPECT_EQ(Focused(), "代码编辑框1");
  EXPECT_EQ(CtrlTabRound(), (std::vector<QString>{"代码编辑框2", "代码编辑框1"}));
  EXPECT_EQ(CtrlTabRound(Qt::ShiftModifier), (std::vector<QString>{"代码编辑框2", "代码编辑框1"}));
  // Nothing was typed into the panes on the way.
  EXPECT_EQ(window.transcriptionPane().Bytes(), "");
  EXPECT_EQ(window.meaningPane().Bytes(), "");

  window.SetHeight(MainWindow::kUpdateAreaHeight);
  QApplication::processEvents();
  EXPECT_EQ(CtrlTabRound(),
            (std::vector<QString>{"超文本浏览框1", "编辑框1", "代码编辑框2", "代码编辑框1"}));
  EXPECT_EQ(CtrlTabRound(Qt::ShiftModifier),
            (std::vector<QString>{"代码编辑框2", "编辑框1", "超文本浏览框1", "代码编辑框1"}));
}

TEST_F(MainWindowKeysTest, FocusLeftBelowTheEdgeComesBackToTheTranscription) {
  window.showMaximized();
  QApplication::processEvents();
  ASSERT_TRUE(window.releaseNotes().isVisible());
  window.releaseNotes().setFocus();
  window.showNormal();
  QApplication::processEvents();
  EXPECT_FALSE(window.releaseNotes().isVisible());
  EXPECT_EQ(Focused(), "代码编辑框1");
}

TEST_F(MainWindowKeysTest, F10OpensTheFirstMenuWhoseEscLeavesTheWindowOpen) {
  Press(Qt::Key_F10);
  QApplication::processEvents();
  QAction* first = window.menuBar()->actions().value(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(window.menuBar()->activeAction(), first);
  EXPECT_TRUE(first->menu()->isVisible());
  // Esc closes the open menu, then leaves the menu bar, before it closes the window.
  auto inMenus = [&] {
    return QApplication::activePopupWidget() != nullptr ||
           QApplication::focusWidget() == window.menuBar();
  };
  for (int i = 0; i < 5 && inMenus(); ++i) {
    Press(Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(closings, 0);
  }
  EXPECT_FALSE(first->menu()->isVisible());
  EXPECT_EQ(Focused(), "代码编辑框1");
  Press(Qt::Key_Escape);
  EXPECT_EQ(closings, 1);
}

TEST_F(MainWindowKeysTest, ShiftF10OpensThePanesContextMenu) {
  Press(Qt::Key_F10, Qt::ShiftModifier);
  QApplication::processEvents();
  QWidget* popup = QApplication::activePopupWidget();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->inherits("QMenu"));
  EXPECT_EQ(window.menuBar()->activeAction(), nullptr);
  popup->close();
  EXPECT_EQ(closings, 0);
}

}  // namespace
}  // namespace tellavox
