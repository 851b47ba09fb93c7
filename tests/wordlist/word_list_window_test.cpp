// The word list's window offscreen: keys as a user presses them (Ctrl+A, Ctrl+C, Delete), the
// real Qt clipboard's content, clearing, export failures, and keeping the list.
#include "app/wordlist/word_list_window.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "app/wordlist/qt_table_clipboard.h"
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
  l.sources = {RowSource::kDictionary, RowSource::kSynthesised};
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
  FinishedLookup own = Lookup("[date]", "");
  own.own = true;
  window->Add(own);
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
  EXPECT_EQ(window->list().at(0).sources[1], RowSource::kSynthesised);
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
