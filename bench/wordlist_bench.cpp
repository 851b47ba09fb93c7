// What adding a row to the word list costs the GUI thread, with 10,000 rows already in the
// list (so every add also drops the oldest): the real window with its table view shown
// offscreen, the list not kept and kept (the commit runs on the store's writer thread; the
// queue is drained outside the timing every 100 adds). A word copied again from the bottom
// (moved from the bottom to the top), the list alone, one commit of the store itself (full
// sync, on the writer thread), and opening a kept list of 10,000 rows at the start.
#include <benchmark/benchmark.h>

#include <QApplication>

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
  l.sources = {RowSource::kDictionary, RowSource::kSynthesised};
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
