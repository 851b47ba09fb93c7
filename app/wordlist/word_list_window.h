// The word list's window ("生词表 — TELLAVOX"): every word looked up this run (and, when kept,
// earlier runs), newest first, in a table the user selects from, deletes from, copies as a
// table for documents and exports for other programs. The check box "记住生词表(&K)" keeps
// the list in the store; the store file's existence is that setting. An ordinary window: it
// stays below others and never takes the focus by itself; a row added while it is open just
// appears. The app hands every finished lookup to Add and opens the window with ShowWindow.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include "app/spoken_notice.h"
#include "app/wordlist/table_clipboard.h"
#include "app/wordlist/word_list_model.h"
#include "wordlist/atomic_file.h"
#include "wordlist/store_writer.h"

namespace tellavox {

/// The formats of "导出(&E)…".
enum class ExportFormat { kCsv, kFlashcards, kMarkdown };

class WordListWindow : public QWidget {
  Q_OBJECT

 public:
  /// Asked before clearing the list and before deleting the kept file; true goes on.
  using Confirmation = std::function<bool(QWidget* parent, const QString& question)>;

  /// The table goes to clipboard; the list is kept at storePath when that file exists, which
  /// is then opened (and only then). confirm defaults to a question box.
  explicit WordListWindow(TableClipboard& clipboard,
                          std::string storePath = WordStore::DefaultPath(),
                          Confirmation confirm = {});
  ~WordListWindow() override;

  /// A finished lookup: adds its row when RowToEnter gives one; while the list is kept the
  /// row shows once it is committed. Neither shows the window nor moves the focus.
  void Add(const FinishedLookup& lookup);
  /// Shows the window in front, with the keyboard in the table. Where keptAbove (a window kept
  /// above all others) would cover it, it opens beside keptAbove instead, as large as the
  /// screen's free part beside it allows.
  void ShowWindow(const QWidget* keptAbove = nullptr);

  /// The selected rows (all when none is selected) to the clipboard as a table.
  void CopyTable();
  /// The selected rows removed.
  void DeleteSelected();
  /// After the confirmation, every row removed.
  void ClearAll();
  /// The whole list written to path in format, atomically; false (and the window says why)
  /// when it could not be written.
  bool ExportTo(const std::string& path, ExportFormat format);
  /// Keeping on (opening or creating the store, which then holds the rows so far too) or off
  /// (after the confirmation, deleting the file); as the check box does.
  void SetKept(bool kept);
  bool IsKept() const { return writer_ != nullptr; }
  /// Returns once every row added so far is committed to the store and shown, and what the
  /// store had to say is said (tests, shutdown).
  void FlushStore();

  const WordList& list() const { return model_.list(); }
  QTableView& table() { return *table_; }
  /// The line where failures and what happened to the store are shown; each text it shows is
  /// said to a screen reader through a notice too.
  QLabel& statusLine() { return *status_; }

 signals:
  /// A row entered (after Add), for whoever counts or shows it.
  void rowAdded();

 protected:
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildControls();
  void Export();
  void OnKeptToggled(bool checked);
  void Say(const QString& text);
  void PlaceBeside(const QWidget& keptAbove);
  void CheckPlacement();
  void OpenStore();
  void CloseStore();
  void ShowRow(WordRow row);
  void OnStoreOpened(int generation, const StoreOpening& opening, bool kept);
  // A writer's report, on the GUI thread: then runs, and the status line follows the store.
  StoreWriter::Done Reported(std::function<void()> then);
  void OnStoreReport(const Status& status);
  std::vector<size_t> SelectedPlaces() const;

  TableClipboard& clipboard_;
  std::string storePath_;
  Confirmation confirm_;
  WordListModel model_;
  std::unique_ptr<StoreWriter> writer_;  // set while the list is kept
  int storeGeneration_ = 0;  // a report of a writer since closed is only shown, not said
  bool storeFailureShown_ = false;
  QTableView* table_ = nullptr;
  QPushButton* copyButton_ = nullptr;
  QPushButton* exportButton_ = nullptr;
  QPushButton* deleteButton_ = nullptr;
  QPushButton* clearButton_ = nullptr;
  QCheckBox* keep_ = nullptr;
  QLabel* status_ = nullptr;
  SpokenNotice* notice_ = nullptr;
  bool placed_ = false;  // placed beside a window kept above once: its own frame is known
  QPointer<const QWidget> keptAbove_;
  bool checkFrame_ = false;  // placed with a guessed frame, not checked against the real one
};

}  // namespace tellavox
