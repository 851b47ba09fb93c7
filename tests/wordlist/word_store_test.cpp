// The kept list: what it gives back, a killed writer, damaged and foreign files, two writers
// at once, a folder it may not write and a full disk.
#include "wordlist/word_store.h"

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "tests/wordlist/fault_folders.h"
#include "tests/wordlist/store_rows.h"
#include "tests/wordlist/temp_folder.h"
#include "wordlist/store_writer.h"

#include <mutex>
#include <thread>

namespace tellavox {
namespace {

// Opens the file a second time and returns the rows that opening read; the store is released when
// again goes out of scope. EXPECT is used rather than ASSERT because gtest's ASSERT macros only
// work in functions that return void.
std::vector<WordRow> Reopened(const std::string& path) {
  OpenedStore again = WordStore::Open(path);
  EXPECT_NE(again.store, nullptr) << again.opening.failure.detail();
  EXPECT_EQ(again.opening.found, StoreOpening::Found::kOurs);
  return again.opening.rows;
}

TEST(WordStore, KeepsRowsNewestFirstWithTheirSources) {
  TempFolder folder;
  const std::string path = folder / "data/tellavox/words.sqlite";
  EXPECT_FALSE(WordStore::Exists(path));
  {
    OpenedStore opened = WordStore::Open(path);  // creates the folders too
    ASSERT_NE(opened.store, nullptr) << opened.opening.failure.detail();
    EXPECT_TRUE(opened.opening.rows.empty());
    for (const char* w : {"a", "b", "c"}) ASSERT_TRUE(opened.store->Add(Row(w)).ok());
    // Adding a word that is already there replaces its row and moves it to the front: adding a, b,
    // c and then a gives a, c, b, with a's newer meaning.
    ASSERT_TRUE(opened.store->Add(Row("a", "newer")).ok());
  }
  EXPECT_TRUE(WordStore::Exists(path));
  std::vector<WordRow> rows = Reopened(path);
  EXPECT_EQ(Words(rows), (std::vector<std::string>{"a", "c", "b"}));
  EXPECT_EQ(rows[0], Row("a", "newer"));
  {
    OpenedStore opened = WordStore::Open(path);
    ASSERT_TRUE(opened.store->Remove({"c", "nothing"}).ok());
  }
  EXPECT_EQ(Words(Reopened(path)), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(WordStore::Delete(path).ok());
  EXPECT_FALSE(WordStore::Exists(path));
  EXPECT_FALSE(std::filesystem::exists(path + "-wal"));
}

TEST(WordStore, BoundedTheOldestGo) {
  TempFolder folder;
  const std::string path = folder / "words.sqlite";
  std::vector<WordRow> many;
  // kMostRows + 5 rows plus last is six over the bound, so the six oldest, 0 to 5, are dropped.
  for (size_t i = 0; i < WordList::kMostRows + 5; ++i) many.push_back(Row(std::to_string(i)));
  {
    OpenedStore opened = WordStore::Open(path);
    ASSERT_TRUE(opened.store->Add(many).ok());
    ASSERT_TRUE(opened.store->Add(Row("last")).ok());
  }
  const std::vector<WordRow> rows = Reopened(path);
  ASSERT_EQ(rows.size(), WordList::kMostRows);
  EXPECT_EQ(rows.front().word, "last");
  EXPECT_EQ(rows.back().word, "6");  // 0..5 went for room
}

TEST(WordStore, EveryCommittedRowSurvivesKill9) {
  TempFolder folder;
  const std::string path = folder / "words.sqlite";
  int pipe_[2];
  ASSERT_EQ(pipe(pipe_), 0);
  // The child writes each index to the pipe only after its Add has returned ok, so every index the
  // parent reads names a committed row.
  const pid_t child = fork();
  if (child == 0) {
    close(pipe_[0]);
    OpenedStore opened = WordStore::Open(path);
    // _exit skips the exit handlers and static destructors copied from the test process, and codes
    // 1 to 3 tell which step failed.
    if (!opened.store) _exit(1);
    for (int i = 0; i < 100000; ++i) {  // bounded; killed long before
      if (!opened.store->Add(Row("w" + std::to_string(i))).ok()) _exit(2);
      if (write(pipe_[1], &i, sizeof i) != sizeof i) _exit(3);  // committed
    }
    _exit(0);
  }
  // The parent closes its copy of the write end, so once the child is dead and the pipe is
  // drained, read returns end of file and the loops below stop.
  close(pipe_[1]);
  std::set<std::string> reported;
  int i = 0;
  while (reported.size() < 200 && read(pipe_[0], &i, sizeof i) == sizeof i) {
    reported.insert("w" + std::to_string(i));
  }
  kill(child, SIGKILL);
  while (read(pipe_[0], &i, sizeof i) == sizeof i) reported.insert("w" + std::to_string(i));
  close(pipe_[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself, status " << status;
  ASSERT_GE(reported.size(), 200u);
  const std::vector<WordRow> rows = Reopened(path);
  const std::vector<std::string> words = Words(rows);
  const std::set<std::string> kept(words.begin(), words.end());
  for (const std::string& w : reported) EXPECT_TRUE(kept.count(w)) << w << " was lost";
}

// One way of spoiling the file at path, together with the part of the moved-aside name expected
// for it.
struct DamageCase {
  const char* name;
  void (*damage)(const std::string& path);
  const char* movedAsideAs;
};

void NotADatabase(const std::string& path) {
  std::ofstream(path, std::ios::binary) << std::string(5000, '\x5a') << "word list?";
}

void Scribbled(const std::string& path) {
  {
    OpenedStore opened = WordStore::Open(path);
    std::vector<WordRow> rows;
    for (int i = 0; i < 300; ++i)
      rows.push_back(Row("word" + std::to_string(i), std::string(50, 'm')));
    // 300 rows with 50-byte meanings fill more than the first 4096 bytes, so the overwrite below
    // lands on pages that hold rows.
    opened.store->Add(rows);
  }
  // Pages past the first overwritten: the header is fine, the tree is not.
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(4096 + 100);
  f << std::string(8000, '\x01');
}

void Foreign(const std::string& path) {
  sqlite3* db = nullptr;
  // A well-formed SQLite file whose only table is not the words table, which Open is expected to
  // move aside as foreign rather than as damaged.
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE notes(body TEXT); INSERT INTO notes VALUES('someone else')",
               nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

TEST(WordStore, DamagedOrForeignFilesAreMovedAsideAndANewListStarts) {
  const DamageCase cases[] = {
      {"not a database", NotADatabase, ".damaged-"},
      {"scribbled pages", Scribbled, ".damaged-"},
      {"another program's database", Foreign, ".foreign-"},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const std::string path = folder / "words.sqlite";
    c.damage(path);
    const std::string before = ReadFile(path);
    OpenedStore opened = WordStore::Open(path);
    ASSERT_NE(opened.store, nullptr) << opened.opening.failure.detail();
    EXPECT_TRUE(opened.opening.rows.empty());
    const std::string& aside = opened.opening.movedAsideTo;
    EXPECT_EQ(opened.opening.found, StoreOpening::Found::kMovedAside);
    EXPECT_NE(aside.find(c.movedAsideAs), std::string::npos) << aside;
    EXPECT_EQ(ReadFile(aside), before);  // nothing thrown away
    EXPECT_TRUE(opened.store->Add(Row("fresh")).ok());
    opened.store.reset();
    EXPECT_EQ(Words(Reopened(path)), (std::vector<std::string>{"fresh"}));
  }
}

TEST(WordStore, TwoWritersAtOnceBothKeepTheirRows) {
  TempFolder folder;
  const std::string path = folder / "words.sqlite";
  // The OpenedStore is a temporary, so the file is created and released before either fork, and
  // neither child inherits an open connection.
  WordStore::Open(path);  // created, as a first run would have
  constexpr int kEach = 150;
  pid_t children[2];
  for (int n = 0; n < 2; ++n) {
    children[n] = fork();
    if (children[n] == 0) {
      OpenedStore opened = WordStore::Open(path);
      // If Open fails, the child exits with 100. Otherwise the exit status is the number of Adds
      // that failed, at most kEach, so 0 means all 150 rows went in.
      if (!opened.store) _exit(100);
      int failures = 0;
      for (int i = 0; i < kEach; ++i) {
        failures += !opened.store->Add(Row(std::to_string(n) + "-" + std::to_string(i))).ok();
      }
      _exit(failures);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  }
  EXPECT_EQ(Reopened(path).size(), 2u * kEach);
}

TEST(WordStore, AFolderItMayNotWriteKeepsNothingAndSaysSo) {
  // Root ignores mode bits, so the checks run as an ordinary user, and only root can switch to
  // one.
  if (geteuid() != 0) GTEST_SKIP() << "needs root to enter a folder as another user";
  TempFolder folder;
  // With 0555 the folder can be read and entered, but no entry can be created in it.
  ASSERT_EQ(chmod(folder.path().c_str(), 0555), 0);
  const int result = AsOrdinaryUser([&] {
    // The file itself, and the folders it would need.
    for (const std::string& path : {folder / "words.sqlite", folder / "data/tellavox/w.sqlite"}) {
      OpenedStore opened = WordStore::Open(path);
      // Each check returns its own code, so a nonzero result names the first expectation that
      // failed.
      if (opened.store != nullptr) return 1;
      if (opened.opening.found != StoreOpening::Found::kFailed) return 2;
      if (opened.opening.failure.code() != Status::Code::kNoPermission) return 3;
    }
    return 0;
  });
  EXPECT_EQ(result, 0);
}

TEST(WordStore, AFullDiskIsReportedAndCommittedRowsStay) {
  TempFolder folder;
  // Mounts a 256 kB tmpfs over the folder. At 2000 bytes a meaning, fewer than 130 rows fit even
  // before any overhead.
  SmallFileSystem small(folder.path(), 256);
  if (!small.mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
  const std::string path = folder / "words.sqlite";
  OpenedStore opened = WordStore::Open(path);
  ASSERT_NE(opened.store, nullptr) << opened.opening.failure.detail();
  int committed = 0;
  Status status;
  for (int i = 0; i < 1000 && status.ok(); ++i) {  // 256 kB hold far fewer than 1000
    status = opened.store->Add(Row("w" + std::to_string(i), std::string(2000, 'm')));
    // committed counts only successes, and the loop ends at the first failure, so afterwards
    // status holds that failure.
    committed += status.ok();
  }
  EXPECT_GT(committed, 0);
  EXPECT_EQ(status.code(), Status::Code::kNoSpace) << status.detail();
  opened.store.reset();
  // The reopened count must equal committed exactly: no committed row was lost, and the failed Add
  // left nothing of its row.
  EXPECT_EQ(Reopened(path).size(), static_cast<size_t>(committed));
}

TEST(StoreWriter, CommitsInOrderOffTheCallersThreadAndReportsFailures) {
  TempFolder folder;
  const std::string path = folder / "words.sqlite";
  std::vector<Status> failures;
  std::mutex mutex;
  // done runs on the writer's thread, so the vector is guarded by the mutex.
  auto done = [&](const Status& s) {
    std::lock_guard lock(mutex);
    if (!s.ok()) failures.push_back(s);
  };
  const std::thread::id caller = std::this_thread::get_id();
  std::thread::id openedOn;
  {
    // The opening callback gets the opening result and a flag that is expected to be true here; it
    // records the thread it ran on.
    StoreWriter writer(path, [&](StoreOpening, bool kept) {
      openedOn = std::this_thread::get_id();
      EXPECT_TRUE(kept);
    });
    writer.Add(Row("a"), done);
    writer.Add(std::vector<WordRow>{Row("b"), Row("c")}, done);
    writer.Remove({"b"}, done);
    // The read through a second connection just below relies on Flush having committed the queued
    // Add, Add and Remove.
    writer.Flush();
    // After b is removed, c comes before a, because c, from the batch, was added after a.
    EXPECT_EQ(Words(Reopened(path)), (std::vector<std::string>{"c", "a"}));
    writer.Add(Row("d"), done);
  }  // the last one is committed before the writer goes
  EXPECT_EQ(Words(Reopened(path)), (std::vector<std::string>{"d", "c", "a"}));
  EXPECT_TRUE(failures.empty());
  EXPECT_NE(openedOn, caller);  // opened (and read) on the writer's thread
  EXPECT_NE(openedOn, std::thread::id());
}

}  // namespace
}  // namespace tellavox
