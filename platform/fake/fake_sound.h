// A recording fake of the sound output: tests say how each play ends and see what was played
// and how often playing was stopped. Thread-safe, since the program plays from workers.
#pragma once

#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "platform/sound.h"

namespace tellavox {

class FakeSound : public SoundOutput {
 public:
  /// One play as the fake saw it.
  struct Play {
    bool speech = false;               // PlaySpeech; else PlayEncoded
    std::string bytes;                 // the encoded bytes, or the text spoken
    Accent accent = Accent::kBritish;  // PlaySpeech only
  };

  SoundOutcome PlayEncoded(std::string_view bytes) override;
  SoundOutcome PlaySpeech(std::string_view utf8, Accent accent) override;
  void Stop() override;

  // ---- Script: each play takes the next outcome; kPlayed once they are used up ----
  void Script(std::deque<SoundOutcome> outcomes);

  // ---- Record ----
  std::vector<Play> Plays() const;
  int Stops() const;

 private:
  SoundOutcome Record(Play play);

  mutable std::mutex mutex_;
  std::deque<SoundOutcome> outcomes_;
  std::vector<Play> plays_;
  int stops_ = 0;
};

}  // namespace tellavox
