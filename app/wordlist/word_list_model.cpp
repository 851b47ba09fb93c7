/*
 * Presents a WordList as a four-column Qt table with the newest row at the top, wrapping each
 * change to the list in the model signals that describe it. Add takes out a row with the same word
 * and, on a full list, the bottom row, each as its own removal, before inserting at row 0. Remove
 * groups places into runs of neighbouring rows, signalled run by run or as one reset. Cells and
 * data both render transcriptions through MarkedTranscription, so copies read like the table.
 */
#include "app/wordlist/word_list_model.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "app/texts.h"

namespace tellavox {

namespace {

QString Utf8(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

QString MarkedTranscription(const std::string& transcription, TranscriptionSource source) {
  const QString mark = texts::SourceMark(source);
  // An empty mark leaves the transcription bare; any other gives "mark: transcription".
  if (mark.isEmpty()) return Utf8(transcription);
  return mark + QStringLiteral(": ") + Utf8(transcription);
}

int WordListModel::rowCount(const QModelIndex& parent) const {
  // Rows hang only off the invisible root; a valid parent has no children, as a flat table
  // requires.
  return parent.isValid() ? 0 : static_cast<int>(list_.size());
}

int WordListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(kColumnNames.size());
}

QVariant WordListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || static_cast<size_t>(index.row()) >= list_.size()) return {};
  // Tooltips and accessible text get the same string as the shown cell.
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != Qt::AccessibleTextRole) {
    return {};
  }
  const WordRow& row = list_.at(static_cast<size_t>(index.row()));
  switch (index.column()) {
    case 0:
      return Utf8(row.word);
    case 1:
    case 2: {
      // Column 1 reads accent 0 and column 2 accent 1, matching the 英 and 美 headings.
      const size_t accent = static_cast<size_t>(index.column() - 1);
      return MarkedTranscription(row.transcriptions[accent], row.sources[accent]);
    }
    case 3:
      return Utf8(row.meaning);
    default:
      return {};
  }
}

QVariant WordListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || section < 0) return {};
  // Row headers count from 1, so row 0 shows 1.
  if (orientation == Qt::Vertical) return section + 1;
  if (static_cast<size_t>(section) >= kColumnNames.size()) return {};
  return Utf8(kColumnNames[static_cast<size_t>(section)]);
}

std::optional<std::string> WordListModel::Add(WordRow row) {
  // A word already listed is taken out first, so it comes back on top rather than appearing twice.
  if (const std::optional<size_t> old = list_.Find(row.word)) {
    const int place = static_cast<int>(*old);
    beginRemoveRows({}, place, place);
    list_.Remove({*old});
    endRemoveRows();
  }
  std::optional<std::string> gone;
  // Only a full list drops a row, the bottom one being oldest; after a duplicate's removal the
  // size is one less, so nothing more goes.
  if (list_.size() == WordList::kMostRows) {
    const int oldest = static_cast<int>(list_.size() - 1);
    gone = list_.at(list_.size() - 1).word;
    beginRemoveRows({}, oldest, oldest);
    list_.Remove({list_.size() - 1});
    endRemoveRows();
  }
  beginInsertRows({}, 0, 0);
  list_.Add(std::move(row));
  endInsertRows();
  return gone;
}

std::vector<std::string> WordListModel::Remove(const std::vector<size_t>& places) {
  std::vector<size_t> sorted;
  // Out-of-range places are dropped and duplicates merged, so each word is returned once, top
  // first.
  for (size_t place : places) {
    if (place < list_.size()) sorted.push_back(place);
  }
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  std::vector<std::string> words;
  words.reserve(sorted.size());
  for (size_t place : sorted) words.push_back(list_.at(place).word);
  // Runs of neighbouring places, [first, last], from the bottom up so that removing one
  // leaves the places above it as they are.
  std::vector<std::pair<size_t, size_t>> runs;
  // Places {2,3,5} give run (5,5), then 3 starts (3,3), which 2 extends to (2,3).
  for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
    if (!runs.empty() && runs.back().first == *it + 1) {
      runs.back().first = *it;
    } else {
      runs.emplace_back(*it, *it);
    }
  }
  // Each removal signal costs the view and, more, an accessibility bridge with a screen reader
  // listening, which hears of every one: a few runs are said as removals, which keep the
  // selection and the scroll position of the rest; more become one reset.
  if (runs.size() > kMostRemovedRuns) {
    beginResetModel();
    list_.Remove(std::move(sorted));
    endResetModel();
    return words;
  }
  for (const auto& [first, last] : runs) {
    std::vector<size_t> run(last - first + 1);
    std::iota(run.begin(), run.end(), first);
    beginRemoveRows({}, static_cast<int>(first), static_cast<int>(last));
    list_.Remove(std::move(run));
    endRemoveRows();
  }
  return words;
}

void WordListModel::Clear() {
  beginResetModel();
  list_.Clear();
  endResetModel();
}

void WordListModel::Reset(const std::vector<WordRow>& newestFirst) {
  beginResetModel();
  list_.Assign(newestFirst);
  endResetModel();
}

std::vector<TableRow> WordListModel::Cells(const std::vector<size_t>& places) const {
  std::vector<TableRow> cells;
  // No places means every row, top to bottom.
  if (places.empty()) {
    for (size_t i = 0; i < list_.size(); ++i) cells.push_back(CellsOf(list_.at(i)));
  } else {
    for (size_t place : places) {
      if (place < list_.size()) cells.push_back(CellsOf(list_.at(place)));
    }
  }
  return cells;
}

TableRow WordListModel::CellsOf(const WordRow& row) const {
  return {row.word, MarkedTranscription(row.transcriptions[0], row.sources[0]).toStdString(),
          MarkedTranscription(row.transcriptions[1], row.sources[1]).toStdString(), row.meaning};
}

}  // namespace tellavox
