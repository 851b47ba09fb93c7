#include "platform/linux/audio/mp3_sniff.h"

#include <cstddef>
#include <cstdint>

namespace tellavox {

namespace {

uint8_t At(std::string_view bytes, size_t i) { return static_cast<uint8_t>(bytes[i]); }

// The length of an ID3v2 tag at the start (its 10-byte header, a 28-bit "synchsafe" size,
// a footer when flagged); 0 when there is none.
size_t Id3v2Length(std::string_view bytes) {
  if (bytes.size() < 10 || bytes.substr(0, 3) != "ID3") return 0;
  size_t size = 0;
  for (size_t i = 6; i < 10; ++i) {
    if (At(bytes, i) & 0x80) return 0;  // not synchsafe: not a tag
    size = size << 7 | At(bytes, i);
  }
  const bool footer = At(bytes, 5) & 0x10;
  return 10 + size + (footer ? 10 : 0);
}

// An MPEG audio frame header: 11 sync bits, then no reserved version, layer, bitrate or
// sample rate.
bool IsFrameHeader(std::string_view bytes, size_t at) {
  if (bytes.size() < at + 4) return false;
  const uint8_t b1 = At(bytes, at + 1), b2 = At(bytes, at + 2);
  if (At(bytes, at) != 0xFF || (b1 & 0xE0) != 0xE0) return false;
  const int version = (b1 >> 3) & 3, layer = (b1 >> 1) & 3;
  const int bitrate = b2 >> 4, sampleRate = (b2 >> 2) & 3;
  return version != 1 && layer != 0 && bitrate != 15 && sampleRate != 3;
}

}  // namespace

bool LooksLikeMp3(std::string_view bytes) {
  const size_t tag = Id3v2Length(bytes);
  if (tag == 0 && bytes.substr(0, 3) == "ID3") return false;  // a broken tag
  return IsFrameHeader(bytes, tag);
}

}  // namespace tellavox
