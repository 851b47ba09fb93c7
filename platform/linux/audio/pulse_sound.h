// The sound output on the desktop's sound server, through the PulseAudio client API (which
// PipeWire serves too), with MP3 decoded by libmpg123. Both libraries are loaded (dlopen) on
// the first play, never before. Each play runs on its caller's thread (a worker) and streams
// as it decodes, so the first sound comes as soon as the first frames are decoded; a new play
// or Stop() makes the one in progress stop within one short chunk.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string_view>

#include "platform/sound.h"
#include "platform/speech.h"

namespace tellavox {

class PulseSound : public SoundOutput {
 public:
  /// Speech for a text in an accent, at most maxSamples long; blocks. The program hands in
  /// its synthesiser's (SpeechSynthesiser::Speak).
  using Synthesise = std::function<SpeechPcm(std::string_view utf8, Accent, size_t maxSamples)>;

  explicit PulseSound(Synthesise synthesise);

  SoundOutcome PlayEncoded(std::string_view bytes) override;
  SoundOutcome PlaySpeech(std::string_view utf8, Accent accent) override;
  void Stop() override { ++generation_; }

  /// The program's name and the stream's as the sound server lists them.
  static constexpr const char* kClientName = "TELLAVOX";
  static constexpr const char* kStreamName = "pronunciation";

 private:
  Synthesise synthesise_;
  // Every play and Stop() counts up; a play whose number is no longer the newest stops.
  std::atomic<uint64_t> generation_{0};
  std::mutex device_;  // one play at a time reaches the server
};

}  // namespace tellavox
