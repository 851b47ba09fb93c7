#include "platform/fake/fake_sound.h"

#include <utility>

namespace tellavox {

SoundOutcome FakeSound::PlayEncoded(std::string_view bytes) {
  return Record({.speech = false, .bytes = std::string(bytes)});
}

SoundOutcome FakeSound::PlaySpeech(std::string_view utf8, Accent accent) {
  return Record({.speech = true, .bytes = std::string(utf8), .accent = accent});
}

void FakeSound::Stop() {
  std::lock_guard<std::mutex> lock(mutex_);
  ++stops_;
}

void FakeSound::Script(std::deque<SoundOutcome> outcomes) {
  std::lock_guard<std::mutex> lock(mutex_);
  outcomes_ = std::move(outcomes);
}

std::vector<FakeSound::Play> FakeSound::Plays() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return plays_;
}

int FakeSound::Stops() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return stops_;
}

SoundOutcome FakeSound::Record(Play play) {
  std::lock_guard<std::mutex> lock(mutex_);
  plays_.push_back(std::move(play));
  if (outcomes_.empty()) return SoundOutcome::kPlayed;
  const SoundOutcome outcome = outcomes_.front();
  outcomes_.pop_front();
  return outcome;
}

}  // namespace tellavox
