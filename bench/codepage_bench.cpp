// Code page 936 conversion of 1 MB of clipboard-sized text in scripts 936 can and cannot hold:
// emoji, Hangul and Arabic (every character becomes '?'), ASCII and Chinese (every character
// converts), Latin letters with diacritics (their closest form), and the other direction on
// 936 text, valid and invalid.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/codepage.h"

namespace tellavox {
namespace {

constexpr size_t kBytes = size_t{1} << 20;

std::string Repeat(std::string_view unit) {
  std::string s;
  s.reserve(kBytes + unit.size());
  while (s.size() + unit.size() <= kBytes) s += unit;
  return s;
}

struct Script {
  const char* name;
  const char* utf8;
};

// UTF-8 units, each repeated to 1 MB.
const Script kScripts[] = {
    {"emoji", "\xF0\x9F\x98\x80\xF0\x9F\x8E\x89"},                                // 😀🎉
    {"hangul", "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4 "},                          // 한국어
    {"arabic", "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 "},                      // مرحبا
    {"ascii", "hello, dictionary world "},                                        //
    {"chinese", "\xE4\xBD\xA0\xE5\xA5\xBD\xE8\xAF\x8D\xE5\x85\xB8\xEF\xBC\x8C"},  // 你好词典，
    // naïve façade + no-break space + soft hyphen: best fit for every third character.
    {"best-fit",
     "na\xC3\xAFve fa\xC3\xA7"
     "ade\xC2\xA0co\xC2\xAD"
     "op "},
};

void BM_Utf8ToCp936(benchmark::State& state) {
  const Script& script = kScripts[state.range(0)];
  const std::string text = Repeat(script.utf8);
  for (auto _ : state) benchmark::DoNotOptimize(Utf8ToCp936(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  state.SetLabel(script.name);
}
BENCHMARK(BM_Utf8ToCp936)
    ->DenseRange(0, std::size(kScripts) - 1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);

// 936 text back to UTF-8: Chinese converted once, and bytes no 936 character starts (0xFF).
void BM_Cp936ToUtf8(benchmark::State& state) {
  const Text text = state.range(0) == 0 ? Utf8ToCp936(Repeat(kScripts[4].utf8))
                                        : Text(std::string(kBytes, '\xFF'));
  for (auto _ : state) benchmark::DoNotOptimize(Cp936ToUtf8(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.Length());
  state.SetLabel(state.range(0) == 0 ? "chinese" : "invalid");
}
BENCHMARK(BM_Cp936ToUtf8)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(0.5);

}  // namespace
}  // namespace tellavox

BENCHMARK_MAIN();
