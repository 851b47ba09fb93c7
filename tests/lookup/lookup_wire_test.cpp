// The lookup against a dictionary played by a server on 127.0.0.1: what the server receives
// for each word, and what comes out of the pages it answers with.
#include <gtest/gtest.h>

#include <chrono>

#include "lookup/lookup.h"
#include "platform/linux/curl_http.h"
#include "tests/lookup/lookup_printers.h"
#include "tests/support/loopback_server.h"

namespace tellavox {
namespace {

using namespace std::chrono_literals;
using testing::LoopbackServer;

constexpr CurlLimits kTestLimits{
    .connect = 2000ms, .stallTime = 2s, .stallBytesPerSecond = 100, .total = 5000ms};

struct DictionaryTest : ::testing::Test {
  Text SearchUrl() const { return Text(server.Url("/search?q=")); }
  LoopbackServer server;
  CurlHttp http{kTestLimits};
};

TEST_F(DictionaryTest, EachWordGoesOutAsOneQueryValue) {
  server.Serve("/search", 200, "<html></html>");
  const std::pair<Text, std::string> rows[] = {
      {"hello", "/search?q=hello&keyfrom=fanyi.smartResult"},
      {"ice cream", "/search?q=ice%20cream&keyfrom=fanyi.smartResult"},
      {"a&b", "/search?q=a%26b&keyfrom=fanyi.smartResult"},
      {"\xC4\xE3\xBA\xC3", "/search?q=%C4%E3%BA%C3&keyfrom=fanyi.smartResult"},
      {"", "/search?q=&keyfrom=fanyi.smartResult"},
  };
  for (const auto& [word, target] : rows) FetchWordResults(http, SearchUrl(), word);
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    EXPECT_EQ(requests[i].method, "GET");
    EXPECT_EQ(requests[i].target, rows[i].second);
  }
}

TEST_F(DictionaryTest, CutsTheServersPage) {
  server.Serve(
      "/search", 200,
      "<div>\xE8\x8B\xB1<span class=\"phonetic\">[h\xC9\x99\xCB\x88l\xC9\x99\xCA\x8A]</span>"
      "\xE7\xBE\x8E<span class=\"phonetic\">[second]</span></div>"
      "<ul><li>int. \xE5\x96\x82</li><li>n. other</li></ul>");
  WordResults r = FetchWordResults(http, SearchUrl(), "hello");
  EXPECT_EQ(r.transcription, "[h\xC9\x99\xCB\x88l\xC9\x99\xCA\x8A]");
  EXPECT_EQ(r.meaning, "int. \xE5\x96\x82");
  EXPECT_EQ(r.state, LookupState::kFound);
}

TEST_F(DictionaryTest, ReadsTheNewerPageShape) {
  server.Serve("/search", 200,
               "<div class=\"per-phone\" data-v-1><span class=\"phonetic\" data-v-1>/ "
               "h\xC9\x99\xCB\x88l\xC9\x99\xCA\x8A /</span></div><ul class=\"basic\" data-v-1>"
               "<li class=\"word-exp\" data-v-1><span class=\"pos\" data-v-1>int.</span>"
               "<span class=\"trans\" data-v-1>&lt;\xE5\x96\x82&gt;</span></li></ul>");
  WordResults r = FetchWordResults(http, SearchUrl(), "hello");
  EXPECT_EQ(r.transcription, "[h\xC9\x99\xCB\x88l\xC9\x99\xCA\x8A]");
  EXPECT_EQ(r.meaning, "int. <\xE5\x96\x82>");
  EXPECT_EQ(r.state, LookupState::kFound);
}

TEST_F(DictionaryTest, AnErrorStatusIsNoAnswerWhateverItsPage) {
  // The list item of a 404 page is no meaning of the word.
  server.Serve("/search", 404, "<li>not found</li>");
  WordResults r = FetchWordResults(http, SearchUrl(), "zzz");
  EXPECT_EQ(r.transcription, "");
  EXPECT_EQ(r.meaning, "");
  EXPECT_EQ(r.state, LookupState::kNoAnswer);
}

TEST_F(DictionaryTest, APageOfNeitherShapeIsNoAnswer) {
  server.Serve("/search", 200, "<html><body>Please sign in to the network.</body></html>");
  EXPECT_EQ(FetchWordResults(http, SearchUrl(), "hello").state, LookupState::kNoAnswer);
}

TEST_F(DictionaryTest, AResultPageWithoutEitherIsFoundNothing) {
  server.Serve("/search", 200, "<div class=\"trans-container\"><ul></ul></div>");
  WordResults r = FetchWordResults(http, SearchUrl(), "qwzx");
  EXPECT_EQ(r.state, LookupState::kFoundNothing);
  EXPECT_EQ(r.transcription, "");
  EXPECT_EQ(r.meaning, "");
}

TEST(DictionaryUnreachableTest, AClosedPortGivesTwoEmptyResults) {
  CurlHttp http{kTestLimits};
  Text url("http://127.0.0.1:" + std::to_string(testing::ClosedPort()) + "/search?q=");
  WordResults r = FetchWordResults(http, url, "hello");
  EXPECT_EQ(r.transcription, "");
  EXPECT_EQ(r.meaning, "");
  EXPECT_EQ(r.state, LookupState::kNoAnswer);
}

}  // namespace
}  // namespace tellavox
