// The word list as a Qt table model: columns 单词, 英, 美, 释义, newest row first. Changes go
// through it so a view keeps its selection and a screen reader hears rows come and go rather
// than a whole new table. A transcription that is not the dictionary's carries its source's
// mark, in the cell and in everything copied or exported from it.
#pragma once

#include <QAbstractTableModel>

#include "wordlist/formats.h"
#include "wordlist/word_list.h"

namespace tellavox {

/// A transcription as the list shows it: the dictionary's as it is, any other behind its
/// source's mark ("合成: [ˈæpl]").
QString MarkedTranscription(const std::string& transcription, TranscriptionSource source);

class WordListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  using QAbstractTableModel::QAbstractTableModel;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  /// As WordList::Add; returns the word that went for room, if one did.
  std::optional<std::string> Add(WordRow row);
  /// Removals of more runs of neighbouring rows than this at once are one model reset.
  static constexpr size_t kMostRemovedRuns = 8;

  /// The rows at these places (out of range ones ignored); returns their words, top first.
  /// Each run of neighbouring rows is one removal, and many runs one reset.
  std::vector<std::string> Remove(const std::vector<size_t>& places);
  void Clear();
  /// Replaces the whole list (rows newest first), as a store's rows at opening.
  void Reset(const std::vector<WordRow>& newestFirst);

  const WordList& list() const { return list_; }
  /// The cells of the rows at places (all rows when places is empty), as shown.
  std::vector<TableRow> Cells(const std::vector<size_t>& places) const;

 private:
  TableRow CellsOf(const WordRow& row) const;

  WordList list_;
};

}  // namespace tellavox
