// The list of words looked up while the program runs: one row per word, newest first, with
// both accents' transcriptions, where each came from, and the meaning. Which lookups enter
// is decided here (RowToEnter), so the caller hands over every finished lookup as it is.
// Plain standard types, no toolkit: the window shows it, the formats write it, the store
// keeps it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "lookup/transcription_source.h"

namespace tellavox {

/// One row of the list; text is UTF-8. Transcriptions are in Accent order (英, 美).
struct WordRow {
  std::string word;
  std::array<std::string, 2> transcriptions;
  std::array<TranscriptionSource, 2> sources{TranscriptionSource::kNone,
                                             TranscriptionSource::kNone};
  std::string meaning;

  bool operator==(const WordRow&) const = default;
};

/// A finished lookup as the caller knows it: the copy and what its answer or proposal gave.
struct FinishedLookup {
  std::string copied;                         // the copied text, UTF-8, as it was on the clipboard
  std::array<std::string, 2> transcriptions;  // empty where neither answer nor proposal gave one
  std::array<TranscriptionSource, 2> sources{TranscriptionSource::kNone,
                                             TranscriptionSource::kNone};
  std::string meaning;
};

/// The row a finished lookup adds, or none: copies without text (or only spaces) and lookups
/// without any transcription or meaning never enter. Secret copies, the program's own and
/// changes without text are never looked up (the clipboard watcher drops them), so they
/// never come here. The word is
/// the copy with its enclosing white space (ASCII and the ideographic space) trimmed.
std::optional<WordRow> RowToEnter(const FinishedLookup& lookup);

class WordList {
 public:
  static constexpr size_t kMostRows = 10000;

  /// Puts row at the top. A row of the same word leaves its old place (it is replaced, so the
  /// newer answer shows); past kMostRows the oldest row goes. Returns the word that went for
  /// room, if one did.
  std::optional<std::string> Add(WordRow row);
  /// Removes the rows at these places (0 is the newest); places out of range are ignored.
  void Remove(std::vector<size_t> places);
  void Clear();
  /// Replaces the list with rows (newest first), as read back from a store: a word's later
  /// rows and rows past kMostRows are dropped.
  void Assign(const std::vector<WordRow>& newestFirst);

  size_t size() const { return rows_.size(); }
  bool empty() const { return rows_.empty(); }
  /// The row at place i, 0 being the newest; i < size().
  const WordRow& at(size_t i) const { return rows_[rows_.size() - 1 - i].row; }
  /// The place of word's row, if it has one.
  std::optional<size_t> Find(const std::string& word) const;
  /// All rows, newest first.
  std::vector<WordRow> Rows() const;

 private:
  struct Entry {
    uint64_t serial;  // grows with every row added, so rows_ is sorted by it
    WordRow row;
  };
  // The index in rows_ of the row with this serial, which must be there: a bisection.
  size_t IndexOf(uint64_t serial) const;
  void EraseAt(size_t index);

  std::deque<Entry> rows_;                             // oldest first, so a new row is a push_back
  std::unordered_map<std::string, uint64_t> serials_;  // each row's word → its serial
  uint64_t nextSerial_ = 0;
};

}  // namespace tellavox
