#include "platform/linux/audio/mp3_decoder.h"

namespace tellavox {

namespace {
// What one decoder read may produce, in bytes.
constexpr size_t kDecodeBytes = 16 * 1024;
}  // namespace

Mp3Decoder::Mp3Decoder(const Mpg123Api& api, std::string_view bytes) : api_(api) {
  handle_ = api_.newHandle(nullptr, nullptr);
  if (handle_ == nullptr) return;
  // Added to the decoder's own flags, not set over them: setting would clear its gapless
  // default.
  api_.param(handle_, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0);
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

Mp3Decoder::~Mp3Decoder() {
  if (handle_ != nullptr) api_.deleteHandle(handle_);
}

PcmFormat Mp3Decoder::Format() {
  while (format_.rate == 0 && !ended_ && pending_.empty()) ReadOnce(pending_);
  return format_;
}

size_t Mp3Decoder::DecodeAhead(size_t samples) {
  while (pending_.size() < samples && !ended_) ReadOnce(pending_);
  return pending_.size();
}

bool Mp3Decoder::Next(std::vector<int16_t>& out) {
  out.clear();
  if (!pending_.empty()) {
    out.swap(pending_);
    return true;
  }
  while (out.empty() && !ended_) ReadOnce(out);
  return !out.empty();
}

void Mp3Decoder::ReadOnce(std::vector<int16_t>& out) {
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

}  // namespace tellavox
