// Throughput of the text layer on the pages the program reads, against glibc memmem on the
// same bytes and needle in the same run, and the scaling of the rewriting scans.
//
// The inputs are generated here, deterministically: a dictionary-style UTF-8 HTML page (tags,
// attributes, English words, Chinese text) and a code page 936 text (two-byte characters
// with lead bytes 0xB0-0xF7 and second bytes 0xA1-0xFE, with ASCII words and punctuation).
// Each page carries its marker pair once, near the end, so a search crosses almost all of it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "text/markers.h"
#include "text/text.h"

namespace tellavox {
namespace {

constexpr size_t kPageBytes = size_t{1} << 20;

const char* const kEnglish[] = {
    "example", "dictionary", "phonetic", "meaning", "sentence", "translation", "word",
    "usage",   "common",     "noun",     "verb",    "the",      "of",          "and",
    "a",       "to",         "in",       "is",      "you",      "that",        "with"};
// UTF-8; an odd number of three-byte characters before ASCII shifts the stepping rule's pairs,
// as on real pages.
// clang-format off
const char* const kChinese[] = {"例子", "实例", "词典", "发音", "意思", "句子", "翻译",
                                "单词", "用法", "常见", "名词", "动词", "的",   "是",
                                // clang-format on
                                "在", "我们", "这个", "一个", "形容词"};

template <size_t N>
const char* Pick(std::mt19937& rng, const char* const (&words)[N]) {
  return words[rng() % N];
}

void AppendEntry(std::string& out, std::mt19937& rng, int n) {
  const char* word = Pick(rng, kEnglish);
  out += "<div class=\"entry\" id=\"e" + std::to_string(n) + "\">\n";
  out += "  <h2 class=\"word\"><a href=\"/w/";
  out += word;
  out += "\" title=\"";
  out += word;
  out += "\">";
  out += word;
  out += "</a></h2>\n  <span class=\"pos\">n.</span>\n  <ul class=\"trans\">";
  for (unsigned i = 0, items = 1 + rng() % 3; i < items; ++i) {
    out += "<li>";
    for (unsigned j = 0, k = 1 + rng() % 3; j < k; ++j) {
      if (j > 0) out += "\xEF\xBC\x9B";  // "；"
      out += Pick(rng, kChinese);
    }
    out += "</li>";
  }
  out += "</ul>\n  <p class=\"example\">";
  for (unsigned i = 0, k = 4 + rng() % 10; i < k; ++i) {
    out += Pick(rng, kEnglish);
    out += ' ';
  }
  out += "<span class=\"zh\">";
  for (unsigned i = 0, k = 3 + rng() % 8; i < k; ++i) out += Pick(rng, kChinese);
  out += "\xE3\x80\x82</span></p>\n</div>\n";  // "。"
}

constexpr std::string_view kHtmlStart = "<span class=\"phonetic\">";
constexpr std::string_view kHtmlEnd = "</span>";

// About `size` bytes of page; the phonetic marker pair sits about 1 KB before the end.
std::string HtmlPage(size_t size) {
  std::mt19937 rng(20261215);
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"zh-CN\"><head><meta charset=\"utf-8\">"
      "<title>example - \xE8\xAF\x8D\xE5\x85\xB8</title>\n"
      "<link rel=\"stylesheet\" href=\"/s/result.css\"></head>\n<body class=\"result\">\n";
  int n = 0;
  while (page.size() + 1024 < size) AppendEntry(page, rng, n++);
  page += "<div class=\"baav\">\n  ";
  page += kHtmlStart;
  page += "[\xC9\xAA\xC9\xA1\xCB\x88z\xC9\x91\xCB\x90mp\xC9\x99l]";  // [ɪɡˈzɑːmpəl]
  page += kHtmlEnd;
  page += "\n</div>\n";
  while (page.size() + 16 < size) AppendEntry(page, rng, n++);
  page += "</body></html>\n";
  return page;
}

// clang-format off
constexpr std::string_view kGbkStart = "\xA1\xBEwebsite\xA1\xBF";    // 【website】
constexpr std::string_view kGbkEnd = "\xA1\xBE/website\xA1\xBF";     // 【/website】
// clang-format on

std::string GbkText(size_t size) {
  std::mt19937 rng(936);
  std::string text;
  auto sentence = [&] {
    for (unsigned i = 0, k = 5 + rng() % 36; i < k; ++i) {
      text += static_cast<char>(0xB0 + rng() % (0xF7 - 0xB0 + 1));
      text += static_cast<char>(0xA1 + rng() % (0xFE - 0xA1 + 1));
    }
    switch (rng() % 6) {
      // clang-format off
      case 0: text += ", "; break;
      case 1: text += ". "; break;
      case 2: text += " v1.1 "; break;
      case 3: text += " HTTP "; break;
      case 4: text += "\r\n"; break;
      default: text += " (2026) "; break;
        // clang-format on
    }
  };
  while (text.size() + 1024 < size) sentence();
  text += "\r\n";
  text += kGbkStart;
  text += "http://example.invalid/share/v1.1.html";
  text += kGbkEnd;
  text += "\r\n";
  while (text.size() + 100 < size) sentence();
  return text;
}

struct Corpus {
  std::string bytes;
  Text text;
  std::string_view startMarker, endMarker;
};

const Corpus& Html() {
  static const Corpus c = [] {
    std::string b = HtmlPage(kPageBytes);
    Text t(b);
    return Corpus{std::move(b), std::move(t), kHtmlStart, kHtmlEnd};
  }();
  return c;
}

const Corpus& Gbk() {
  static const Corpus c = [] {
    std::string b = GbkText(kPageBytes);
    Text t(b);
    return Corpus{std::move(b), std::move(t), kGbkStart, kGbkEnd};
  }();
  return c;
}

const Corpus& CorpusFor(const benchmark::State& state) {
  return state.range(0) == 0 ? Html() : Gbk();
}

const char* NameOf(const benchmark::State& state) { return state.range(0) == 0 ? "html" : "gbk"; }

size_t MemmemAt(std::string_view hay, std::string_view needle, size_t from) {
  const void* hit = memmem(hay.data() + from, hay.size() - from, needle.data(), needle.size());
  return hit ? static_cast<size_t>(static_cast<const char*>(hit) - hay.data()) : std::string::npos;
}

// ---- searching ---------------------------------------------------------------------------
// Bytes processed: those up to the end of the match, the part every search crosses.

void BM_FindText(benchmark::State& state) {
  const Corpus& c = CorpusFor(state);
  Text needle(c.startMarker);
  int32_t found = FindText(c.text, needle);
  if (found < 1 || static_cast<size_t>(found - 1) != MemmemAt(c.bytes, c.startMarker, 0)) {
    state.SkipWithError("FindText and memmem disagree on the marker");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(FindText(c.text, needle));
  state.SetBytesProcessed(state.iterations() * (found - 1 + needle.Length()));
  state.SetLabel(NameOf(state));
}

void BM_Memmem(benchmark::State& state) {
  const Corpus& c = CorpusFor(state);
  size_t found = MemmemAt(c.bytes, c.startMarker, 0);
  for (auto _ : state) benchmark::DoNotOptimize(MemmemAt(c.bytes, c.startMarker, 0));
  state.SetBytesProcessed(
      static_cast<int64_t>(state.iterations() * (found + c.startMarker.size())));
  state.SetLabel(NameOf(state));
}

void BM_TextBetween(benchmark::State& state) {
  const Corpus& c = CorpusFor(state);
  Text start(c.startMarker), end(c.endMarker);
  size_t s = MemmemAt(c.bytes, c.startMarker, 0);
  size_t e = MemmemAt(c.bytes, c.endMarker, s + c.startMarker.size());
  // clang-format off
  std::string_view want(c.bytes.data() + s + c.startMarker.size(),
                        e - s - c.startMarker.size());
  // clang-format on
  if (TextBetween(c.text, start, end).View() != want) {
    state.SkipWithError("TextBetween and memmem disagree on the piece");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(TextBetween(c.text, start, end));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * (e + c.endMarker.size())));
  state.SetLabel(NameOf(state));
}

void BM_MemmemBetween(benchmark::State& state) {
  const Corpus& c = CorpusFor(state);
  size_t e = 0;
  for (auto _ : state) {
    size_t s = MemmemAt(c.bytes, c.startMarker, 0) + c.startMarker.size();
    e = MemmemAt(c.bytes, c.endMarker, s);
    std::string piece(c.bytes, s, e - s);
    benchmark::DoNotOptimize(piece);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * (e + c.endMarker.size())));
  state.SetLabel(NameOf(state));
}

BENCHMARK(BM_FindText)->Arg(0)->Arg(1);
BENCHMARK(BM_Memmem)->Arg(0)->Arg(1);
BENCHMARK(BM_TextBetween)->Arg(0)->Arg(1);
BENCHMARK(BM_MemmemBetween)->Arg(0)->Arg(1);

// ---- scaling of the rewriting scans -------------------------------------------------------

// A prefix of one large page, so every size has the same mix of bytes.
const std::string& LargePage() {
  static const std::string page = HtmlPage(10'100'000);  // a little over the largest size
  return page;
}

Text Prefix(int64_t n) {
  return Text(std::string_view(LargePage()).substr(0, static_cast<size_t>(n)));
}

// Case-insensitive, as the header rewrite runs: every case variant of "Class=" becomes one form.
void BM_ReplaceSubtext(benchmark::State& state) {
  Text text = Prefix(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(ReplaceSubtext(text, "Class=", "CLASS="));
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_ReplaceSubtextExact(benchmark::State& state) {
  Text text = Prefix(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(ReplaceSubtext(text, "</li>", "</LI>", {.caseSensitive = true}));
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_SplitText(benchmark::State& state) {
  Text text = Prefix(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(SplitText(text, "\n"));
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

#define TELLAVOX_SIZES Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Arg(10'000'000)
BENCHMARK(BM_ReplaceSubtext)->TELLAVOX_SIZES->Complexity(benchmark::oN);
BENCHMARK(BM_ReplaceSubtextExact)->TELLAVOX_SIZES->Complexity(benchmark::oN);
BENCHMARK(BM_SplitText)->TELLAVOX_SIZES->Complexity(benchmark::oN);

}  // namespace
}  // namespace tellavox

BENCHMARK_MAIN();
