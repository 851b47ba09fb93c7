// What a hostile result page costs the window: the two real Scintilla result panes (offscreen)
// filled with the pieces of a page that has 20 MB between each pair of markers, laid out and
// painted. The GUI thread is blocked for all of it. Bounded: the pieces CutWordResults gives;
// unbounded: the whole pieces, as the lookup cut them before (ExactBetween at both markers).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <string>

#include "app/window/result_pane.h"
#include "bench/bench_pages.h"
#include "lookup/lookup.h"
#include "text/exact_markers.h"

namespace tellavox {
namespace {

const Text& HostilePage() {
  static const Text page(std::string("<span class=\"phonetic\">") + Filler(kHostileBytes) +
                         "</span><ul><li>" + Filler(kHostileBytes) + "</li></ul>");
  return page;
}

struct Panes {
  Panes() {
    transcription.setGeometry(0, 0, 190, 50);
    meaning.setGeometry(200, 0, 190, 50);
    transcription.show();
    meaning.show();
  }
  void Fill(const std::string& t, const std::string& m) {
    transcription.Clear();
    meaning.Clear();
    transcription.InsertAtCaret("\r\n" + t);
    meaning.InsertAtCaret("\r\n" + m);
    transcription.repaint();
    meaning.repaint();
    QApplication::processEvents();
  }
  ResultPane transcription{nullptr};
  ResultPane meaning{nullptr};
};

void BM_FillPanesFromHostilePage(benchmark::State& state) {
  const bool bounded = state.range(0) == 0;
  const Text& page = HostilePage();
  Panes panes;
  size_t paneBytes = 0;
  for (auto _ : state) {
    std::string t, m;
    if (bounded) {
      WordResults r = CutWordResults(page);
      t = r.transcription;
      m = r.meaning;
    } else {
      t = ExactBetween(page, "<span class=\"phonetic\">", "</span>").View();
      m = ExactBetween(page, "<li>", "</li>").View();
    }
    paneBytes = t.size() + m.size();
    panes.Fill(t, m);
  }
  state.counters["pane_bytes"] = static_cast<double>(paneBytes);
  state.SetLabel(bounded ? "bounded" : "unbounded");
}
BENCHMARK(BM_FillPanesFromHostilePage)->Arg(0)->Unit(benchmark::kMillisecond);
// About half a minute per fill: one iteration is enough.
BENCHMARK(BM_FillPanesFromHostilePage)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// How the fill cost grows with the piece: n bytes of filler text (tags and references
// included, as a page would send them after decoding) in each pane.
void BM_FillPanesWithPieces(benchmark::State& state) {
  std::string piece = Filler(static_cast<size_t>(state.range(0)));
  piece.resize(static_cast<size_t>(state.range(0)));
  while (!piece.empty() && (static_cast<unsigned char>(piece.back()) & 0xC0) == 0x80)
    piece.pop_back();
  while (!piece.empty() && static_cast<unsigned char>(piece.back()) >= 0xC0) piece.pop_back();
  Panes panes;
  for (auto _ : state) panes.Fill(piece, piece);
  state.counters["pane_bytes"] = 2.0 * static_cast<double>(piece.size());
}
BENCHMARK(BM_FillPanesWithPieces)
    ->Arg(1 << 10)
    ->Arg(4 << 10)
    ->Arg(16 << 10)
    ->Arg(64 << 10)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tellavox
