// The word list kept between runs: an SQLite database, written one committed row at a time
// (write-ahead log, a full sync per commit), so a killed program or a power cut loses no row
// that was committed. Several programs may hold it at once: each waits for the others' commits
// (busy timeout) and none loses a row. A file that is damaged or not this program's is never
// removed: Open moves it aside under a name that says so and starts a new list. Whether the
// file exists is the user's choice to keep the list; nothing else records it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "wordlist/word_list.h"

struct sqlite3;

namespace tellavox {

/// How an operation on the store went.
struct StoreStatus {
  enum class Kind {
    kOk,
    kNoSpace,  // the disk is full: the row is only in memory
    kFailed,   // another error; message says which
  };
  Kind kind = Kind::kOk;
  std::string message;  // for the user (Chinese, UTF-8); empty when kOk
  bool ok() const { return kind == Kind::kOk; }
};

class WordStore;

struct OpenedStore {
  std::unique_ptr<WordStore> store;  // null when the list cannot be kept; see notice
  std::vector<WordRow> rows;         // the kept rows, newest first
  /// For the user: what happened to a damaged or foreign file, or why nothing can be kept.
  std::string notice;
  std::string movedAsideTo;  // where a damaged or foreign file went, if one did
};

class WordStore {
 public:
  /// $XDG_DATA_HOME/tellavox/words.sqlite, $XDG_DATA_HOME being ~/.local/share when unset,
  /// empty or not absolute.
  static std::string DefaultPath();
  /// Whether the list is kept: the file exists (nothing is opened).
  static bool Exists(const std::string& path);
  /// Opens the file at path, creating it and its folder when missing, and reads its rows.
  static OpenedStore Open(const std::string& path);
  /// Removes the file and its write-ahead log; the store must be closed (destroyed) first.
  static StoreStatus Delete(const std::string& path);

  ~WordStore();
  WordStore(const WordStore&) = delete;
  WordStore& operator=(const WordStore&) = delete;

  /// Puts row at the top, replacing the word's earlier row; past WordList::kMostRows the
  /// oldest go. Committed when it returns ok.
  StoreStatus Add(const WordRow& row) { return Add(std::vector<WordRow>{row}); }
  /// Each row in turn, oldest first, in one commit.
  StoreStatus Add(const std::vector<WordRow>& oldestFirst);
  StoreStatus Remove(const std::vector<std::string>& words);
  StoreStatus Clear();

 private:
  explicit WordStore(sqlite3* db) : db_(db) {}

  sqlite3* db_;
};

}  // namespace tellavox
