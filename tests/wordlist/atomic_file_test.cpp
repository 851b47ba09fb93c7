// The atomic writer: the whole new file or the old one, and why a write failed.
#include "wordlist/atomic_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "tests/wordlist/fault_folders.h"
#include "tests/wordlist/faulty_files.h"
#include "tests/wordlist/temp_folder.h"

namespace tellavox {
namespace {

TEST(AtomicFile, CreatesAndReplacesKeepingTheModeAndLeavingNothingBeside) {
  TempFolder folder;
  const std::string path = folder / "list.csv";
  ASSERT_TRUE(WriteFileAtomically(path, "first").ok());
  EXPECT_EQ(ReadFile(path), "first");
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  ASSERT_TRUE(WriteFileAtomically(path, std::string(100000, 'x')).ok());
  EXPECT_EQ(ReadFile(path), std::string(100000, 'x'));
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(FilesIn(folder.path()), 1u);
}

TEST(AtomicFile, SaysWhyAndKeepsTheOldFile) {
  TempFolder folder;
  std::filesystem::create_directory(folder / "a folder");
  Status r = WriteFileAtomically(folder / "a folder", "x");
  EXPECT_EQ(r.code(), Status::Code::kIsDirectory);
  r = WriteFileAtomically(folder / "missing/list.csv", "x");
  EXPECT_EQ(r.code(), Status::Code::kNoFolder);
  EXPECT_EQ(FilesIn(folder.path()), 1u);
}

// The faults of a user's disk, through the file-access fake: each says why, keeps the old
// file and leaves nothing beside it.
TEST(AtomicFile, FaultsKeepTheOldFileAndLeaveNothingBeside) {
  struct Case {
    const char* name;
    void (*fault)(FaultyFiles&, const std::string& folder, const std::string& path);
    Status::Code code;
  };
  const Case cases[] = {
      {"full disk",
       [](FaultyFiles& f, const std::string&, const std::string&) { f.diskFull = true; },
       Status::Code::kNoSpace},
      {"no permission",
       [](FaultyFiles& f, const std::string& folder, const std::string&) {
         f.readOnlyFolders.insert(folder);
       },
       Status::Code::kNoPermission},
      {"a folder at the path",
       [](FaultyFiles& f, const std::string&, const std::string& path) {
         f.foldersAt.insert(path);
       },
       Status::Code::kIsDirectory},
      {"a rename that fails",
       [](FaultyFiles& f, const std::string&, const std::string&) { f.renameFails = true; },
       Status::Code::kIoError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const std::string path = folder / "list.csv";
    ASSERT_TRUE(WriteFileAtomically(path, "old content").ok());
    FaultyFiles files;
    c.fault(files, folder.path(), path);
    const Status r = WriteFileAtomically(files, path, "new content");
    EXPECT_EQ(r.code(), c.code) << r.detail();
    EXPECT_FALSE(r.detail().empty());
    EXPECT_EQ(ReadFile(path), "old content");
    EXPECT_EQ(FilesIn(folder.path()), 1u);
  }
}

TEST(AtomicFile, FullDisk) {
  TempFolder folder;
  SmallFileSystem small(folder.path(), 64);
  if (!small.mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
  const std::string path = folder / "list.csv";
  ASSERT_TRUE(WriteFileAtomically(path, "old content").ok());
  const Status r = WriteFileAtomically(path, std::string(200 * 1024, 'x'));
  EXPECT_EQ(r.code(), Status::Code::kNoSpace);
  EXPECT_EQ(ReadFile(path), "old content");
  EXPECT_EQ(FilesIn(folder.path()), 1u);  // the part written beside is gone
}

TEST(AtomicFile, NoPermission) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to enter a folder as another user";
  TempFolder folder;
  const std::string path = folder / "list.csv";
  ASSERT_TRUE(WriteFileAtomically(path, "old").ok());
  ASSERT_EQ(chmod(folder.path().c_str(), 0755), 0);
  // Neither a new file nor a replaced one: the folder is root's and read-only to others.
  const int failure = AsOrdinaryUser([&] {
    const Status replaced = WriteFileAtomically(path, "new");
    const Status created = WriteFileAtomically(folder / "other.csv", "new");
    return replaced.code() == created.code() ? static_cast<int>(replaced.code()) : 100;
  });
  EXPECT_EQ(failure, static_cast<int>(Status::Code::kNoPermission));
  EXPECT_EQ(ReadFile(path), "old");
}

}  // namespace
}  // namespace tellavox
