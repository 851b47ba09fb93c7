// What adding a row to the word list costs the GUI thread, with 10,000 rows already in the
// list (so every add also drops the oldest): the real window with its table view shown
// offscreen, the list not kept and kept (the commit runs on the store's writer thread; the
// queue is drained outside the timing every 100 adds). A word copied again from the bottom
// (moved from the bottom to the top), the list alone, one commit of the store itself (full
// sync, on the writer thread), opening a kept list of 10,000 rows at the start, and deleting
// 10,000 or 5,000 scattered rows from the keyboard (bench/wordlist_delete.sh runs it with a
// screen reader listening).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>

#include <algorithm>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/wordlist/word_list_window.h"

namespace tellavox {
namespace {

class NoClipboard : public TableClipboard {
 public:
  void PutTable(const std::string&, const std::string&) override {}
};

FinishedLookup Lookup(const std::string& word) {
  FinishedLookup l;
  l.copied = word;
  l.transcriptions = {"[ˈwɜːd " + word + "]", "[ˈwɝd " + word + "]"};
  l.sources = {TranscriptionSource::kOnlineDictionary, TranscriptionSource::kSynthesised};
  l.meaning = "n. 单词；话语；消息 " + word;
  return l;
}

std::string Folder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tellavox-bench-XXXXXX").string();
  return mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

void AddRow(benchmark::State& state) {
  const bool kept = state.range(0) != 0;
  const std::string folder = Folder();
  NoClipboard clipboard;
  {
    WordListWindow window(clipboard, folder + "/words.sqlite");
    window.show();
    for (size_t i = 0; i < WordList::kMostRows; ++i) window.Add(Lookup("w" + std::to_string(i)));
    if (kept) window.SetKept(true);  // the rows so far go to the store in one commit
    window.FlushStore();
    QApplication::processEvents();
    size_t n = 0;
    for (auto _ : state) {
      window.Add(Lookup("new" + std::to_string(n++)));
      if (n % 100 == 0) {
        state.PauseTiming();
        window.FlushStore();
        QApplication::processEvents();
        state.ResumeTiming();
      }
    }
    state.counters["rows"] = static_cast<double>(window.list().size());
    window.FlushStore();
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(AddRow)->ArgName("kept")->Arg(0)->Arg(1)->Iterations(2000)->Unit(benchmark::kMicrosecond);

void AddWordFromTheBottom(benchmark::State& state) {
  NoClipboard clipboard;
  WordListWindow window(clipboard, "/nonexistent/words.sqlite");
  window.show();
  for (size_t i = 0; i < WordList::kMostRows; ++i) window.Add(Lookup("w" + std::to_string(i)));
  for (auto _ : state) {
    // The oldest row's word: found last, moved from the bottom to the top.
    window.Add(Lookup(window.list().at(WordList::kMostRows - 1).word));
  }
}
BENCHMARK(AddWordFromTheBottom)->Iterations(2000)->Unit(benchmark::kMicrosecond);

void ListAloneAddRow(benchmark::State& state) {
  WordList list;
  for (size_t i = 0; i < WordList::kMostRows; ++i)
    list.Add(*RowToEnter(Lookup("w" + std::to_string(i))));
  size_t n = 0;
  for (auto _ : state) list.Add(*RowToEnter(Lookup("new" + std::to_string(n++))));
}
BENCHMARK(ListAloneAddRow)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// The start of a run with a kept list of 10,000 rows: what the GUI thread spends making the
// window (the file is checked and read on the store's writer thread, outside the timing).
void OpenKeptList(benchmark::State& state) {
  const std::string folder = Folder();
  const std::string path = folder + "/words.sqlite";
  {
    std::vector<WordRow> rows;
    for (size_t i = 0; i < WordList::kMostRows; ++i)
      rows.push_back(*RowToEnter(Lookup("w" + std::to_string(i))));
    WordStore::Open(path).store->Add(rows);
  }
  NoClipboard clipboard;
  for (auto _ : state) {
    auto window = std::make_unique<WordListWindow>(clipboard, path);
    state.PauseTiming();
    window->FlushStore();
    benchmark::DoNotOptimize(window->list().size());
    window.reset();
    state.ResumeTiming();
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(OpenKeptList)->Iterations(20)->Unit(benchmark::kMillisecond);

// Ctrl+A (or every other row picked: 5,000 rows apart), then Delete, in the shown window
// holding 10,000 rows. The time is the Delete key's
// handling; longest_stall_ms is the longest the GUI thread then went without running a timer
// that asks every millisecond, from the key until a second after it, which covers what the
// removal leaves for later (painting, an accessibility bridge answering a screen reader's
// questions about it). Copies made meanwhile would wait that long.
void DeleteRows(benchmark::State& state) {
  NoClipboard clipboard;
  WordListWindow window(clipboard, "/nonexistent/words.sqlite");
  window.show();
  QTableView& table = window.table();
  double longestStall = 0;
  auto settle = [](int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
  };
  for (auto _ : state) {
    state.PauseTiming();
    for (size_t i = 0; i < WordList::kMostRows; ++i) window.Add(Lookup("w" + std::to_string(i)));
    settle(500);
    table.setFocus();
    if (state.range(0) == 0) {
      table.selectAll();
    } else {
      QItemSelection everyOther;
      for (int row = 0; row < table.model()->rowCount(); row += 2) {
        everyOther.select(table.model()->index(row, 0), table.model()->index(row, 3));
      }
      table.selectionModel()->select(everyOther, QItemSelectionModel::ClearAndSelect);
    }
    settle(200);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QElapsedTimer sinceTick;
    qint64 stall = 0;
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
      stall = std::max(stall, sinceTick.nsecsElapsed());
      sinceTick.restart();
    });
    ticks.start(1);
    sinceTick.start();
    state.ResumeTiming();
    QApplication::sendEvent(&table, &press);
    state.PauseTiming();
    stall = std::max(stall, sinceTick.nsecsElapsed());
    settle(1000);
    ticks.stop();
    longestStall = std::max(longestStall, static_cast<double>(stall) / 1e6);
    const size_t left = state.range(0) == 0 ? 0 : WordList::kMostRows / 2;
    if (window.list().size() != left) state.SkipWithError("Delete left other rows");
    state.ResumeTiming();
  }
  state.counters["longest_stall_ms"] = longestStall;
}
BENCHMARK(DeleteRows)
    ->ArgName("every_other")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

void StoreCommit(benchmark::State& state) {
  const std::string folder = Folder();
  {
    OpenedStore opened = WordStore::Open(folder + "/words.sqlite");
    size_t n = 0;
    for (auto _ : state) {
      const std::optional<WordRow> row = RowToEnter(Lookup("w" + std::to_string(n++)));
      benchmark::DoNotOptimize(opened.store->Add(*row));
    }
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(StoreCommit)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tellavox
