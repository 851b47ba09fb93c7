#include "platform/linux/espeak/espeak_engine.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <utility>

#include "platform/linux/shared_library.h"
#include "text/serial_queue.h"

// The library is reached only through dlopen, so that a program that never asks for a
// synthesis maps none of it; speak_lib.h gives the entry points' types and constants only.
//
// libespeak-ng keeps its state in globals: every engine in the process shares one loaded and
// initialised copy, and library calls take one process-wide lock. The copy is never closed:
// espeak_Initialize starts threads of the library's own, which dlclose would pull code from
// under.

namespace tellavox {
namespace {

// How long a caller waits for its call to come round and finish (loading included) before
// it gives up with an empty result.
constexpr auto kCallBound = std::chrono::seconds(10);

struct Library {
  bool tried = false;  // dlopen was attempted; it is not retried
  bool ready = false;
  int sampleRate = 0;
  int voice = -1;  // the Accent whose voice is selected; -1 before the first selection

  decltype(&espeak_Initialize) initialize = nullptr;
  decltype(&espeak_SetSynthCallback) setSynthCallback = nullptr;
  decltype(&espeak_SetVoiceByProperties) setVoiceByProperties = nullptr;
  decltype(&espeak_TextToPhonemes) textToPhonemes = nullptr;
  decltype(&espeak_Synth) synth = nullptr;
};

std::mutex& LibraryMutex() {
  static std::mutex mutex;
  return mutex;
}

Library& TheLibrary() {  // guarded by LibraryMutex()
  static Library library;
  return library;
}

// Where the synthesis callback puts samples; set only around espeak_Synth, under the lock.
struct SampleSink {
  std::vector<int16_t>* samples = nullptr;
  size_t maxSamples = 0;
  const std::atomic<bool>* stopping = nullptr;
};
SampleSink* g_sink = nullptr;

int CollectSamples(short* wav, int count, espeak_EVENT* /*events*/) {
  SampleSink* sink = g_sink;
  if (sink == nullptr) return 1;
  std::vector<int16_t>& samples = *sink->samples;
  if (wav != nullptr && count > 0) {
    const size_t room = sink->maxSamples - std::min(sink->maxSamples, samples.size());
    const size_t take = std::min(room, static_cast<size_t>(count));
    samples.insert(samples.end(), wav, wav + take);
  }
  // 1 ends the synthesis: the cut is reached or the engine is going away.
  return samples.size() >= sink->maxSamples || sink->stopping->load() ? 1 : 0;
}

// Loads and initialises the library on the first call; later calls report how that went.
bool Load(Library& lib) {
  if (lib.tried) return lib.ready;
  lib.tried = true;
  void* handle = OpenLibrary("libespeak-ng.so.1");
  if (handle == nullptr) return false;
  if (!Resolve(handle, "espeak_Initialize", lib.initialize) ||
      !Resolve(handle, "espeak_SetSynthCallback", lib.setSynthCallback) ||
      !Resolve(handle, "espeak_SetVoiceByProperties", lib.setVoiceByProperties) ||
      !Resolve(handle, "espeak_TextToPhonemes", lib.textToPhonemes) ||
      !Resolve(handle, "espeak_Synth", lib.synth)) {
    return false;
  }
  // Without DONT_EXIT the library ends the process when its data files are missing.
  const int rate = lib.initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
  if (rate <= 0) return false;
  lib.setSynthCallback(&CollectSamples);
  lib.sampleRate = rate;
  lib.ready = true;
  return true;
}

// Selected by language rather than by voice name: en-gb's voice file is called "en", so
// espeak_SetVoiceByName("en-gb") finds nothing.
bool SelectVoice(Library& lib, Accent accent) {
  const int wanted = static_cast<int>(accent);
  if (lib.voice == wanted) return true;
  espeak_VOICE voice;
  std::memset(&voice, 0, sizeof voice);
  voice.languages = accent == Accent::kBritish ? "en-gb" : "en-us";
  if (lib.setVoiceByProperties(&voice) != EE_OK) return false;
  lib.voice = wanted;
  return true;
}

// A synthesis that its callback cut short leaves the translator holding the text it had
// read ahead, which the next call would then translate first ("kjuː" of a cut speech before
// the word asked for). Translating a blank to its end takes that over and throws it away.
void DropUnreadInput(Library& lib) {
  static constexpr char kBlank[] = " ";
  const void* at = kBlank;
  for (size_t round = 0; at != nullptr && round < 64; ++round) {
    const void* before = at;
    lib.textToPhonemes(&at, espeakCHARS_UTF8, espeakPHONEMES_IPA);
    if (at == before) break;
  }
}

std::string Phonemes(const std::string& text, Accent accent) {
  std::lock_guard<std::mutex> lock(LibraryMutex());
  Library& lib = TheLibrary();
  if (text.empty() || !Load(lib) || !SelectVoice(lib, accent)) return std::string();
  // Each call translates up to the end of a clause (a comma, a full stop) and moves `at` on;
  // it is set to null at the end. Every call consumes at least one byte, so the text's
  // length bounds the loop.
  const char* const start = text.c_str();
  const void* at = start;
  std::string ipa;
  for (size_t round = 0; at != nullptr && round <= text.size(); ++round) {
    const void* before = at;
    const char* clause = lib.textToPhonemes(&at, espeakCHARS_UTF8, espeakPHONEMES_IPA);
    if (clause != nullptr && *clause != '\0') {
      if (!ipa.empty()) ipa += ' ';
      ipa += clause;
    }
    if (at == before) break;
  }
  return ipa;
}

SpeechPcm Synthesise(const std::string& text, Accent accent, size_t maxSamples,
                     const std::atomic<bool>& stopping) {
  std::lock_guard<std::mutex> lock(LibraryMutex());
  Library& lib = TheLibrary();
  SpeechPcm pcm;
  if (text.empty() || maxSamples == 0 || !Load(lib) || !SelectVoice(lib, accent)) return pcm;
  SampleSink sink{&pcm.samples, maxSamples, &stopping};
  g_sink = &sink;
  const espeak_ERROR status = lib.synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0,
                                        espeakCHARS_UTF8, nullptr, nullptr);
  g_sink = nullptr;
  DropUnreadInput(lib);  // whether or not it was cut: no call starts on another's text
  // Speech cut short by the engine going away is dropped, not handed out as if whole.
  if (status != EE_OK || pcm.samples.empty() || stopping.load()) return SpeechPcm();
  pcm.sampleRate = lib.sampleRate;
  return pcm;
}

}  // namespace

// The engine's calls, one after another on a thread of their own, in the order they came.
class EspeakEngine::Worker {
 public:
  ~Worker() {
    stopping_ = true;      // a synthesis running stops early
    queue_.DropPending();  // their callers' futures break: they return empty at once
  }

  /// Runs job on the worker and waits for it, at most kCallBound; Result() when it timed
  /// out or was dropped. The job owns everything it uses, so a caller that gave up leaves
  /// nothing behind that the job could still reach.
  template <typename Result, typename Job>
  Result Call(Job job) {
    auto task = std::make_shared<std::packaged_task<Result()>>(std::move(job));
    std::future<Result> done = task->get_future();
    if (!queue_.Post([task] { (*task)(); })) return Result();
    if (done.wait_for(kCallBound) != std::future_status::ready) return Result();
    try {
      return done.get();
    } catch (const std::future_error&) {
      return Result();
    }
  }

  const std::atomic<bool>& stopping() const { return stopping_; }

 private:
  std::atomic<bool> stopping_{false};
  SerialQueue queue_;  // last: its thread ends before stopping_ goes
};

EspeakEngine::EspeakEngine() = default;

EspeakEngine::~EspeakEngine() = default;

EspeakEngine::Worker& EspeakEngine::worker() {
  std::call_once(started_, [this] { worker_ = std::make_unique<Worker>(); });
  return *worker_;
}

std::string EspeakEngine::ToIpa(std::string_view utf8, Accent accent) {
  if (utf8.empty()) return std::string();
  // The library reads up to a NUL: a text holding one ends there.
  std::string text(utf8.substr(0, utf8.find('\0')));
  return worker().Call<std::string>(
      [text = std::move(text), accent] { return Phonemes(text, accent); });
}

SpeechPcm EspeakEngine::Speak(std::string_view utf8, Accent accent, size_t maxSamples) {
  if (utf8.empty() || maxSamples == 0) return SpeechPcm();
  std::string text(utf8.substr(0, utf8.find('\0')));
  Worker& w = worker();
  const std::atomic<bool>& stopping = w.stopping();
  return w.Call<SpeechPcm>([text = std::move(text), accent, maxSamples, &stopping] {
    return Synthesise(text, accent, maxSamples, stopping);
  });
}

bool EspeakEngine::Available() {
  return worker().Call<bool>([] {
    std::lock_guard<std::mutex> lock(LibraryMutex());
    return Load(TheLibrary());
  });
}

}  // namespace tellavox
