// libespeak-ng behind one worker thread. The library keeps global state and is not
// thread-safe, so every call to it runs on the engine's own thread, which is started, and
// the library loaded (dlopen), only when the engine is first asked: start-up pays nothing for
// it. Both the phonemiser and the sound output's synthesised speech go through this one
// engine. The library's state is per process: engines in one process take turns on it.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/accent.h"
#include "platform/phonemiser.h"
#include "platform/speech.h"

namespace tellavox {

class EspeakEngine : public Phonemiser, public SpeechSynthesiser {
 public:
  EspeakEngine();
  ~EspeakEngine() override;  // ends the worker; a call still out returns empty
  EspeakEngine(const EspeakEngine&) = delete;
  EspeakEngine& operator=(const EspeakEngine&) = delete;

  /// IPA for the text in the accent's voice (en-gb, en-us), as espeak-ng writes it.
  std::string ToIpa(std::string_view utf8, Accent accent) override;
  /// The text spoken in the accent's voice, at most maxSamples long (longer is cut).
  SpeechPcm Speak(std::string_view utf8, Accent accent, size_t maxSamples) override;
  /// Whether the library could be loaded (loads it if it was not yet).
  bool Available();

 private:
  class Worker;
  Worker& worker();  // made on first use, by whichever thread asks first

  std::once_flag started_;
  std::unique_ptr<Worker> worker_;
};

}  // namespace tellavox
