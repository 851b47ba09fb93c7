#include "app/wordlist/word_list_window.h"

#include <QDir>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScreen>
#include <QShortcut>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "app/texts.h"
#include "app/wordlist/window_placement.h"
#include "wordlist/formats.h"

namespace tellavox {

namespace {

// The table's own Ctrl+C would copy one cell as plain text, not marked as the program's own,
// and be looked up: it is taken over here, with Delete.
class WordTable : public QTableView {
 public:
  WordTable(QWidget* parent, std::function<void()> copy, std::function<void()> remove)
      : QTableView(parent), copy_(std::move(copy)), remove_(std::move(remove)) {}

 protected:
  bool event(QEvent* event) override {
    if (event->type() == QEvent::ShortcutOverride) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->matches(QKeySequence::Copy) || key->key() == Qt::Key_Delete) {
        event->accept();
        return true;
      }
    }
    return QTableView::event(event);
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (event->matches(QKeySequence::Copy)) {
      copy_();
    } else if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
      remove_();
    } else {
      QTableView::keyPressEvent(event);
      return;
    }
    event->accept();
  }

 private:
  std::function<void()> copy_;
  std::function<void()> remove_;
};

bool AskWithBox(QWidget* parent, const QString& question) {
  return QMessageBox::question(parent, texts::kWordListTitle, question,
                               QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No) == QMessageBox::Yes;
}

// The user's documents folder where it exists, else home; never the working directory, which
// is wherever the program's start left it (its own folder, /usr/bin for an installed one).
QString ExportFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
  return QDir::homePath();
}

// What a window kept above covers: its frame, and a margin for frame the desktop drew later
// than Qt read it (openbox's resize handle under the main window, 4 pixels, is not in it).
QRect Covered(const QWidget& keptAbove) {
  constexpr int kMargin = 8;
  return keptAbove.frameGeometry().marginsAdded(QMargins(kMargin, kMargin, kMargin, kMargin));
}

}  // namespace

WordListWindow::WordListWindow(TableClipboard& clipboard, std::string storePath,
                               Confirmation confirm)
    : QWidget(nullptr, Qt::Window),
      clipboard_(clipboard),
      storePath_(std::move(storePath)),
      confirm_(confirm ? std::move(confirm) : Confirmation(AskWithBox)) {
  setWindowTitle(texts::kWordListTitle);
  setObjectName(QStringLiteral("生词表"));
  // An open word list does not keep the program running once the main window has closed.
  setAttribute(Qt::WA_QuitOnClose, false);
  BuildControls();
  resize(560, 400);
  if (WordStore::Exists(storePath_)) OpenStore();
}

WordListWindow::~WordListWindow() = default;  // the writer finishes its commits first

void WordListWindow::BuildControls() {
  table_ = new WordTable(
      this, [this] { CopyTable(); }, [this] { DeleteSelected(); });
  table_->setObjectName(QStringLiteral("生词表格"));
  table_->setAccessibleName(texts::kWordTableName);
  table_->setAccessibleDescription(texts::kWordTableDescription);
  table_->setModel(&model_);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setTabKeyNavigation(false);  // Tab leaves the table for the buttons
  table_->setWordWrap(false);
  table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
  // One height for every row: no row is measured when rows come and go.
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->setColumnWidth(0, 120);
  table_->setColumnWidth(1, 120);
  table_->setColumnWidth(2, 120);

  copyButton_ = new QPushButton(texts::kCopyTableButton, this);
  copyButton_->setAccessibleDescription(texts::kCopyTableDescription);
  exportButton_ = new QPushButton(texts::kExportButton, this);
  exportButton_->setAccessibleDescription(texts::kExportDescription);
  deleteButton_ = new QPushButton(texts::kDeleteRowsButton, this);
  deleteButton_->setAccessibleDescription(texts::kDeleteRowsDescription);
  clearButton_ = new QPushButton(texts::kClearListButton, this);
  clearButton_->setAccessibleDescription(texts::kClearListDescription);
  keep_ = new QCheckBox(texts::kKeepListBox, this);
  keep_->setAccessibleDescription(texts::kKeepListDescription);
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("生词表提示"));
  status_->setAccessibleName(texts::kWordListStatusName);
  status_->setWordWrap(true);
  status_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  status_->setFocusPolicy(Qt::TabFocus);  // reachable by Tab, so a screen reader reads it
  status_->hide();
  notice_ = new SpokenNotice(this);

  connect(copyButton_, &QPushButton::clicked, this, &WordListWindow::CopyTable);
  connect(exportButton_, &QPushButton::clicked, this, &WordListWindow::Export);
  connect(deleteButton_, &QPushButton::clicked, this, &WordListWindow::DeleteSelected);
  connect(clearButton_, &QPushButton::clicked, this, &WordListWindow::ClearAll);
  connect(keep_, &QCheckBox::toggled, this, &WordListWindow::OnKeptToggled);
  auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(close, &QShortcut::activated, this, &QWidget::close);
  // Ctrl+A and Ctrl+C anywhere in the window, not only in the table (which takes them first).
  auto* selectAll = new QShortcut(QKeySequence::SelectAll, this);
  connect(selectAll, &QShortcut::activated, this, [this] {
    table_->setFocus();
    table_->selectAll();
  });
  auto* copy = new QShortcut(QKeySequence::Copy, this);
  connect(copy, &QShortcut::activated, this, &WordListWindow::CopyTable);

  auto* buttons = new QHBoxLayout;
  for (QWidget* w :
       std::initializer_list<QWidget*>{copyButton_, exportButton_, deleteButton_, clearButton_}) {
    buttons->addWidget(w);
  }
  buttons->addStretch();
  buttons->addWidget(keep_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(table_, 1);
  layout->addLayout(buttons);
  layout->addWidget(status_);
  setTabOrder(table_, copyButton_);
  table_->setFocus();
}

void WordListWindow::Add(const FinishedLookup& lookup) {
  std::optional<WordRow> row = RowToEnter(lookup);
  if (!row) return;
  if (writer_) {
    // A kept row shows once its commit has returned, so no row shown is lost to a kill. The
    // store trims its own oldest rows.
    writer_->Add(*row, Reported([this, shown = *row]() mutable { ShowRow(std::move(shown)); }));
    return;
  }
  ShowRow(std::move(*row));
}

void WordListWindow::ShowRow(WordRow row) {
  model_.Add(std::move(row));
  emit rowAdded();
}

void WordListWindow::ShowWindow(const QWidget* keptAbove) {
  if (isMinimized()) showNormal();
  keptAbove_ = keptAbove;
  if (keptAbove != nullptr && keptAbove->isVisible() &&
      (!placed_ || frameGeometry().intersects(Covered(*keptAbove)))) {
    // Placed with its frame guessed; once the desktop has framed it, placed again where the
    // real frame differs enough to matter (a resize handle the other window lacks).
    PlaceBeside(*keptAbove);
    checkFrame_ = true;
  }
  show();
  raise();
  activateWindow();
  table_->setFocus();
}

void WordListWindow::PlaceBeside(const QWidget& keptAbove) {
  // Until this window first shows, its frame is not known: the other one's, a window of the
  // same desktop, stands in for it.
  const QWidget& framed = placed_ ? static_cast<const QWidget&>(*this) : keptAbove;
  const QRect inner = framed.geometry();
  const QRect outer = framed.frameGeometry();
  const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                       outer.right() - inner.right(), outer.bottom() - inner.bottom());
  const QScreen* screen = keptAbove.screen();
  if (screen == nullptr) return;
  const QRect placed = PlaceUncovered(Covered(keptAbove), screen->availableGeometry(),
                                      size().grownBy(frame), minimumSizeHint().grownBy(frame));
  resize(placed.size().shrunkBy(frame));
  move(placed.topLeft());  // a window's position is its frame's
  placed_ = true;
}

void WordListWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  CheckPlacement();
}

void WordListWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  CheckPlacement();
}

void WordListWindow::CheckPlacement() {
  if (!checkFrame_ || !isVisible() || keptAbove_ == nullptr || keptAbove_->screen() == nullptr) {
    return;
  }
  const QRect outer = frameGeometry();
  if (outer == geometry()) return;  // not framed yet
  checkFrame_ = false;              // once: a desktop that keeps moving it has its way
  const QRect screen = keptAbove_->screen()->availableGeometry();
  if (outer.intersects(Covered(*keptAbove_)) || !screen.contains(outer)) {
    PlaceBeside(*keptAbove_);
  }
}

std::vector<size_t> WordListWindow::SelectedPlaces() const {
  // From the selection's ranges (whole rows: the table selects rows): selectedRows() checks
  // each row against every range, slow for thousands of rows picked one by one.
  std::vector<size_t> places;
  for (const QItemSelectionRange& range : table_->selectionModel()->selection()) {
    for (int row = range.top(); row <= range.bottom(); ++row) {
      places.push_back(static_cast<size_t>(row));
    }
  }
  std::sort(places.begin(), places.end());
  places.erase(std::unique(places.begin(), places.end()), places.end());
  return places;
}

void WordListWindow::CopyTable() {
  const std::vector<TableRow> cells = model_.Cells(SelectedPlaces());
  if (cells.empty()) {
    Say(texts::kNothingToCopyStatus);
    return;
  }
  clipboard_.PutTable(HtmlTable(cells), TabSeparated(cells));
  Say(texts::kCopiedRowsStatus.arg(cells.size()));
}

void WordListWindow::DeleteSelected() {
  const std::vector<size_t> places = SelectedPlaces();
  if (places.empty()) return;
  std::vector<std::string> words = model_.Remove(places);
  if (writer_) writer_->Remove(std::move(words), Reported({}));
  // The row now at the first deleted place takes the current row, so Delete can go on.
  const int next = std::min(static_cast<int>(places.front()), model_.rowCount() - 1);
  if (next >= 0) table_->selectRow(next);
}

void WordListWindow::ClearAll() {
  if (model_.list().empty()) return;
  const QString question = texts::kClearListQuestion.arg(model_.list().size())
                               .arg(writer_ ? texts::kClearKeptListToo : QString());
  if (!confirm_(this, question)) return;
  model_.Clear();
  if (writer_) writer_->Clear(Reported({}));
}

void WordListWindow::Export() {
  const QString& csv = texts::kCsvFilter;
  const QString& cards = texts::kFlashcardFilter;
  const QString& markdown = texts::kMarkdownFilter;
  QString chosen = csv;
  const QString folder = ExportFolder();
  // The desktop's dialog asks before an existing file is replaced.
  const QString path = QFileDialog::getSaveFileName(
      this, texts::kExportDialogTitle, folder + QLatin1Char('/') + texts::kExportFileName,
      csv + QStringLiteral(";;") + cards + QStringLiteral(";;") + markdown, &chosen);
  if (path.isEmpty()) return;
  ExportFormat format = ExportFormat::kCsv;
  if (chosen == cards) format = ExportFormat::kFlashcards;
  if (chosen == markdown) format = ExportFormat::kMarkdown;
  ExportTo(path.toStdString(), format);
}

bool WordListWindow::ExportTo(const std::string& path, ExportFormat format) {
  const std::vector<TableRow> cells = model_.Cells({});
  std::string bytes;
  switch (format) {
    case ExportFormat::kCsv:
      bytes = Csv(cells);
      break;
    case ExportFormat::kFlashcards:
      bytes = FlashcardText(cells);
      break;
    case ExportFormat::kMarkdown:
      bytes = MarkdownTable(cells);
      break;
  }
  const Status result = WriteFileAtomically(path, bytes);
  if (!result.ok()) {
    Say(texts::WriteFailed(result, path));
    return false;
  }
  Say(texts::kExportedStatus.arg(cells.size()).arg(QString::fromStdString(path)));
  return true;
}

void WordListWindow::OnKeptToggled(bool checked) {
  if (checked == IsKept()) return;
  if (checked) {
    OpenStore();
    return;
  }
  if (!confirm_(this, texts::kStopKeepingQuestion.arg(QString::fromStdString(storePath_)))) {
    const QSignalBlocker blocker(keep_);
    keep_->setChecked(true);
    return;
  }
  CloseStore();
  Say(texts::StoreDeleted(WordStore::Delete(storePath_), storePath_));
}

void WordListWindow::SetKept(bool kept) {
  keep_->setChecked(kept);  // the box always shows IsKept(), so this toggles when it differs
}

void WordListWindow::OpenStore() {
  // Opened (and its rows read) on the writer's thread; the rows of this run so far are kept
  // too, after the kept ones, and stay on top of them when they come.
  const int generation = ++storeGeneration_;
  writer_ = std::make_unique<StoreWriter>(
      storePath_, [this, generation](StoreOpening opening, bool kept) {
        QMetaObject::invokeMethod(
            this,
            [this, generation, opening = std::move(opening), kept] {
              OnStoreOpened(generation, opening, kept);
            },
            Qt::QueuedConnection);
      });
  const std::vector<WordRow> thisRun = model_.list().Rows();
  if (!thisRun.empty()) {
    writer_->Add(std::vector<WordRow>(thisRun.rbegin(), thisRun.rend()), Reported({}));
  }
  const QSignalBlocker blocker(keep_);
  keep_->setChecked(true);
}

void WordListWindow::OnStoreOpened(int generation, const StoreOpening& opening, bool kept) {
  if (generation != storeGeneration_) return;
  const QString notice = texts::StoreOpened(opening, storePath_);
  if (!notice.isEmpty()) Say(notice);
  if (!opening.rows.empty()) {
    WordList combined;
    combined.Assign(opening.rows);
    const std::vector<WordRow> thisRun = model_.list().Rows();
    for (auto it = thisRun.rbegin(); it != thisRun.rend(); ++it) combined.Add(*it);
    model_.Reset(combined.Rows());
  }
  if (kept) return;
  CloseStore();
  const QSignalBlocker blocker(keep_);
  keep_->setChecked(false);
}

StoreWriter::Done WordListWindow::Reported(std::function<void()> then) {
  return [this, generation = storeGeneration_, then = std::move(then)](const Status& status) {
    QMetaObject::invokeMethod(
        this,
        [this, generation, then, status] {
          if (then) then();
          if (generation == storeGeneration_) OnStoreReport(status);
        },
        Qt::QueuedConnection);
  };
}

void WordListWindow::OnStoreReport(const Status& status) {
  if (status.code() == Status::Code::kGone) {
    // Another program removed or replaced the file: this one keeps its rows in memory only.
    CloseStore();
    const QSignalBlocker blocker(keep_);
    keep_->setChecked(false);
    Say(texts::StoreFailed(status));
  } else if (!status.ok()) {
    storeFailureShown_ = true;
    Say(texts::StoreFailed(status));
  } else if (storeFailureShown_) {
    storeFailureShown_ = false;  // everything not saved before is saved now
    Say(QString());
  }
}

void WordListWindow::CloseStore() {
  ++storeGeneration_;
  storeFailureShown_ = false;
  writer_.reset();
}

void WordListWindow::FlushStore() {
  if (writer_) writer_->Flush();
  // The writer's reports, which show kept rows and say what happened, are delivered now.
  QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void WordListWindow::Say(const QString& text) {
  status_->setText(text);
  status_->setVisible(!text.isEmpty());
  // The user's keys are in the table or on a button when the line changes, and a screen
  // reader says a label's change only for the focused control: the notice says it.
  if (!text.isEmpty()) notice_->Say(text);
}

}  // namespace tellavox
