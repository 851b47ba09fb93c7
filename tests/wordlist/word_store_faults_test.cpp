// The kept list where files go wrong: a read error while the rows are read, a full disk at the
// first open and while rows come, a symbolic link at the path, another program deleting or
// replacing the file, a file from a newer version, the files' modes, and the file faults of
// the fake (a folder it may not make, a damaged file it may not move).
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include <gtest/gtest.h>

#include "tests/wordlist/faulty_files.h"
#include "tests/wordlist/faulty_vfs.h"
#include "tests/wordlist/store_rows.h"
#include "tests/wordlist/temp_folder.h"
#include "wordlist/store_writer.h"
#include "wordlist/word_store.h"

namespace tellavox {
namespace {

using Found = StoreOpening::Found;

// A kept list of n rows at path, closed again.
void Keep(const std::string& path, size_t n, size_t meaningBytes = 10) {
  std::vector<WordRow> rows;
  for (size_t i = 0; i < n; ++i)
    rows.push_back(Row("w" + std::to_string(i), std::string(meaningBytes, 'm')));
  OpenedStore opened = WordStore::Open(path);
  ASSERT_NE(opened.store, nullptr);
  ASSERT_TRUE(opened.store->Add(rows).ok());
}

TEST(WordStore, AReadErrorWhileReadingTheRowsIsNotTakenForTheirEnd) {
  TempFolder folder;
  const std::string path = folder / "words.sqlite";
  // More than SQLite keeps in memory, so reading the rows reads the disk again after the
  // check that reads the whole file.
  constexpr size_t kRows = 3000;
  Keep(path, kRows, 1000);
  FaultyVfs vfs;
  long reads = 0;
  {
    vfs.FailReadsFrom(0);
    OpenedStore clean = WordStore::Open(path);
    reads = vfs.reads();  // the last of them read rows
    ASSERT_NE(clean.store, nullptr);
    ASSERT_EQ(clean.opening.rows.size(), kRows);
  }
  for (long back : {0L, 3L, 30L, 300L}) {
    SCOPED_TRACE("reads fail from " + std::to_string(reads - back) + " of " +
                 std::to_string(reads));
    vfs.FailReadsFrom(reads - back);
    OpenedStore opened = WordStore::Open(path);
    if (opened.store != nullptr) {
      EXPECT_EQ(opened.opening.rows.size(), kRows) << "rows went missing without a word";
    } else {
      EXPECT_TRUE(opened.opening.found == Found::kUnreadable ||
                  opened.opening.found == Found::kFailed);
      EXPECT_FALSE(opened.opening.failure.ok());
    }
  }
  vfs.FailReadsFrom(0);
  EXPECT_EQ(WordStore::Open(path).opening.rows.size(), kRows);  // the file was left as it was
}

TEST(WordStore, AFailedFirstOpenLeavesNoFile) {
  TempFolder folder;
  const std::string path = folder / "tellavox/words.sqlite";
  {
    FaultyVfs vfs;
    vfs.SetDiskFull(true);
    const OpenedStore opened = WordStore::Open(path);
    EXPECT_EQ(opened.store, nullptr);
    EXPECT_EQ(opened.opening.found, Found::kFailed);
    EXPECT_EQ(opened.opening.failure.code(), Status::Code::kNoSpace)
        << opened.opening.failure.detail();
  }
  // Its existence would keep the list at the next start.
  EXPECT_FALSE(WordStore::Exists(path));
  EXPECT_EQ(FilesIn(folder / "tellavox"), 0u);
}

TEST(StoreWriter, RowsAddedOnAFullDiskAreSavedWhenSpaceReturns) {
  TempFolder folder;
  const std::string path = folder / "words.sqlite";
  FaultyVfs vfs;
  std::mutex mutex;
  std::vector<Status> reports;
  auto done = [&](const Status& s) {
    std::lock_guard lock(mutex);
    reports.push_back(s);
  };
  {
    StoreWriter writer(path, {});
    writer.Add(Row("before"), done);
    writer.Flush();
    vfs.SetDiskFull(true);
    writer.Add(Row("full 1"), done);
    writer.Remove({"before"}, done);
    writer.Add(Row("full 2"), done);
    writer.Flush();
    vfs.SetDiskFull(false);
    writer.Add(Row("after"), done);
  }
  ASSERT_EQ(reports.size(), 5u);
  EXPECT_TRUE(reports[0].ok());
  for (size_t i = 1; i < 4; ++i) EXPECT_EQ(reports[i].code(), Status::Code::kNoSpace) << i;
  EXPECT_TRUE(reports[4].ok());  // everything before it is saved too
  const OpenedStore reopened = WordStore::Open(path);
  EXPECT_EQ(Words(reopened.opening.rows), (std::vector<std::string>{"after", "full 2", "full 1"}));
}

TEST(WordStore, FilesAreMadePrivateWhateverTheFolderAndTheUmask) {
  TempFolder folder;
  ASSERT_EQ(chmod(folder.path().c_str(), 0777), 0);
  const mode_t before = umask(0);
  const std::string path = folder / "words.sqlite";
  {
    OpenedStore opened = WordStore::Open(path);
    ASSERT_NE(opened.store, nullptr);
    ASSERT_TRUE(opened.store->Add(Row("private")).ok());
    for (const char* suffix : {"", "-wal", "-shm"}) {
      struct stat st {};
      ASSERT_EQ(stat((path + suffix).c_str(), &st), 0) << suffix;
      EXPECT_EQ(st.st_mode & 0777, 0600u) << "words.sqlite" << suffix;
    }
  }
  umask(before);
}

TEST(WordStore, ASymbolicLinkAtThePathIsNeitherFollowedNorTouched) {
  TempFolder folder;
  const std::string target = folder / "elsewhere.sqlite";
  const std::string path = folder / "words.sqlite";
  Keep(target, 3);
  const std::string kept = ReadFile(target);
  std::filesystem::create_symlink(target, path);
  EXPECT_TRUE(WordStore::Exists(path));
  const OpenedStore opened = WordStore::Open(path);
  EXPECT_EQ(opened.store, nullptr);
  EXPECT_EQ(opened.opening.found, Found::kNotAFile);
  EXPECT_TRUE(opened.opening.rows.empty());
  // Nor removed by unticking: the words are in the file it points to.
  EXPECT_EQ(WordStore::Delete(path).code(), Status::Code::kGone);
  EXPECT_TRUE(std::filesystem::is_symlink(path));
  EXPECT_EQ(std::filesystem::read_symlink(path), target);
  EXPECT_EQ(ReadFile(target), kept);
  EXPECT_EQ(FilesIn(folder.path()), 2u);
}

TEST(WordStore, ACommitNoticesThatAnotherProgramDeletedOrReplacedTheFile) {
  for (const bool replaced : {false, true}) {
    SCOPED_TRACE(replaced ? "replaced" : "deleted");
    TempFolder folder;
    const std::string path = folder / "words.sqlite";
    OpenedStore mine = WordStore::Open(path);
    ASSERT_NE(mine.store, nullptr);
    ASSERT_TRUE(mine.store->Add(Row("mine")).ok());
    // The other instance unticks (and, replacing, ticks again: a new file).
    ASSERT_TRUE(WordStore::Delete(path).ok());
    OpenedStore theirs;
    if (replaced) {
      theirs = WordStore::Open(path);
      ASSERT_NE(theirs.store, nullptr);
    }
    for (const WordRow& row : {Row("lost?"), Row("again")}) {
      EXPECT_EQ(mine.store->Add(row).code(), Status::Code::kGone);
    }
    EXPECT_EQ(mine.store->Remove({"mine"}).code(), Status::Code::kGone);
    EXPECT_EQ(mine.store->Clear().code(), Status::Code::kGone);
    if (replaced) {
      theirs.store.reset();
      EXPECT_TRUE(WordStore::Open(path).opening.rows.empty());  // nothing of mine went in
    } else {
      EXPECT_FALSE(WordStore::Exists(path));
    }
  }
}

TEST(WordStore, AFileFromANewerVersionIsReadAndLeftAsItIs) {
  TempFolder folder;
  const std::string path = folder / "words.sqlite";
  Keep(path, 3);
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "ALTER TABLE words ADD COLUMN tags TEXT; CREATE TABLE later(x);"
                           "PRAGMA user_version=99",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  const std::string before = ReadFile(path);
  const size_t files = FilesIn(folder.path());
  const OpenedStore opened = WordStore::Open(path);
  EXPECT_EQ(opened.store, nullptr);  // nothing of ours is written into it
  EXPECT_EQ(opened.opening.found, Found::kNewer);
  EXPECT_EQ(Words(opened.opening.rows), (std::vector<std::string>{"w2", "w1", "w0"}));
  EXPECT_EQ(ReadFile(path), before);
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    EXPECT_EQ(entry.path().string().find(".foreign-"), std::string::npos) << entry.path();
  }
  EXPECT_LE(FilesIn(folder.path()), files + 2);  // at most an empty log and index beside it
}

TEST(WordStore, FileFaultsSayWhereAndLeaveTheFileAlone) {
  TempFolder folder;
  {
    SCOPED_TRACE("a folder it may not make");
    FaultyFiles files;
    files.readOnlyFolders.insert(folder.path());
    const OpenedStore opened = WordStore::Open(folder / "data/tellavox/words.sqlite", files);
    EXPECT_EQ(opened.store, nullptr);
    EXPECT_EQ(opened.opening.found, Found::kFailed);
    EXPECT_EQ(opened.opening.failure.code(), Status::Code::kNoPermission);
    EXPECT_EQ(opened.opening.failedAt, folder / "data");
    EXPECT_FALSE(std::filesystem::exists(folder / "data"));
  }
  {
    SCOPED_TRACE("a damaged file it may not move aside");
    const std::string path = folder / "words.sqlite";
    { std::ofstream(path, std::ios::binary) << std::string(5000, 'Z'); }
    FaultyFiles files;
    files.renameFails = true;
    const OpenedStore opened = WordStore::Open(path, files);
    EXPECT_EQ(opened.store, nullptr);
    EXPECT_EQ(opened.opening.found, Found::kFailed);
    EXPECT_EQ(opened.opening.failure.code(), Status::Code::kDamaged);
    EXPECT_TRUE(opened.opening.damaged);
    EXPECT_EQ(ReadFile(path), std::string(5000, 'Z'));
  }
}

}  // namespace
}  // namespace tellavox
