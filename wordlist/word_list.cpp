#include "wordlist/word_list.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

namespace tellavox {

namespace {

constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";  // U+3000, UTF-8

bool IsAsciiSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view Trimmed(std::string_view s) {
  for (;;) {
    if (!s.empty() && IsAsciiSpace(s.front())) {
      s.remove_prefix(1);
    } else if (s.starts_with(kIdeographicSpace)) {
      s.remove_prefix(kIdeographicSpace.size());
    } else {
      break;
    }
  }
  for (;;) {
    if (!s.empty() && IsAsciiSpace(s.back())) {
      s.remove_suffix(1);
    } else if (s.ends_with(kIdeographicSpace)) {
      s.remove_suffix(kIdeographicSpace.size());
    } else {
      break;
    }
  }
  return s;
}

}  // namespace

std::optional<WordRow> RowToEnter(const FinishedLookup& lookup) {
  if (lookup.secret || lookup.own || lookup.noText) return std::nullopt;
  const std::string_view word = Trimmed(lookup.copied);
  if (word.empty()) return std::nullopt;
  WordRow row;
  row.meaning = std::string(Trimmed(lookup.meaning));
  for (size_t i = 0; i < row.transcriptions.size(); ++i) {
    row.transcriptions[i] = std::string(Trimmed(lookup.transcriptions[i]));
    row.sources[i] = row.transcriptions[i].empty() ? TranscriptionSource::kNone
                                                   : lookup.sources[i];
  }
  const bool anyTranscription =
      std::any_of(row.transcriptions.begin(), row.transcriptions.end(),
                  [](const std::string& t) { return !t.empty(); });
  if (!anyTranscription && row.meaning.empty()) return std::nullopt;
  row.word = std::string(word);
  return row;
}

std::optional<std::string> WordList::Add(WordRow row) {
  // A word copied again is most likely one copied lately: search from the newest end.
  auto same = std::find_if(rows_.rbegin(), rows_.rend(),
                           [&row](const WordRow& r) { return r.word == row.word; });
  if (same != rows_.rend()) rows_.erase(std::next(same).base());
  rows_.push_back(std::move(row));
  if (rows_.size() <= kMostRows) return std::nullopt;
  std::string gone = std::move(rows_.front().word);
  rows_.pop_front();
  return gone;
}

void WordList::Remove(std::vector<size_t> places) {
  // From the oldest (highest place) down, so earlier erasures do not shift later ones.
  std::sort(places.begin(), places.end(), std::greater<>());
  places.erase(std::unique(places.begin(), places.end()), places.end());
  for (size_t place : places) {
    if (place >= rows_.size()) continue;
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(rows_.size() - 1 - place));
  }
}

void WordList::Assign(const std::vector<WordRow>& newestFirst) {
  rows_.clear();
  std::unordered_set<std::string> seen;
  for (const WordRow& row : newestFirst) {
    if (rows_.size() == kMostRows) break;
    if (seen.insert(row.word).second) rows_.push_front(row);
  }
}

std::optional<size_t> WordList::Find(const std::string& word) const {
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (at(i).word == word) return i;
  }
  return std::nullopt;
}

}  // namespace tellavox
