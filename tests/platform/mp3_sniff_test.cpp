#include "platform/linux/audio/mp3_sniff.h"

#include <gtest/gtest.h>

#include <string>

namespace tellavox {
namespace {

std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int c : b) s.push_back(static_cast<char>(c));
  return s;
}

// An ID3v2.4 tag header announcing `size` bytes of tag body (synchsafe), no footer.
std::string Id3(unsigned size, int flags = 0) {
  return "ID3" + Bytes({4, 0, flags, int(size >> 21 & 0x7F), int(size >> 14 & 0x7F),
                        int(size >> 7 & 0x7F), int(size & 0x7F)});
}

const std::string kFrame = Bytes({0xFF, 0xFB, 0x90, 0x64});  // MPEG-1 layer III, 128 kbit/s

struct SniffCase {
  const char* what;
  std::string bytes;
  bool mp3;
};

class Mp3Sniff : public ::testing::TestWithParam<SniffCase> {};

TEST_P(Mp3Sniff, TellsMp3FromOtherAnswers) {
  EXPECT_EQ(LooksLikeMp3(GetParam().bytes), GetParam().mp3) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Answers, Mp3Sniff,
    ::testing::Values(
        SniffCase{"a bare frame", kFrame + std::string(400, '\0'), true},
        SniffCase{"MPEG-2 layer III at 22.05 kHz", Bytes({0xFF, 0xF3, 0x80, 0xC4}), true},
        SniffCase{"a tag, then a frame", Id3(5) + "abcde" + kFrame, true},
        SniffCase{"a tag with a footer, then a frame",
                  Id3(2, 0x10) + "ab" + std::string(10, 'x') + kFrame, true},
        SniffCase{"an HTML page", "<!DOCTYPE html><html><body>404</body></html>", false},
        SniffCase{"HTML after white space", "\r\n  <html>", false},
        SniffCase{"a tag, then HTML", Id3(5) + "abcde<html></html>", false},
        SniffCase{"a tag longer than the answer", Id3(500) + "abc", false},
        SniffCase{"a tag whose size is not synchsafe",
                  "ID3" + Bytes({4, 0, 0, 0, 0, 0x81, 0}) + kFrame, false},
        SniffCase{"a frame with the reserved version", Bytes({0xFF, 0xEB, 0x90, 0x64}), false},
        SniffCase{"a frame with the reserved layer", Bytes({0xFF, 0xF9, 0x90, 0x64}), false},
        SniffCase{"a frame with the bad bitrate", Bytes({0xFF, 0xFB, 0xF0, 0x64}), false},
        SniffCase{"a frame with the reserved rate", Bytes({0xFF, 0xFB, 0x9C, 0x64}), false},
        SniffCase{"a frame cut after 3 bytes", Bytes({0xFF, 0xFB, 0x90}), false},
        SniffCase{"a frame after stray bytes", "xx" + kFrame, false},
        SniffCase{"a WAV file", "RIFF\x24\x00\x00\x00WAVEfmt ", false},
        SniffCase{"nothing", "", false}));

}  // namespace
}  // namespace tellavox
