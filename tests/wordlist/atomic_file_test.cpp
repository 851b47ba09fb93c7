// The atomic writer: the whole new file or the old one, and why a write failed.
#include "wordlist/atomic_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "tests/wordlist/fault_folders.h"
#include "tests/wordlist/temp_folder.h"

namespace tellavox {
namespace {

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

size_t FilesIn(const std::string& folder) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++n;
  return n;
}

TEST(AtomicFile, CreatesAndReplacesKeepingTheModeAndLeavingNothingBeside) {
  TempFolder folder;
  const std::string path = folder / "list.csv";
  ASSERT_TRUE(WriteFileAtomically(path, "first").ok());
  EXPECT_EQ(Read(path), "first");
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  ASSERT_TRUE(WriteFileAtomically(path, std::string(100000, 'x')).ok());
  EXPECT_EQ(Read(path), std::string(100000, 'x'));
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(FilesIn(folder.path()), 1u);
}

TEST(AtomicFile, SaysWhyAndKeepsTheOldFile) {
  TempFolder folder;
  std::filesystem::create_directory(folder / "a folder");
  WriteResult r = WriteFileAtomically(folder / "a folder", "x");
  EXPECT_EQ(r.failure, WriteFailure::kIsDirectory);
  EXPECT_NE(DescribeWriteFailure(r, folder / "a folder").find("文件夹"), std::string::npos);
  r = WriteFileAtomically(folder / "missing/list.csv", "x");
  EXPECT_EQ(r.failure, WriteFailure::kNoFolder);
  EXPECT_EQ(FilesIn(folder.path()), 1u);
}

TEST(AtomicFile, FullDisk) {
  TempFolder folder;
  SmallFileSystem small(folder.path(), 64);
  if (!small.mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
  const std::string path = folder / "list.csv";
  ASSERT_TRUE(WriteFileAtomically(path, "old content").ok());
  const WriteResult r = WriteFileAtomically(path, std::string(200 * 1024, 'x'));
  EXPECT_EQ(r.failure, WriteFailure::kNoSpace);
  EXPECT_NE(DescribeWriteFailure(r, path).find("磁盘已满"), std::string::npos);
  EXPECT_EQ(Read(path), "old content");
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
    const WriteResult replaced = WriteFileAtomically(path, "new");
    const WriteResult created = WriteFileAtomically(folder / "other.csv", "new");
    return replaced.failure == created.failure ? static_cast<int>(replaced.failure) : 100;
  });
  EXPECT_EQ(failure, static_cast<int>(WriteFailure::kNoPermission));
  EXPECT_EQ(Read(path), "old");
}

}  // namespace
}  // namespace tellavox
