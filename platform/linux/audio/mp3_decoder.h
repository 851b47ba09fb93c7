// MP3 bytes that are all there, decoded frame by frame into signed 16-bit samples at the
// stream's own rate and channels. Gapless: the encoder's delay and padding that the stream's
// LAME tag names are left out, so a recording starts with its own first sound, not with the
// encoder's 50 ms of silence.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/linux/audio/audio_libraries.h"

namespace tellavox {

struct PcmFormat {
  long rate = 0;
  int channels = 0;
};

class Mp3Decoder {
 public:
  /// bytes outlive the decoder.
  Mp3Decoder(const Mpg123Api& api, std::string_view bytes);
  ~Mp3Decoder();
  Mp3Decoder(const Mp3Decoder&) = delete;
  Mp3Decoder& operator=(const Mp3Decoder&) = delete;

  /// The stream's format, decoding up to its first frame; rate 0 when no frame decodes.
  PcmFormat Format();
  /// Decodes ahead until at least samples (interleaved) are held for Next or the stream
  /// ends; gives how many are held.
  size_t DecodeAhead(size_t samples);
  /// The next samples into out (replacing its content): what was decoded ahead, or the next
  /// read; false once nothing is left.
  bool Next(std::vector<int16_t>& out);

 private:
  void ReadOnce(std::vector<int16_t>& out);

  const Mpg123Api& api_;
  mpg123_handle* handle_ = nullptr;
  PcmFormat format_;
  bool ended_ = false;
  std::vector<int16_t> pending_;  // decoded ahead of Next
};

}  // namespace tellavox
