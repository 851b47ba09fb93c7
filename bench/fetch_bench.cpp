// FetchPageText over the libcurl exchange beside a bare libcurl easy GET of the same page,
// both from one in-process server on 127.0.0.1 and each with a fresh connection per fetch. A
// 10 MB page next to a 300 KB one shows whether the body's way into the result stays linear.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <malloc.h>

#include <chrono>
#include <memory>
#include <string>

#include "net/fetch.h"
#include "platform/linux/curl_http.h"
#include "tests/support/loopback_server.h"

namespace {

tellavox::testing::LoopbackServer* server = nullptr;

std::string PagePath(int64_t size) { return "/page" + std::to_string(size); }

void ServePage(int64_t size) {
  std::string page(static_cast<size_t>(size), '\0');
  for (size_t i = 0; i < page.size(); ++i) page[i] = static_cast<char>('a' + i % 26);
  server->Serve(PagePath(size), 200, std::move(page));
}

void BM_FetchPageText(benchmark::State& state) {
  const int64_t size = state.range(0);
  const tellavox::Text url(server->Url(PagePath(size)));
  tellavox::CurlHttp http;
  for (auto _ : state) {
    tellavox::Text page = tellavox::FetchPageText(http, url);
    if (page.Length() != size) state.SkipWithError("short page");
    benchmark::DoNotOptimize(page);
  }
  state.SetBytesProcessed(state.iterations() * size);
}

// The body as bytes, without the conversion to Text: shows what that conversion costs.
void BM_FetchPage(benchmark::State& state) {
  const int64_t size = state.range(0);
  const tellavox::Text url(server->Url(PagePath(size)));
  tellavox::CurlHttp http;
  for (auto _ : state) {
    tellavox::ByteString page = tellavox::FetchPage(http, url);
    if (page.Length() != size) state.SkipWithError("short page");
    benchmark::DoNotOptimize(page);
  }
  state.SetBytesProcessed(state.iterations() * size);
}

size_t Append(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

std::string BareGet(const std::string& url) {
  std::string page;
  CURL* easy = curl_easy_init();
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Append);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &page);
  curl_easy_perform(easy);
  curl_easy_cleanup(easy);
  return page;
}

void BM_BareCurlGet(benchmark::State& state) {
  const int64_t size = state.range(0);
  const std::string url = server->Url(PagePath(size));
  for (auto _ : state) {
    std::string page = BareGet(url);
    if (static_cast<int64_t>(page.size()) != size) state.SkipWithError("short page");
    benchmark::DoNotOptimize(page);
  }
  state.SetBytesProcessed(state.iterations() * size);
}

// Both fetches of the same page in alternation, so that the load of a shared machine falls
// on both alike; the counters give each one's mean time and their ratio.
void BM_FetchPageTextOverBareCurl(benchmark::State& state) {
  const int64_t size = state.range(0);
  const std::string address = server->Url(PagePath(size));
  const tellavox::Text url(address);
  tellavox::CurlHttp http;
  std::chrono::duration<double, std::milli> fetch{0}, bare{0};
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    tellavox::Text page = tellavox::FetchPageText(http, url);
    fetch += std::chrono::steady_clock::now() - start;
    start = std::chrono::steady_clock::now();
    std::string reference = BareGet(address);
    bare += std::chrono::steady_clock::now() - start;
    if (page.Length() != size || static_cast<int64_t>(reference.size()) != size) {
      state.SkipWithError("short page");
    }
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["fetch_ms"] = fetch.count() / n;
  state.counters["bare_ms"] = bare.count() / n;
  state.counters["ratio"] = fetch.count() / bare.count();
}

constexpr int64_t kSmall = 300 * 1024;
constexpr int64_t kLarge = 10 * 1024 * 1024;

BENCHMARK(BM_FetchPageText)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FetchPage)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareCurlGet)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FetchPageTextOverBareCurl)
    ->Arg(kSmall)
    ->Arg(kLarge)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // Keep freed pages in the heap: otherwise each 10 MB buffer is mapped and unmapped anew
  // and, on a virtual machine, page faults rather than either fetch dominate the figures.
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  curl_global_init(CURL_GLOBAL_DEFAULT);
  auto loopback = std::make_unique<tellavox::testing::LoopbackServer>();
  server = loopback.get();
  ServePage(kSmall);
  ServePage(kLarge);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  server = nullptr;
  loopback.reset();
  curl_global_cleanup();
  return 0;
}
