/*
 * Keeps the list in memory. rows_ holds entries oldest first, with serials that only grow.
 * serials_ maps each word to its serial, so a word's row is found by bisecting rows_ on that
 * serial. Callers count places from the newest row, so index i in rows_ is place size()-1-i.
 */
#include "wordlist/word_list.h"

#include <algorithm>
#include <string_view>

#include "text/trim.h"

namespace tellavox {

namespace {

// A row's fields lose ASCII white space and the ideographic space (U+3000) around them.
std::string_view Trimmed(std::string_view s) {
  return TrimSpaces(s, {" ", "\t", "\n", "\r", "\f", "\v", "\xE3\x80\x80"});
}

}  // namespace

std::optional<WordRow> RowToEnter(const FinishedLookup& lookup) {
  const std::string_view word = Trimmed(lookup.copied);
  if (word.empty()) return std::nullopt;
  WordRow row;
  row.meaning = std::string(Trimmed(lookup.meaning));
  for (size_t i = 0; i < row.transcriptions.size(); ++i) {
    row.transcriptions[i] = std::string(Trimmed(lookup.transcriptions[i]));
    // A source is kept only beside a non-empty transcription, so a transcription trimmed to
    // nothing records kNone.
    row.sources[i] = row.transcriptions[i].empty() ? TranscriptionSource::kNone : lookup.sources[i];
  }
  const bool anyTranscription = std::any_of(row.transcriptions.begin(), row.transcriptions.end(),
                                            [](const std::string& t) { return !t.empty(); });
  if (!anyTranscription && row.meaning.empty()) return std::nullopt;
  row.word = std::string(word);
  return row;
}

size_t WordList::IndexOf(uint64_t serial) const {
  // Because the serial must be present, lower_bound lands exactly on its entry.
  const auto it = std::lower_bound(rows_.begin(), rows_.end(), serial,
                                   [](const Entry& e, uint64_t s) { return e.serial < s; });
  return static_cast<size_t>(it - rows_.begin());
}

void WordList::EraseAt(size_t index) {
  // The map entry goes first, because its key is read from the row.
  serials_.erase(rows_[index].row.word);
  rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index));
}

std::optional<std::string> WordList::Add(WordRow row) {
  // A repeated word loses its old row first, so serials_ keeps one entry per word.
  if (const auto same = serials_.find(row.word); same != serials_.end()) {
    EraseAt(IndexOf(same->second));
  }
  serials_.emplace(row.word, nextSerial_);
  rows_.push_back({nextSerial_++, std::move(row)});
  // Example: with 10,000 rows, a new word makes 10,001, so the front row (the oldest) is erased
  // and its word returned.
  if (rows_.size() <= kMostRows) return std::nullopt;
  std::string gone = rows_.front().row.word;
  EraseAt(0);
  return gone;
}

void WordList::Remove(std::vector<size_t> places) {
  // One pass that keeps the other rows in their order: erasing one row at a time would move
  // the rows behind it each time, which for thousands of rows is millions of moves.
  std::vector<bool> gone(rows_.size(), false);
  for (size_t place : places) {
    // Place 0 is the back of rows_: with 5 rows, place 0 marks index 4. Duplicate places set the
    // same flag.
    if (place < rows_.size()) gone[rows_.size() - 1 - place] = true;
  }
  size_t kept = 0;
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (gone[i]) {
      serials_.erase(rows_[i].row.word);
    } else {
      // kept trails i, so each surviving row moves forward at most once.
      if (kept != i) rows_[kept] = std::move(rows_[i]);
      ++kept;
    }
  }
  rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(kept), rows_.end());
}

void WordList::Clear() {
  rows_.clear();
  serials_.clear();
}

void WordList::Assign(const std::vector<WordRow>& newestFirst) {
  Clear();
  const size_t count = std::min(newestFirst.size(), kMostRows);
  // The cap applies before repeats are dropped, so input with repeats can leave fewer rows than
  // count.
  for (size_t i = count; i-- > 0;) Add(newestFirst[i]);  // oldest first; a later repeat wins
}

std::optional<size_t> WordList::Find(const std::string& word) const {
  const auto it = serials_.find(word);
  if (it == serials_.end()) return std::nullopt;
  return rows_.size() - 1 - IndexOf(it->second);
}

std::vector<WordRow> WordList::Rows() const {
  std::vector<WordRow> rows;
  rows.reserve(rows_.size());
  // Walking rows_ backwards yields newest first.
  for (auto it = rows_.rbegin(); it != rows_.rend(); ++it) rows.push_back(it->row);
  return rows;
}

}  // namespace tellavox
