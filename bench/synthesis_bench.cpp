// How good and how costly the synthesised transcription is.
//
// Quality: a fixed sample of 1,000 plain words of the CMU Pronouncing Dictionary (US English,
// ARPAbet, stress-less: Debian pocketsphinx-en-us's cmudict-en-us.dict), each given to the
// en-us voice; its IPA is read back into ARPAbet with the table below and compared with every
// pronunciation the dictionary lists for the word. Reported: the share of words that match one
// exactly and the phoneme error rate (edit distance to the closest pronunciation over the
// reference phonemes, summed over the sample), for espeak-ng's raw IPA and for the
// dictionary-style form. Stress and length are ignored: both are stripped before reading.
//
// Cost: CPU time of the whole process (the work runs on the engine's thread) per ToIpa of one
// word, per normalisation, and per Speak of one word; the first call's load of the library.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "lookup/ipa_style.h"
#include "platform/linux/espeak/espeak_engine.h"
#include "text/utf8.h"

namespace tellavox {
namespace {

constexpr const char* kCmudict = "/usr/share/pocketsphinx/model/en-us/cmudict-en-us.dict";
constexpr size_t kSampleSize = 1000;

// IPA, as the en-us voice and the dictionary-style form write it, read as ARPAbet. Longest
// match first. Stress (ˈ ˌ), length (ː ˑ), tie bars, the syllabic mark and brackets are
// stripped before.
//   aɪ AY   aʊ AW   eɪ EY   ɔɪ OY   oʊ OW   əʊ OW   tʃ CH   dʒ JH
//   ɜ ɝ ɚ ER, also when r or ɹ follows (one ER: "furry" F ER IY, "parade" P ER EY D)
//   ər əɹ ER, also before a vowel: espeak-ng writes "marine" mɚɹˈiːn, the dictionary style
//         [məˈriːn], the CMU dictionary M ER IY N; the same sounds read the same
//   i IY   ɪ ᵻ IH   e ɛ EH   æ a AE   ɑ ɒ AA   ɔ o AO   ʌ ə ɐ AH   ʊ UH   u UW
//   p P  b B  t ɾ ʔ T  d D  k K  ɡ g G  f F  v V  θ TH  ð DH  s S  z Z  ʃ SH  ʒ ZH  h HH
//   m M  n N  ŋ NG  l L  ɹ r R  j Y  w W  x K (German ch, which the CMU dictionary writes K)
//   n̩ l̩ m̩ (syllabic) AH N, AH L, AH M, as the CMU dictionary writes them
// A symbol outside the table reads as "?", which matches nothing (and is counted).
struct Reading {
  std::vector<std::string> phonemes;
  int unknown = 0;
};

Reading ToArpabet(const std::string& ipa) {
  std::u32string s;
  std::vector<bool> syllabic;
  for (char32_t c : Utf8ToCodePoints(ipa)) {
    if (c == U'\u0329') {
      if (!syllabic.empty()) syllabic.back() = true;
      continue;
    }
    if (std::u32string_view(U"ˈˌːˑ[] \u0361\u035C").find(c) != std::u32string_view::npos) continue;
    s += c;
    syllabic.push_back(false);
  }
  static const std::map<std::u32string, std::string> kTwo = {
      {U"aɪ", "AY"}, {U"aʊ", "AW"}, {U"eɪ", "EY"}, {U"ɔɪ", "OY"},
      {U"oʊ", "OW"}, {U"əʊ", "OW"}, {U"tʃ", "CH"}, {U"dʒ", "JH"}};
  static const std::map<char32_t, std::string> kOne = {
      {U'i', "IY"}, {U'ɪ', "IH"}, {U'ᵻ', "IH"}, {U'e', "EH"}, {U'ɛ', "EH"}, {U'æ', "AE"},
      {U'a', "AE"}, {U'ɑ', "AA"}, {U'ɒ', "AA"}, {U'ɔ', "AO"}, {U'o', "AO"}, {U'ʌ', "AH"},
      {U'ə', "AH"}, {U'ɐ', "AH"}, {U'ʊ', "UH"}, {U'u', "UW"}, {U'p', "P"},  {U'b', "B"},
      {U't', "T"},  {U'ɾ', "T"},  {U'ʔ', "T"},  {U'd', "D"},  {U'k', "K"},  {U'ɡ', "G"},
      {U'g', "G"},  {U'f', "F"},  {U'v', "V"},  {U'θ', "TH"}, {U'ð', "DH"}, {U's', "S"},
      {U'z', "Z"},  {U'ʃ', "SH"}, {U'ʒ', "ZH"}, {U'h', "HH"}, {U'm', "M"},  {U'n', "N"},
      {U'ŋ', "NG"}, {U'l', "L"},  {U'ɹ', "R"},  {U'r', "R"},  {U'j', "Y"},  {U'w', "W"},
      {U'x', "K"}};
  Reading reading;
  for (size_t i = 0; i < s.size();) {
    const char32_t c = s[i];
    const bool r_next = i + 1 < s.size() && (s[i + 1] == U'r' || s[i + 1] == U'ɹ');
    if (c == U'ɜ' || c == U'ɝ' || c == U'ɚ') {
      reading.phonemes.push_back("ER");
      i += r_next ? 2 : 1;
      continue;
    }
    if (c == U'ə' && r_next) {
      reading.phonemes.push_back("ER");
      i += 2;
      continue;
    }
    if (i + 1 < s.size()) {
      const auto two = kTwo.find(s.substr(i, 2));
      if (two != kTwo.end()) {
        reading.phonemes.push_back(two->second);
        i += 2;
        continue;
      }
    }
    const auto one = kOne.find(c);
    if (one == kOne.end()) {
      reading.phonemes.push_back("?");
      ++reading.unknown;
    } else {
      if (syllabic[i]) reading.phonemes.push_back("AH");
      reading.phonemes.push_back(one->second);
    }
    ++i;
  }
  return reading;
}

size_t EditDistance(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = up;
    }
  }
  return row[b.size()];
}

struct Entry {
  std::string word;
  std::vector<std::vector<std::string>> pronunciations;
};

// The plain words (lower-case letters only, two or more) with every pronunciation listed for
// them, in the file's order; then every n-th of them, so the sample spans the alphabet.
std::vector<Entry> ReadSample() {
  std::ifstream file(kCmudict);
  std::vector<Entry> entries;
  std::map<std::string, size_t> index;
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream fields(line);
    std::string head;
    fields >> head;
    const size_t paren = head.find('(');  // "word(2)": another pronunciation
    const std::string word = head.substr(0, paren);
    if (word.size() < 2 ||
        !std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; })) {
      continue;
    }
    std::vector<std::string> phonemes;
    for (std::string p; fields >> p;) phonemes.push_back(p);
    auto found = index.find(word);
    if (found == index.end()) {
      if (paren != std::string::npos) continue;
      index[word] = entries.size();
      entries.push_back({word, {phonemes}});
    } else {
      entries[found->second].pronunciations.push_back(phonemes);
    }
  }
  std::vector<Entry> sample;
  if (entries.size() < kSampleSize) return sample;
  const size_t step = entries.size() / kSampleSize;
  for (size_t i = 0; i < kSampleSize; ++i) sample.push_back(entries[i * step]);
  return sample;
}

// Read once: the quality report and the timings use the same words.
const std::vector<Entry>& Sample() {
  static const std::vector<Entry> sample = ReadSample();
  return sample;
}

struct Score {
  size_t exact = 0;
  size_t errors = 0;
  size_t reference = 0;
  int unknown = 0;
};

void Add(Score& score, const Entry& entry, const std::string& ipa) {
  const Reading reading = ToArpabet(ipa);
  score.unknown += reading.unknown;
  size_t best = SIZE_MAX;
  size_t length = entry.pronunciations[0].size();
  for (const auto& pronunciation : entry.pronunciations) {
    const size_t distance = EditDistance(reading.phonemes, pronunciation);
    if (distance < best) {
      best = distance;
      length = pronunciation.size();
    }
  }
  score.exact += best == 0 ? 1 : 0;
  score.errors += best;
  score.reference += length;
}

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

EspeakEngine& Engine() {
  static EspeakEngine* engine = new EspeakEngine;
  return *engine;
}

bool ReportQuality() {
  const std::vector<Entry>& sample = Sample();
  if (sample.size() != kSampleSize) {
    std::fprintf(stderr,
                 "synthesis quality: %s is missing or short (scripts/install-deps --bench)\n",
                 kCmudict);
    return false;
  }
  const auto start = std::chrono::steady_clock::now();
  const double cpu_start = ProcessCpuSeconds();
  const bool available = Engine().Available();
  const double load_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  const double load_cpu_ms = (ProcessCpuSeconds() - cpu_start) * 1e3;
  if (!available) {
    std::fprintf(stderr, "synthesis quality: libespeak-ng could not be loaded\n");
    return false;
  }
  Score raw, styled;
  for (const Entry& entry : sample) {
    const std::string ipa = Engine().ToIpa(entry.word, Accent::kAmerican);
    Add(raw, entry, ipa);
    Add(styled, entry, DictionaryStyleIpa(ipa, Accent::kAmerican));
  }
  std::printf("First use: loading and initialising libespeak-ng took %.1f ms (%.1f ms CPU)\n",
              load_ms, load_cpu_ms);
  std::printf("Synthesis quality, en-us, %zu CMU dictionary words (first: %s, last: %s):\n",
              sample.size(), sample.front().word.c_str(), sample.back().word.c_str());
  for (const auto& [name, score] :
       {std::pair<const char*, const Score&>{"raw espeak-ng", raw}, {"dictionary style", styled}}) {
    std::printf(
        "  %-17s exact %5.1f %%   phoneme errors %5.1f %%   (%zu/%zu; unmapped symbols %d)\n", name,
        100.0 * score.exact / sample.size(), 100.0 * score.errors / score.reference, score.errors,
        score.reference, score.unknown);
  }
  std::fflush(stdout);
  return true;
}

const std::vector<std::string>& Words() {
  static const std::vector<std::string> words = [] {
    std::vector<std::string> out;
    for (const Entry& entry : Sample()) out.push_back(entry.word);  // main checked its size
    return out;
  }();
  return words;
}

// Process CPU per call, since the library runs on the engine's thread, not the benchmark's.
void ReportCpu(benchmark::State& state, double cpu_start) {
  state.counters["cpu_us"] = benchmark::Counter((ProcessCpuSeconds() - cpu_start) * 1e6 /
                                                static_cast<double>(state.iterations()));
}

void BM_ToIpa(benchmark::State& state) {
  const Accent accent = state.range(0) == 0 ? Accent::kBritish : Accent::kAmerican;
  const std::vector<std::string>& words = Words();
  Engine().Available();
  size_t i = 0;
  const double cpu_start = ProcessCpuSeconds();
  for (auto _ : state) benchmark::DoNotOptimize(Engine().ToIpa(words[i++ % words.size()], accent));
  ReportCpu(state, cpu_start);
  state.SetLabel(accent == Accent::kBritish ? "en-gb, one word" : "en-us, one word");
}
BENCHMARK(BM_ToIpa)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_DictionaryStyle(benchmark::State& state) {
  std::vector<std::string> raw;
  for (size_t i = 0; i < 200; ++i) raw.push_back(Engine().ToIpa(Words()[i], Accent::kAmerican));
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(DictionaryStyleIpa(raw[i++ % raw.size()], Accent::kAmerican));
  }
}
BENCHMARK(BM_DictionaryStyle)->Unit(benchmark::kMicrosecond);

void BM_Speak(benchmark::State& state) {
  const std::vector<std::string>& words = Words();
  Engine().Available();
  size_t i = 0;
  size_t samples = 0;
  const double cpu_start = ProcessCpuSeconds();
  for (auto _ : state) {
    samples +=
        Engine().Speak(words[i++ % words.size()], Accent::kAmerican, 10 * 22050).samples.size();
  }
  ReportCpu(state, cpu_start);
  state.counters["audio_ms"] =
      benchmark::Counter(samples * 1e3 / 22050.0 / static_cast<double>(state.iterations()));
  state.SetLabel("en-us, one word");
}
BENCHMARK(BM_Speak)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tellavox

int main(int argc, char** argv) {
  if (!tellavox::ReportQuality()) return 1;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
