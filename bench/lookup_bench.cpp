// Reading the dictionary's result page: a real-sized page of each shape, and a hostile page
// with 20 MB between each pair of markers, read by CutWordResults (each piece bounded) and by
// the unbounded cut the lookup made before (ExactBetween at both markers, whole pieces copied).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_pages.h"
#include "lookup/lookup.h"
#include "text/exact_markers.h"

namespace tellavox {
namespace {

const Text& HostileClassic() {
  static const Text page(std::string("<html><body><span class=\"phonetic\">") +
                         Filler(kHostileBytes) + "</span><ul><li>" + Filler(kHostileBytes) +
                         "</li></ul></body></html>");
  return page;
}

const Text& HostileNewer() {
  static const Text page(std::string("<div class=\"per-phone\" data-v-1><span class=\"phonetic\" "
                                     "data-v-1>/ ") +
                         Filler(kHostileBytes) +
                         " /</span></div><ul class=\"basic\" data-v-1><li class=\"word-exp\" "
                         "data-v-1><span class=\"pos\" data-v-1>n.</span><span class=\"trans\" "
                         "data-v-1>" +
                         Filler(kHostileBytes) + "</span></li></ul>");
  return page;
}

// A result page of about 30 KB: the pieces near its start, as on the dictionary's pages.
const Text& RealSized(bool newer) {
  static const Text classic(
      std::string("<html><body><div class=\"baav\"><span class=\"pronounce\">\xE8\x8B\xB1"
                  "<span class=\"phonetic\">[h\xC9\x99\xCB\x88l\xC9\x99\xCA\x8A]</span></span>"
                  "</div><div class=\"trans-container\"><ul><li>int. \xE5\x96\x82</li></ul>"
                  "</div>") +
      Filler(30000) + "</body></html>");
  static const Text newerPage(
      std::string("<div class=\"per-phone\" data-v-1><span class=\"phonetic\" data-v-1>/ "
                  "h\xC9\x99\xCB\x88l\xC9\x99\xCA\x8A /</span></div><ul class=\"basic\" "
                  "data-v-1><li class=\"word-exp\" data-v-1><span class=\"pos\" "
                  "data-v-1>int.</span><span class=\"trans\" data-v-1>\xE5\x96\x82</span></li>"
                  "</ul>") +
      Filler(30000));
  return newer ? newerPage : classic;
}

void Report(benchmark::State& state, const Text& page, size_t paneBytes) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * page.Length());
  state.counters["pane_bytes"] = static_cast<double>(paneBytes);
}

// CutWordResults on page; range 0 is the classic shape, 1 the newer one.
void RunCut(benchmark::State& state, const Text& page) {
  size_t paneBytes = 0;
  for (auto _ : state) {
    WordResults r = CutWordResults(page);
    paneBytes = r.transcription.size() + r.meaning.size();
    benchmark::DoNotOptimize(r);
  }
  Report(state, page, paneBytes);
  state.SetLabel(state.range(0) == 0 ? "classic" : "newer");
}

void BM_CutHostilePage(benchmark::State& state) {
  RunCut(state, state.range(0) == 0 ? HostileClassic() : HostileNewer());
}
BENCHMARK(BM_CutHostilePage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The cut before the bound: both pieces copied whole, 40 MB for the panes.
void BM_CutHostilePageUnbounded(benchmark::State& state) {
  const Text& page = HostileClassic();
  size_t paneBytes = 0;
  for (auto _ : state) {
    Text transcription = ExactBetween(page, "<span class=\"phonetic\">", "</span>");
    Text meaning = ExactBetween(page, "<li>", "</li>");
    paneBytes = transcription.View().size() + meaning.View().size();
    benchmark::DoNotOptimize(transcription);
    benchmark::DoNotOptimize(meaning);
  }
  Report(state, page, paneBytes);
  state.SetLabel("classic");
}
BENCHMARK(BM_CutHostilePageUnbounded)->Unit(benchmark::kMillisecond);

void BM_CutRealSizedPage(benchmark::State& state) { RunCut(state, RealSized(state.range(0) == 1)); }
BENCHMARK(BM_CutRealSizedPage)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tellavox

BENCHMARK_MAIN();
