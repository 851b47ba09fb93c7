// How long a phrase of 8 words waits for its word-by-word proposal: the real word lookup, window
// and HTTP client against a loopback dictionary that answers at once (the phrase's page has no
// transcription, each word's page has both accents). Timed from the lookup's start (the
// watcher's 500 ms pause after the copy comes before it) to the proposal in the note: the
// phrase's request, then 8 word requests at most 4 at once, each on a worker.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

#include <string>

#include "app/built_in_addresses.h"
#include "app/copy/current_copy.h"
#include "app/copy/word_lookup.h"
#include "app/window/main_window.h"
#include "app/window/transcription_menu.h"
#include "app/window/transcription_note.h"
#include "app/window/word_caption.h"
#include "platform/fake/fake_clipboard.h"
#include "platform/fake/fake_phonemiser.h"
#include "platform/linux/curl_http.h"
#include "platform/linux/window_frame_for.h"
#include "tests/support/loopback_server.h"

namespace tellavox {
namespace {

class LoopbackOnline : public CurlHttp {
 public:
  bool HasNetwork() override { return true; }
};

constexpr char kPhrase[] = "one two three four five six seven eight";

void BM_EightWordPhraseToProposal(benchmark::State& state) {
  testing::LoopbackServer server;
  server.Route("GET", "/search", [](const httplib::Request& request, httplib::Response& response) {
    const std::string word = request.get_param_value("q");
    if (word == kPhrase) {
      response.set_content("<div class=\"trans-container\"><ul><li>x</li></ul></div>",
                           "text/html; charset=utf-8");
      return;
    }
    response.set_content("<span class=\"phonetic\">[" + word +
                             "]</span> <span class=\"phonetic\">[" + word +
                             "]</span><ul><li>x</li></ul>",
                         "text/html; charset=utf-8");
  });
  LoopbackOnline http;
  MainWindow window{WindowFrameFor};
  FakeClipboard clipboard;
  FakePhonemiser phonemiser;
  TranscriptionNote note{window.transcriptionPane()};
  WordCaption caption{window.wordLabel()};
  TranscriptionMenu menu{window.transcriptionPane(), note, clipboard};
  CurrentCopy copy;
  PronouncingDictionary noEntries{std::string_view()};
  WordLookup lookup{window,     note,      caption,
                    menu,       copy,      http,
                    phonemiser, noEntries, AddressesFor(server.BaseUrl()).dictionarySearch};
  const QString expected = QStringLiteral("逐词: [one two three four five six seven eight]");
  for (auto _ : state) {
    lookup.OnCopied(ClipboardChange{});  // the panes emptied, as by a copy
    QElapsedTimer clock;
    clock.start();
    lookup.OnSettled({.text = kPhrase});
    // Bounded: a proposal that has not come after 10 s ends the run as an error.
    while (window.transcriptionPane().Note() != expected && clock.elapsed() < 10'000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    if (window.transcriptionPane().Note() != expected) {
      state.SkipWithError("no proposal within 10 s");
      break;
    }
    state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    while (lookup.Busy()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
}
BENCHMARK(BM_EightWordPhraseToProposal)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);

}  // namespace
}  // namespace tellavox
