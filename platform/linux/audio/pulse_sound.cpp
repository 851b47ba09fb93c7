#include "platform/linux/audio/pulse_sound.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/linux/audio/audio_libraries.h"
#include "platform/linux/audio/mp3_decoder.h"
#include "platform/linux/audio/mp3_sniff.h"

namespace tellavox {

namespace {

// The server holds this much sound ahead of what is heard: enough that a busy machine does
// not run dry, little enough that a stop is heard at once and the first sound comes early.
constexpr uint32_t kBufferMs = 150;
// Sound goes to the server in chunks this long; between two, the play looks whether it
// should stop.
constexpr int kChunkMs = 20;
// A recording that decodes to less than this is a fragment, not a word: the shortest words
// spoken alone ("a", "I") take about a quarter of a second.
constexpr long kShortestWordMs = 250;

}  // namespace

PulseSound::PulseSound(Synthesise synthesise) : synthesise_(std::move(synthesise)) {}

namespace {

// Streams what next() gives to the sound server, at most kMaxSoundSeconds of it, until it
// ends or stale() turns true.
template <typename Next, typename Stale>
SoundOutcome Stream(PcmFormat format, Next next, Stale stale) {
  const PulseSimpleApi* pulse = LoadPulseSimple();
  if (pulse == nullptr) return SoundOutcome::kNoSoundServer;
  const pa_sample_spec spec{PA_SAMPLE_S16LE, static_cast<uint32_t>(format.rate),
                            static_cast<uint8_t>(format.channels)};
  const size_t frameBytes = sizeof(int16_t) * static_cast<size_t>(format.channels);
  pa_buffer_attr buffer;
  buffer.maxlength = static_cast<uint32_t>(-1);
  buffer.tlength = static_cast<uint32_t>(format.rate * kBufferMs / 1000 * frameBytes);
  buffer.prebuf = static_cast<uint32_t>(-1);
  buffer.minreq = static_cast<uint32_t>(-1);
  buffer.fragsize = static_cast<uint32_t>(-1);
  int error = 0;
  pa_simple* stream =
      pulse->newStream(nullptr, PulseSound::kClientName, PA_STREAM_PLAYBACK, nullptr,
                       PulseSound::kStreamName, &spec, nullptr, &buffer, &error);
  if (stream == nullptr) return SoundOutcome::kNoSoundServer;

  const size_t chunk = static_cast<size_t>(format.rate * kChunkMs / 1000) * format.channels;
  size_t left = static_cast<size_t>(format.rate) * SoundOutput::kMaxSoundSeconds * format.channels;
  std::vector<int16_t> samples;
  SoundOutcome outcome = SoundOutcome::kPlayed;
  while (left > 0 && next(samples)) {
    for (size_t at = 0; at < samples.size() && left > 0;) {
      if (stale()) {
        pulse->flush(stream, nullptr);
        pulse->freeStream(stream);
        return SoundOutcome::kStopped;
      }
      const size_t n = std::min({chunk, samples.size() - at, left});
      if (pulse->write(stream, samples.data() + at, n * sizeof(int16_t), &error) < 0) {
        outcome = SoundOutcome::kNoSoundServer;  // the server went away
        left = 0;
        break;
      }
      at += n;
      left -= n;
    }
  }
  if (outcome == SoundOutcome::kPlayed) pulse->drain(stream, nullptr);
  pulse->freeStream(stream);
  return outcome;
}

}  // namespace

SoundOutcome PulseSound::PlayEncoded(std::string_view bytes) {
  const uint64_t me = ++generation_;  // the play in progress, if any, stops
  std::lock_guard<std::mutex> device(device_);
  auto stale = [this, me] { return generation_ != me; };
  if (stale()) return SoundOutcome::kStopped;
  bytes = bytes.substr(0, std::min(bytes.size(), kMaxEncodedBytes));
  if (!LooksLikeMp3(bytes)) return SoundOutcome::kNotAudio;
  const Mpg123Api* mpg123 = LoadMpg123();
  if (mpg123 == nullptr) return SoundOutcome::kNotAudio;
  Mp3Decoder decoder(*mpg123, bytes);
  const PcmFormat format = decoder.Format();
  if (format.rate <= 0 || format.channels <= 0) return SoundOutcome::kNotAudio;
  // Decoded ahead before anything is heard, so a fragment is never played.
  const size_t word = static_cast<size_t>(format.rate * kShortestWordMs / 1000) * format.channels;
  if (decoder.DecodeAhead(word) < word) return SoundOutcome::kFragment;
  return Stream(
      format, [&decoder](std::vector<int16_t>& out) { return decoder.Next(out); }, stale);
}

SoundOutcome PulseSound::PlaySpeech(std::string_view utf8, Accent accent) {
  const uint64_t me = ++generation_;
  auto stale = [this, me] { return generation_ != me; };
  // Cut to kMaxSoundSeconds below, at the rate the synthesiser chose; this only bounds what
  // it makes (no voice speaks faster than 48 kHz).
  SpeechPcm pcm = synthesise_ ? synthesise_(utf8, accent, 48000u * kMaxSoundSeconds) : SpeechPcm();
  std::lock_guard<std::mutex> device(device_);
  if (stale()) return SoundOutcome::kStopped;
  if (pcm.sampleRate <= 0 || pcm.samples.empty()) return SoundOutcome::kNotAudio;
  bool given = false;
  return Stream(
      {pcm.sampleRate, 1},
      [&](std::vector<int16_t>& out) {
        if (given) return false;
        given = true;
        out = std::move(pcm.samples);
        return true;
      },
      stale);
}

}  // namespace tellavox
