// The word list kept between runs: an SQLite database, written one committed row at a time
// (write-ahead log, a full sync per commit), so a killed program or a power cut loses no row
// that was committed. Several programs may hold it at once: each waits for the others' commits
// (busy timeout) and none loses a row. A file that is damaged or not this program's is never
// removed: Open moves it aside under a name that says so and starts a new list. A file written
// by a newer version is read and left as it is; an older one is upgraded step by step. Only a
// plain file is opened: a symbolic link at the path is neither followed nor touched. The file
// is made 0600 (its log and index take its mode). Whether the file exists is the user's
// choice to keep the list; nothing else records it, so a failed open leaves no file it made.
// Each commit first checks that the path still names the file opened: another program may
// have deleted or replaced it. Failures are Status values; app/texts.cpp words them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "text/status.h"
#include "wordlist/file_access.h"
#include "wordlist/word_list.h"

struct sqlite3;

namespace tellavox {

class WordStore;

/// What Open found at the path, beside the rows it read.
struct StoreOpening {
  enum class Found {
    kOurs,        // the program's file (or none, and a new one was made): the list is kept
    kMovedAside,  // damaged or foreign, renamed to movedAsideTo; a new list is kept
    kNewer,       // written by a newer version: rows read, the file left as it is, not kept
    kNotAFile,    // a symbolic link or anything but a plain file: left alone, not kept
    kUnreadable,  // the program's file, but its rows could not be read: left alone, not kept
    kFailed,      // nothing can be kept: failure says why, failedAt where
  };
  Found found = Found::kOurs;
  bool damaged = false;      // the file moved aside (or that could not be) was damaged, not foreign
  std::string movedAsideTo;  // for kMovedAside
  Status failure;            // for kUnreadable and kFailed
  std::string failedAt;      // for kFailed: the folder or the file that could not be made or opened
  std::vector<WordRow> rows;  // the kept rows, newest first
};

struct OpenedStore {
  std::unique_ptr<WordStore> store;  // null when the list cannot be kept; see opening
  StoreOpening opening;
};

class WordStore {
 public:
  /// $XDG_DATA_HOME/tellavox/words.sqlite, $XDG_DATA_HOME being ~/.local/share when unset,
  /// empty or not absolute.
  static std::string DefaultPath();
  /// Whether the list is kept: anything is at the path (nothing is opened or followed).
  static bool Exists(const std::string& path, FileAccess& files = SystemFiles());
  /// Opens the file at path, creating it and its folder when missing, and reads its rows.
  static OpenedStore Open(const std::string& path, FileAccess& files = SystemFiles());
  /// Removes the file and its write-ahead log; the store must be closed (destroyed) first.
  /// kGone, touching nothing, when the path names no plain file (a link stays).
  static Status Delete(const std::string& path, FileAccess& files = SystemFiles());

  ~WordStore();
  WordStore(const WordStore&) = delete;
  WordStore& operator=(const WordStore&) = delete;

  /// Puts row at the top, replacing the word's earlier row; past WordList::kMostRows the
  /// oldest go. Committed when it returns ok.
  Status Add(const WordRow& row) { return Add(std::vector<WordRow>{row}); }
  /// Each row in turn, oldest first, in one commit.
  Status Add(const std::vector<WordRow>& oldestFirst);
  Status Remove(const std::vector<std::string>& words);
  Status Clear();

 private:
  WordStore(sqlite3* db, FileAccess& files, std::string path, FileInfo file)
      : db_(db), files_(files), path_(std::move(path)), file_(file) {}
  // Begins a write transaction on the file still at the path; kGone (rolled back) otherwise.
  Status Begin();

  sqlite3* db_;
  FileAccess& files_;
  std::string path_;
  FileInfo file_;  // which file was opened
};

}  // namespace tellavox
