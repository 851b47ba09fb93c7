// The word list's window offscreen: keys as a user presses them (Ctrl+A, Ctrl+C, Delete), the
// real Qt clipboard's content, clearing, export failures and the export dialog's folder,
// keeping the list, what a screen reader is told, and where the window opens.
#include "app/wordlist/word_list_window.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <optional>

#include <gtest/gtest.h>

#include "app/texts.h"
#include "app/wordlist/qt_table_clipboard.h"
#include "app/wordlist/window_placement.h"
#include "platform/linux/qt_clipboard.h"
#include "tests/wordlist/fault_folders.h"
#include "tests/wordlist/faulty_vfs.h"
#include "tests/wordlist/temp_folder.h"

namespace tellavox {
namespace {

FinishedLookup Lookup(const std::string& word, const std::string& meaning) {
  FinishedLookup l;
  l.copied = word;
  l.transcriptions = {"[" + word + "]", "[" + word + "ʊ]"};
  l.sources = {TranscriptionSource::kOnlineDictionary, TranscriptionSource::kSynthesised};
  l.meaning = meaning;
  return l;
}

void Press(QWidget& w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, mods);
  QApplication::sendEvent(&w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, mods);
  QApplication::sendEvent(&w, &release);
}

// Makes w the active window, as a click on it would; false when it did not become so.
bool Activate(QWidget& w) {
  w.activateWindow();
  for (int i = 0; i < 100 && QApplication::activeWindow() != &w; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return QApplication::activeWindow() == &w;
}

struct WindowTest : testing::Test {
  TempFolder folder;
  std::string storePath = folder / "tellavox/words.sqlite";
  QtTableClipboard clipboard;
  std::vector<QString> asked;
  bool answer = true;
  std::unique_ptr<WordListWindow> window = NewWindow();

  std::unique_ptr<WordListWindow> NewWindow() {
    return std::make_unique<WordListWindow>(clipboard, storePath,
                                            [this](QWidget*, const QString& question) {
                                              asked.push_back(question);
                                              return answer;
                                            });
  }
  void AddThree() {
    window->Add(Lookup("apple", "n. 苹果"));
    window->Add(Lookup("rock & roll", "摇滚 <乐>"));
    window->Add(Lookup("cherry", "n. 樱桃"));
  }
  QString Cell(int row, int column) {
    return window->table().model()->index(row, column).data().toString();
  }
  const QMimeData& Copied() { return *QGuiApplication::clipboard()->mimeData(); }
};

TEST_F(WindowTest, IsAnOrdinaryTitledWindowThatAddingNeitherShowsNorFocuses) {
  EXPECT_EQ(window->windowTitle(), QStringLiteral("生词表 — TELLAVOX"));
  EXPECT_FALSE(window->windowFlags() & Qt::WindowStaysOnTopHint);
  QWidget other;
  other.show();
  ASSERT_TRUE(Activate(other));
  AddThree();
  EXPECT_FALSE(window->isVisible());
  window->ShowWindow();
  ASSERT_TRUE(Activate(other));
  window->Add(Lookup("date", "n. 日期"));
  QCoreApplication::processEvents();
  EXPECT_EQ(QApplication::activeWindow(), &other);
  QStringList headers;
  for (int c = 0; c < 4; ++c) {
    headers << window->table().model()->headerData(c, Qt::Horizontal).toString();
  }
  EXPECT_EQ(headers, QStringList({"单词", "英", "美", "释义"}));
  EXPECT_EQ(Cell(0, 0), QStringLiteral("date"));
  EXPECT_EQ(Cell(0, 1), QStringLiteral("[date]"));
  EXPECT_EQ(Cell(0, 2), QStringLiteral("合成: [dateʊ]"));  // not the dictionary's: marked
  EXPECT_EQ(Cell(3, 0), QStringLiteral("apple"));
  // Copying a word again moves it up; what never enters does not.
  window->Add(Lookup("  apple ", "n. 苹果树"));
  FinishedLookup nothing;  // nothing found, nothing proposed: no row
  nothing.copied = "[date]";
  window->Add(nothing);
  EXPECT_EQ(window->list().size(), 4u);
  EXPECT_EQ(Cell(0, 3), QStringLiteral("n. 苹果树"));
  // Every control has a name a screen reader says, and the table has the keys.
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (w->focusPolicy() == Qt::NoFocus || !w->isVisibleTo(window.get())) continue;
    const auto* button = qobject_cast<QAbstractButton*>(w);
    EXPECT_TRUE(!w->accessibleName().isEmpty() || (button && button->text().contains('&')))
        << w->metaObject()->className();
  }
}

TEST_F(WindowTest, CtrlAThenCtrlCPutsTheWholeTableAsHtmlAndTabsMarkedOwn) {
  AddThree();
  window->show();
  Press(window->table(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(window->table().selectionModel()->selectedRows().size(), 3);
  Press(window->table(), Qt::Key_C, Qt::ControlModifier);
  const QMimeData& data = Copied();
  EXPECT_TRUE(data.hasFormat(QLatin1String(kOwnContentType)));  // not looked up
  ASSERT_TRUE(data.hasHtml());
  const QString html = data.html();
  EXPECT_TRUE(html.contains(QStringLiteral("<th>单词</th><th>英</th><th>美</th><th>释义</th>")));
  EXPECT_TRUE(html.contains(QStringLiteral(">rock &amp; roll</td>")));
  EXPECT_TRUE(html.contains(QStringLiteral("摇滚 &lt;乐&gt;")));
  EXPECT_LT(html.indexOf(QStringLiteral("cherry")), html.indexOf(QStringLiteral("apple")));
  EXPECT_EQ(data.text(),
            QStringLiteral("单词\t英\t美\t释义\n"
                           "cherry\t[cherry]\t合成: [cherryʊ]\tn. 樱桃\n"
                           "rock & roll\t[rock & roll]\t合成: [rock & rollʊ]\t摇滚 <乐>\n"
                           "apple\t[apple]\t合成: [appleʊ]\tn. 苹果\n"));
}

TEST_F(WindowTest, CopiesTheSelectedRowsOrAllWhenNoneIsSelected) {
  AddThree();
  window->table().selectRow(1);
  Press(window->table(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(
      Copied().text(),
      QStringLiteral(
          "单词\t英\t美\t释义\nrock & roll\t[rock & roll]\t合成: [rock & rollʊ]\t摇滚 <乐>\n"));
  window->table().clearSelection();
  window->CopyTable();  // "复制表格(&C)"
  EXPECT_EQ(Copied().text().count('\n'), 4);
}

TEST_F(WindowTest, DeleteRemovesTheSelectedRowsAndClearingAsksFirst) {
  AddThree();
  window->Add(Lookup("date", "n. 日期"));
  window->table().selectRow(1);  // cherry
  window->table().selectionModel()->select(window->table().model()->index(3, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
  Press(window->table(), Qt::Key_Delete);
  ASSERT_EQ(window->list().size(), 2u);
  EXPECT_EQ(window->list().at(0).word, "date");
  EXPECT_EQ(window->list().at(1).word, "rock & roll");
  answer = false;
  window->ClearAll();
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_EQ(window->list().size(), 2u);
  answer = true;
  window->ClearAll();
  EXPECT_TRUE(window->list().empty());
  EXPECT_EQ(window->table().model()->rowCount(), 0);
}

TEST_F(WindowTest, AFailedExportSaysWhyInTheWindow) {
  AddThree();
  std::filesystem::create_directory(folder / "folder.csv");
  EXPECT_FALSE(window->ExportTo(folder / "folder.csv", ExportFormat::kCsv));
  EXPECT_TRUE(window->statusLine().isVisibleTo(window.get()));
  EXPECT_TRUE(window->statusLine().text().contains(QStringLiteral("文件夹")));
  EXPECT_TRUE(window->ExportTo(folder / "cards.txt", ExportFormat::kFlashcards));
  EXPECT_TRUE(std::filesystem::file_size(folder / "cards.txt") > 0);
}

TEST_F(WindowTest, KeepingTheListStoresItUntilUncheckedAndConfirmed) {
  window->Add(Lookup("before", "kept too"));
  EXPECT_FALSE(WordStore::Exists(storePath));  // nothing is written unless asked
  window->SetKept(true);
  ASSERT_TRUE(window->IsKept()) << window->statusLine().text().toStdString();
  AddThree();
  window->FlushStore();
  window = NewWindow();  // the next run: the file's existence is the setting
  window->FlushStore();  // opened on the store's thread
  EXPECT_TRUE(window->IsKept());
  ASSERT_EQ(window->list().size(), 4u);
  EXPECT_EQ(window->list().at(0).word, "cherry");
  EXPECT_EQ(window->list().at(3).word, "before");
  EXPECT_EQ(window->list().at(0).sources[1], TranscriptionSource::kSynthesised);
  answer = false;
  window->SetKept(false);
  EXPECT_TRUE(window->IsKept());
  EXPECT_TRUE(WordStore::Exists(storePath));
  answer = true;
  window->SetKept(false);
  EXPECT_FALSE(window->IsKept());
  EXPECT_FALSE(WordStore::Exists(storePath));
  EXPECT_EQ(window->list().size(), 4u);  // the run's list goes on
  EXPECT_EQ(asked.size(), 2u);
}

TEST_F(WindowTest, ADamagedStoreIsMovedAsideAndTheWindowSaysSo) {
  std::filesystem::create_directories(folder / "tellavox");
  { std::ofstream(storePath) << "not a word list"; }
  window = NewWindow();
  window->FlushStore();
  EXPECT_TRUE(window->IsKept());
  EXPECT_TRUE(window->statusLine().text().contains(QStringLiteral("已损坏")));
  EXPECT_TRUE(window->list().empty());
}

TEST_F(WindowTest, AFullDiskIsShownAndTheListGoesOn) {
  std::filesystem::create_directories(folder / "tellavox");
  SmallFileSystem small(folder / "tellavox", 256);
  if (!small.mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
  window->SetKept(true);
  ASSERT_TRUE(window->IsKept()) << window->statusLine().text().toStdString();
  const std::string meaning(4000, 'm');  // 256 kB hold far fewer than 200 of these
  for (int i = 0; i < 200; ++i) window->Add(Lookup("w" + std::to_string(i), meaning));
  window->FlushStore();
  QCoreApplication::processEvents();  // the writer's report comes back to the GUI thread
  EXPECT_TRUE(window->statusLine().text().contains(QStringLiteral("磁盘已满")))
      << window->statusLine().text().toStdString();
  EXPECT_EQ(window->list().size(), 200u);
  EXPECT_TRUE(window->IsKept());
}

// Each removal a model reports is work for the view and, with a screen reader listening, an
// event the accessibility bridge handles and sends; thousands of them froze the window for
// seconds. Rows go in one change per run of neighbouring rows, and many runs are one reset.
TEST_F(WindowTest, DeletingManyRowsIsAFewChangesNotOneARow) {
  for (size_t i = 0; i < WordList::kMostRows; ++i) {
    window->Add(Lookup("w" + std::to_string(i), "m"));  // w9999 on top
  }
  int removals = 0;
  int resets = 0;
  QAbstractItemModel& model = *window->table().model();
  QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [&removals] { ++removals; });
  QObject::connect(&model, &QAbstractItemModel::modelReset, [&resets] { ++resets; });
  auto select = [this](std::initializer_list<std::pair<int, int>> runs) {
    QItemSelection selection;
    for (const auto& [first, last] : runs) {
      selection.select(window->table().model()->index(first, 0),
                       window->table().model()->index(last, 3));
    }
    window->table().selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  };
  struct Case {
    const char* what;
    std::function<void()> pick;
    int removals;
    int resets;
    size_t left;
    const char* top;    // the word on top afterwards
    int row;            // the row whose word is checked
    const char* there;  // that word
  } cases[] = {
      {"a block and one more row: two removals",
       [&] {
         select({{10, 19}, {30, 30}});
       },
       2, 0, 9989, "w9999", 20, "w9968"},
      {"every other row of the top 40: one reset",
       [&] {
         QItemSelection rows;
         for (int r = 0; r < 40; r += 2) {
           rows.select(model.index(r, 0), model.index(r, 3));
         }
         window->table().selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
       },
       0, 1, 9969, "w9998", 1, "w9996"},
      {"Ctrl+A: every row in one change",
       [&] { Press(window->table(), Qt::Key_A, Qt::ControlModifier); }, 1, 0, 0, "", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    removals = resets = 0;
    c.pick();
    Press(window->table(), Qt::Key_Delete);
    EXPECT_EQ(removals, c.removals);
    EXPECT_EQ(resets, c.resets);
    ASSERT_EQ(window->list().size(), c.left);
    ASSERT_EQ(model.rowCount(), static_cast<int>(c.left));
    if (c.left == 0) continue;
    EXPECT_EQ(window->list().at(0).word, c.top);
    EXPECT_EQ(window->list().at(static_cast<size_t>(c.row)).word, c.there);
    EXPECT_EQ(Cell(c.row, 0), QString::fromUtf8(c.there));
  }
}

// What the test's environment variables were, put back at the end.
class SavedVariable {
 public:
  explicit SavedVariable(const char* name) : name_(name) {
    if (const char* value = std::getenv(name)) value_ = value;
  }
  ~SavedVariable() {
    if (value_) {
      setenv(name_, value_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> value_;
};

// The export dialog starts in the user's documents folder, or at home where there is none,
// never in the working directory (for an installed program started from the menu, the
// program's folder).
TEST_F(WindowTest, TheExportDialogOpensInDocumentsElseAtHome) {
  SavedVariable home("HOME"), config("XDG_CONFIG_HOME");
  const QString working = QDir::currentPath();
  std::filesystem::create_directories(folder / "work");
  std::filesystem::create_directories(folder / "config");  // no user-dirs.dirs: ~/Documents
  setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
  QDir::setCurrent(QString::fromStdString(folder / "work"));
  AddThree();
  QPushButton* exportButton = nullptr;
  for (QPushButton* b : window->findChildren<QPushButton*>()) {
    if (b->text() == texts::kExportButton) exportButton = b;
  }
  ASSERT_NE(exportButton, nullptr);
  for (const bool documents : {true, false}) {
    SCOPED_TRACE(documents ? "with ~/Documents" : "without ~/Documents");
    const std::string homeFolder = folder / (documents ? "home1" : "home2");
    std::filesystem::create_directories(homeFolder);
    if (documents) std::filesystem::create_directories(homeFolder + "/Documents");
    setenv("HOME", homeFolder.c_str(), 1);
    QString shownFolder;
    QString shownFile;
    // The dialog is modal: it is read and closed from the event loop it runs.
    int polls = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr && ++polls < 500) return;
      if (dialog != nullptr) {
        shownFolder = dialog->directory().absolutePath();
        shownFile = dialog->selectedFiles().value(0);
        dialog->reject();
      }
      poll.stop();
    });
    poll.start(10);
    exportButton->click();
    poll.stop();
    const QString expected =
        QString::fromStdString(homeFolder) + (documents ? QStringLiteral("/Documents") : QString());
    EXPECT_EQ(shownFolder.toStdString(), expected.toStdString());
    EXPECT_EQ(shownFile.toStdString(), (expected + QStringLiteral("/生词表.csv")).toStdString());
  }
  QDir::setCurrent(working);
}

// Each time a widget starts showing, its accessible name then.
class ShownNames : public QObject {
 public:
  std::vector<QString> names;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      names.push_back(static_cast<QWidget*>(watched)->accessibleName());
    }
    return false;
  }
};

// The status line is said as it changes, wherever the keys are: through a notification
// (its accessible role) that starts showing with the line's text as its name, which the
// accessibility bridge reports and screen readers present from any window.
TEST_F(WindowTest, TheStatusLineIsSaidAsANotification) {
  window->show();
  QWidget* notice = nullptr;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    if (a != nullptr && a->role() == QAccessible::Notification) notice = w;
  }
  ASSERT_NE(notice, nullptr) << "no notification in the window";
  EXPECT_EQ(notice->focusPolicy(), Qt::NoFocus);
  ShownNames shown;
  notice->installEventFilter(&shown);
  window->CopyTable();  // nothing to copy yet
  AddThree();
  window->table().selectRow(0);
  window->table().selectionModel()->select(window->table().model()->index(2, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
  Press(window->table(), Qt::Key_C, Qt::ControlModifier);
  std::filesystem::create_directory(folder / "folder.csv");
  window->ExportTo(folder / "folder.csv", ExportFormat::kCsv);
  window->ExportTo(folder / "list.md", ExportFormat::kMarkdown);
  ASSERT_EQ(shown.names.size(), 4u);
  EXPECT_EQ(shown.names[0], texts::kNothingToCopyStatus);
  EXPECT_EQ(shown.names[1], QStringLiteral("已复制 2 行"));
  EXPECT_TRUE(shown.names[2].contains(QStringLiteral("文件夹"))) << shown.names[2].toStdString();
  EXPECT_EQ(shown.names[3],
            QStringLiteral("已导出 3 个单词到 %1").arg(QString::fromStdString(folder / "list.md")));
  EXPECT_EQ(window->statusLine().text(), shown.names[3]);
}

// Where the list opens beside a window kept above all others, on a 1280×800 screen (and at
// scale 2, where Qt's screen is 640×400): never under it, whole on the screen, as large as the
// free part allows but not smaller than the least size; where no part is free enough, the
// whole size where it is covered least.
TEST(WindowPlacement, OpensWhereTheWindowKeptAboveDoesNotCoverIt) {
  struct Case {
    const char* what;
    QRect above;
    QRect screen;
    QSize wanted;
    QSize least;
    QRect placed;
  } cases[] = {
      {"it is on another screen: centred", QRect(2000, 0, 401, 117), QRect(0, 0, 1280, 800),
       QSize(562, 424), QSize(300, 200), QRect(359, 188, 562, 424)},
      {"above the centre: below it, as high as the rest of the screen", QRect(439, 341, 401, 117),
       QRect(0, 0, 1280, 800), QSize(562, 424), QSize(300, 200), QRect(358, 458, 562, 342)},
      {"at the bottom: above it", QRect(439, 683, 401, 117), QRect(0, 0, 1280, 800),
       QSize(562, 424), QSize(300, 200), QRect(358, 259, 562, 424)},
      {"a full-width bar at the top: below it", QRect(0, 0, 1280, 120), QRect(0, 0, 1280, 800),
       QSize(562, 424), QSize(300, 200), QRect(358, 120, 562, 424)},
      {"at the left, full height: to its right", QRect(0, 0, 401, 800), QRect(0, 0, 1280, 800),
       QSize(562, 424), QSize(300, 200), QRect(401, 0, 562, 424)},
      {"scale 2, the free parts hold the least size", QRect(119, 141, 401, 117),
       QRect(0, 0, 640, 400), QSize(562, 424), QSize(480, 130), QRect(38, 258, 562, 142)},
      {"scale 2, no free part holds it: the corner where it is covered least",
       QRect(119, 141, 401, 117), QRect(0, 0, 640, 400), QSize(300, 300), QSize(480, 160),
       QRect(340, 0, 300, 300)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QRect placed = PlaceUncovered(c.above, c.screen, c.wanted, c.least);
    EXPECT_EQ(placed, c.placed);
    EXPECT_TRUE(c.screen.contains(placed));
  }
}

// The window opened from a window kept above (the main window): under it the first time,
// the list moves beside it; where the user then moved it clear of that window, it stays.
TEST_F(WindowTest, OpensBesideTheWindowKeptAboveAndStaysWhereTheUserPutIt) {
  QWidget above(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  above.setGeometry(
      QRect(QPoint(0, 0), QSize(401, 117)).translated(screen.center() - QPoint(200, 58)));
  above.show();
  window->ShowWindow(&above);
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(window->frameGeometry().intersects(above.frameGeometry()))
      << window->frameGeometry().x() << "," << window->frameGeometry().y();
  EXPECT_TRUE(screen.contains(window->frameGeometry()));
  window->close();
  const QPoint clear = screen.topLeft();
  window->resize(300, 200);
  window->move(clear);
  window->ShowWindow(&above);
  EXPECT_EQ(window->pos(), clear);
}

// A kept row shows once its commit has returned: a kill right after it shows loses nothing.
TEST_F(WindowTest, AKeptRowShowsOnceItIsCommitted) {
  window->SetKept(true);
  window->FlushStore();
  window->Add(Lookup("apple", "n. 苹果"));
  EXPECT_TRUE(window->list().empty());  // not yet: its commit has not been reported
  window->FlushStore();
  ASSERT_EQ(window->list().size(), 1u);
  EXPECT_EQ(WordStore::Open(storePath).opening.rows.size(), 1u);
}

TEST_F(WindowTest, AFullDiskLineGoesOnceTheRowsAreSaved) {
  FaultyVfs vfs;  // before the store opens its file through it
  window->SetKept(true);
  window->FlushStore();
  vfs.SetDiskFull(true);
  window->Add(Lookup("apple", "n. 苹果"));
  window->FlushStore();
  EXPECT_TRUE(window->statusLine().text().contains(QStringLiteral("磁盘已满")));
  EXPECT_EQ(window->list().size(), 1u);  // shown all the same
  vfs.SetDiskFull(false);
  window->Add(Lookup("cherry", "n. 樱桃"));
  window->FlushStore();
  EXPECT_FALSE(window->statusLine().isVisibleTo(window.get()))
      << window->statusLine().text().toStdString();
  EXPECT_EQ(WordStore::Open(storePath).opening.rows.size(), 2u);
}

TEST_F(WindowTest, ATickThatFailsLeavesNoFileAndTheBoxUnticked) {
  FaultyVfs vfs;
  vfs.SetDiskFull(true);
  window->Add(Lookup("apple", "n. 苹果"));
  window->SetKept(true);
  window->FlushStore();
  EXPECT_FALSE(window->IsKept());
  EXPECT_FALSE(WordStore::Exists(storePath));
  EXPECT_EQ(window->list().size(), 1u);
}

// Two instances: when one unticks (deleting the file) the other notices at its next commit.
TEST_F(WindowTest, AnotherInstanceDeletingTheFileUnticksThisOne) {
  window->SetKept(true);
  window->Add(Lookup("apple", "n. 苹果"));
  window->FlushStore();
  std::unique_ptr<WordListWindow> other = NewWindow();
  other->FlushStore();
  ASSERT_TRUE(other->IsKept());
  other->SetKept(false);
  ASSERT_FALSE(WordStore::Exists(storePath));
  window->Add(Lookup("cherry", "n. 樱桃"));
  window->FlushStore();
  EXPECT_FALSE(window->IsKept());
  EXPECT_TRUE(window->statusLine().text().contains(QStringLiteral("已被删除")))
      << window->statusLine().text().toStdString();
  EXPECT_EQ(window->list().size(), 2u);  // kept in memory
  EXPECT_FALSE(WordStore::Exists(storePath));
}

// What is at the path is left alone, and the window says what it found.
TEST_F(WindowTest, ALinkOrANewerFileIsLeftAloneAndSaid) {
  std::filesystem::create_directories(folder / "tellavox");
  const std::string elsewhere = folder / "elsewhere.sqlite";
  WordStore::Open(elsewhere).store->Add(WordRow{"kept", {"[kept]", ""}, {}, "保留"});
  std::filesystem::create_symlink(elsewhere, storePath);
  window = NewWindow();
  window->FlushStore();
  EXPECT_FALSE(window->IsKept());
  EXPECT_TRUE(window->statusLine().text().contains(QStringLiteral("符号链接")));
  EXPECT_TRUE(std::filesystem::is_symlink(storePath));

  std::filesystem::remove(storePath);
  std::filesystem::copy_file(elsewhere, storePath);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(storePath.c_str(), &db), SQLITE_OK);
  sqlite3_exec(db, "PRAGMA user_version=7", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  window = NewWindow();
  window->FlushStore();
  EXPECT_FALSE(window->IsKept());
  EXPECT_TRUE(window->statusLine().text().contains(QStringLiteral("更新版本的 TELLAVOX")));
  ASSERT_EQ(window->list().size(), 1u);  // its rows shown
  EXPECT_EQ(window->list().at(0).word, "kept");
}

}  // namespace
}  // namespace tellavox
