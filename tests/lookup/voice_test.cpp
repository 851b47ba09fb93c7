// A word's recorded pronunciation fetched from a dictionary played by a server on 127.0.0.1:
// what the server is asked for each accent, and which answers count as audio.
#include "lookup/voice.h"

#include <gtest/gtest.h>

#include "tests/support/wire_test.h"

namespace tellavox {
namespace {

struct VoiceTest : testing::WireTest {
  Text VoiceUrl() const { return Text(server.Url("/voice?audio=")); }
};

TEST_F(VoiceTest, AsksForTheWordInEachAccent) {
  server.Serve("/voice", 200, "ID3", {}, "audio/mpeg");
  const std::tuple<Text, Accent, std::string> rows[] = {
      {"hello", Accent::kBritish, "/voice?audio=hello&type=1"},
      {"hello", Accent::kAmerican, "/voice?audio=hello&type=2"},
      {"ice cream", Accent::kAmerican, "/voice?audio=ice%20cream&type=2"},
      {"a&b=c", Accent::kBritish, "/voice?audio=a%26b%3Dc&type=1"},
      {"\xC4\xE3\xBA\xC3", Accent::kBritish, "/voice?audio=%C4%E3%BA%C3&type=1"},
  };
  for (const auto& [word, accent, target] : rows) {
    EXPECT_EQ(DictionaryVoiceAddress(VoiceUrl(), word, accent).View(), server.Url(target));
    FetchVoice(http, VoiceUrl(), word, accent, 100);
  }
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    EXPECT_EQ(requests[i].method, "GET");
    EXPECT_EQ(requests[i].target, std::get<2>(rows[i]));
  }
}

TEST_F(VoiceTest, OnlyASuccessfulAnswerWithABodyCounts) {
  struct Row {
    int status;
    std::string body;
    bool answered;
  };
  const Row rows[] = {
      {200, "\xFF\xFB\x90\x64 frames", true},
      // Whether the bytes are audio is the sound output's to say: an HTML body still comes back.
      {200, "<html>not audio</html>", true},
      {200, "", false},
      {404, "<html>Not Found</html>", false},
      {500, "\xFF\xFB\x90\x64", false},
      {302, "moved", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.status);
    server.Serve("/voice", row.status, row.body, {}, "audio/mpeg");
    const VoiceAnswer a = FetchVoice(http, VoiceUrl(), "word", Accent::kBritish, 1 << 20);
    EXPECT_EQ(a.answered, row.answered);
    EXPECT_EQ(a.bytes, row.answered ? row.body : "");
  }
}

TEST_F(VoiceTest, ALongAnswerIsCutAndNoServerIsNoAnswer) {
  server.Serve("/voice", 200, std::string(5000, 'x') + "tail", {}, "audio/mpeg");
  const VoiceAnswer a = FetchVoice(http, VoiceUrl(), "word", Accent::kAmerican, 4096);
  EXPECT_TRUE(a.answered);
  EXPECT_EQ(a.bytes, std::string(4096, 'x'));

  // An answer without end is read only as far as it is kept.
  testing::RawServer endless(
      {.response = "HTTP/1.1 200 OK\r\n\r\n", .repeat = std::string(65536, 'e')});
  const auto start = std::chrono::steady_clock::now();
  const VoiceAnswer b =
      FetchVoice(http, Text(endless.BaseUrl() + "/voice?audio="), "word", Accent::kBritish, 4096);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_TRUE(b.answered);
  EXPECT_EQ(b.bytes, std::string(4096, 'e'));

  const Text nowhere("http://127.0.0.1:1/voice?audio=");
  EXPECT_FALSE(FetchVoice(http, nowhere, "word", Accent::kAmerican, 4096).answered);
}

// Only a word or a phrase of up to eight words is fetched or spoken: never a paragraph.
TEST(IsWordOrShortPhrase, TakesWordsAndShortPhrasesOnly) {
  const std::string longest(kLongestSpokenWordBytes, 'n');
  const std::pair<std::string, bool> rows[] = {
      {"hello", true},
      {"  ice cream\r\n", true},
      {"a b c d e f g h", true},
      {"a b c d e f g h i", false},
      {"a\tb\nc\rd e f g h i", false},
      {"\xC4\xE3\xBA\xC3", true},  // a word in code page 936
      {longest, true},
      {longest + "n", false},
      {"", false},
      {" \r\n\t", false},
      {std::string(18000, 'x'), false},
  };
  for (const auto& [copied, speakable] : rows) {
    EXPECT_EQ(IsWordOrShortPhrase(Text(copied)), speakable) << copied.substr(0, 60);
  }
  std::string paragraph;
  while (paragraph.size() < 18000) paragraph += "the quick brown fox jumps over the lazy dog. ";
  EXPECT_FALSE(IsWordOrShortPhrase(Text(paragraph)));
}

}  // namespace
}  // namespace tellavox
