#include "platform/linux/audio/pulse_sound.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/linux/audio/audio_libraries.h"
#include "platform/linux/audio/mp3_sniff.h"

namespace tellavox {

namespace {

// The server holds this much sound ahead of what is heard: enough that a busy machine does
// not run dry, little enough that a stop is heard at once and the first sound comes early.
constexpr uint32_t kBufferMs = 150;
// Sound goes to the server in chunks this long; between two, the play looks whether it
// should stop.
constexpr int kChunkMs = 20;
// What one decoder read may produce, in bytes.
constexpr size_t kDecodeBytes = 16 * 1024;

struct PcmFormat {
  long rate = 0;
  int channels = 0;
};

// The decoder over bytes that are all there: feeds them once and reads samples until they
// end, as signed 16-bit samples at the stream's own rate and channels.
class Mp3Decoder {
 public:
  Mp3Decoder(const Mpg123Api& api, std::string_view bytes) : api_(api) {
    handle_ = api_.newHandle(nullptr, nullptr);
    if (handle_ == nullptr) return;
    api_.param(handle_, MPG123_FLAGS, MPG123_QUIET, 0.0);
    // 16-bit samples only, at any rate the decoder knows, mono or stereo as the stream is.
    api_.formatNone(handle_);
    const long* rates = nullptr;
    size_t count = 0;
    api_.rates(&rates, &count);
    for (size_t i = 0; i < count; ++i) {
      api_.format(handle_, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    }
    if (api_.openFeed(handle_) != MPG123_OK ||
        api_.feed(handle_, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) !=
            MPG123_OK) {
      ended_ = true;
    }
  }
  ~Mp3Decoder() {
    if (handle_ != nullptr) api_.deleteHandle(handle_);
  }
  Mp3Decoder(const Mp3Decoder&) = delete;
  Mp3Decoder& operator=(const Mp3Decoder&) = delete;

  /// The stream's format, decoding up to its first frame; rate 0 when no frame decodes.
  PcmFormat Format() {
    while (format_.rate == 0 && !ended_ && pending_.empty()) ReadOnce(pending_);
    return format_;
  }

  /// The next samples into out (replacing its content); false once nothing is left.
  bool Next(std::vector<int16_t>& out) {
    out.clear();
    if (!pending_.empty()) {
      out.swap(pending_);
      return true;
    }
    while (out.empty() && !ended_) ReadOnce(out);
    return !out.empty();
  }

 private:
  void ReadOnce(std::vector<int16_t>& out) {
    if (handle_ == nullptr) {
      ended_ = true;
      return;
    }
    std::vector<unsigned char> buffer(kDecodeBytes);
    size_t done = 0;
    const int result = api_.read(handle_, buffer.data(), buffer.size(), &done);
    if (result == MPG123_NEW_FORMAT) {
      long rate = 0;
      int channels = 0, encoding = 0;
      api_.getFormat(handle_, &rate, &channels, &encoding);
      // The first format is the stream's; a stream that changes it midway ends there.
      if (format_.rate != 0 && (rate != format_.rate || channels != format_.channels)) {
        ended_ = true;
        return;
      }
      format_ = {rate, channels};
    } else if (result != MPG123_OK) {
      ended_ = true;  // the end of what was fed (MPG123_NEED_MORE), or an error
    }
    if (format_.rate == 0) return;  // nothing before the first format counts
    const auto* samples = reinterpret_cast<const int16_t*>(buffer.data());
    out.insert(out.end(), samples, samples + done / sizeof(int16_t));
  }

  const Mpg123Api& api_;
  mpg123_handle* handle_ = nullptr;
  PcmFormat format_;
  bool ended_ = false;
  std::vector<int16_t> pending_;  // decoded while the format was read
};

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
