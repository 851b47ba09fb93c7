// The lookup against a dictionary played by a server on 127.0.0.1: what the server receives
// for each word, and what comes out of the pages it answers with.
#include <gtest/gtest.h>

#include "lookup/lookup.h"
#include "net/fetch.h"
#include "tests/lookup/lookup_printers.h"
#include "tests/support/wire_test.h"

namespace tellavox {
namespace {

using testing::LoopbackServer;

struct DictionaryTest : testing::WireTest {
  Text SearchUrl() const { return Text(server.Url("/search?q=")); }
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

// A long copy goes out whole, in the request line and in the Referer that names the same
// address, every byte encoded as a short one's are: the bytes on the wire, as sent.
TEST(DictionaryWireTest, ALongWordGoesOutWholeAsOneQueryValue) {
  testing::RawServer raw({.response = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"});
  CurlHttp http{testing::kLoopbackLimits};
  std::string word, encoded;
  for (int i = 0; i < 20000; ++i) {
    word += "a b\xC4\xE3~/";
    encoded += "a%20b%C4%E3~%2F";
  }
  FetchWordResults(http, Text(raw.BaseUrl() + "/search?q="), Text(word));
  const auto received = raw.Received();
  ASSERT_EQ(received.size(), 1u);
  const std::string target = "/search?q=" + encoded + "&keyfrom=fanyi.smartResult";
  const std::string& wire = received[0];
  EXPECT_TRUE(wire.starts_with("GET " + target + " HTTP/1.1\r\n")) << wire.substr(0, 80);
  EXPECT_NE(wire.find("\r\nReferer: " + raw.BaseUrl() + target + "\r\n"), std::string::npos)
      << "not the same address";
}

// What each page the server answers with comes to: both shapes, the states, the charset.
TEST_F(DictionaryTest, EachPageComesBackAsItsResults) {
  const struct {
    const char* name;
    int status;
    std::string page;
    std::string contentType;  // empty: text/html
    std::string transcription;
    std::string meaning;
    LookupState state;
  } rows[] = {
      {"the classic page, cut at its markers", 200,
       "<div>\xE8\x8B\xB1<span class=\"phonetic\">[h\xC9\x99\xCB\x88l\xC9\x99\xCA\x8A]</span>"
       "\xE7\xBE\x8E<span class=\"phonetic\">[second]</span></div>"
       "<ul><li>int. \xE5\x96\x82</li><li>n. other</li></ul>",
       "", "[h\xC9\x99\xCB\x88l\xC9\x99\xCA\x8A]", "int. \xE5\x96\x82", LookupState::kFound},
      {"the newer page", 200,
       "<div class=\"per-phone\" data-v-1><span class=\"phonetic\" data-v-1>/ "
       "h\xC9\x99\xCB\x88l\xC9\x99\xCA\x8A /</span></div><ul class=\"basic\" data-v-1>"
       "<li class=\"word-exp\" data-v-1><span class=\"pos\" data-v-1>int.</span>"
       "<span class=\"trans\" data-v-1>&lt;\xE5\x96\x82&gt;</span></li></ul>",
       "", "[h\xC9\x99\xCB\x88l\xC9\x99\xCA\x8A]", "int. <\xE5\x96\x82>", LookupState::kFound},
      // The list item of a 404 page is no meaning of the word.
      {"an error status whatever its page", 404, "<li>not found</li>", "", "", "",
       LookupState::kNoAnswer},
      {"a page of neither shape", 200, "<html><body>Please sign in to the network.</body></html>",
       "", "", "", LookupState::kNoAnswer},
      {"a result page without either", 200, "<div class=\"trans-container\"><ul></ul></div>", "",
       "", "", LookupState::kFoundNothing},
      // int. 喂；哈罗 in GBK, declared in the Content-Type header only.
      {"a page in GBK, read as UTF-8", 200,
       "<span class=\"phonetic\">[h]</span><ul><li>int. \xCE\xB9\xA3\xBB\xB9\xFE\xC2\xDE"
       "</li></ul>",
       "text/html; charset=GBK", "[h]", "int. \xE5\x96\x82\xEF\xBC\x9B\xE5\x93\x88\xE7\xBD\x97",
       LookupState::kFound},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    server.Serve("/search", row.status, row.page, {},
                 row.contentType.empty() ? "text/html" : row.contentType);
    const WordResults r = FetchWordResults(http, SearchUrl(), "hello");
    EXPECT_EQ(r.transcription, row.transcription);
    EXPECT_EQ(r.meaning, row.meaning);
    EXPECT_EQ(r.state, row.state);
  }
}

TEST_F(DictionaryTest, NoAnswerSaysWhy) {
  server.Serve("/search", 503, "<li>busy</li>");
  server.Serve("/portal", 200, "<html><body>Please sign in to the network.</body></html>");
  server.Serve("/empty", 200, "");
  const struct {
    std::string url;
    Status::Code code;
    std::string why;
  } rows[] = {
      {server.Url("/search?q="), Status::Code::kErrorStatus, "status 503"},
      {server.Url("/portal?q="), Status::Code::kUnrecognised, "not a result page"},
      {server.Url("/empty?q="), Status::Code::kEmptyAnswer, "empty answer"},
      // refused: curl's words for it
      {"http://127.0.0.1:1/search?q=", Status::Code::kNoResponse, "onnect"},
      {"http:///search?q=", Status::Code::kBadAddress, "no host or port in the address"},
  };
  for (const auto& [url, code, why] : rows) {
    SCOPED_TRACE(url);
    const WordResults r = FetchWordResults(http, Text(url), "hello");
    EXPECT_EQ(r.state, LookupState::kNoAnswer);
    EXPECT_EQ(r.failure.code(), code);
    const std::string& detail = r.failure.detail();
    EXPECT_NE(detail.find(why), std::string::npos) << detail;
    EXPECT_EQ(detail.find("busy"), std::string::npos) << "no page content: " << detail;
  }
  server.Serve("/found", 200, "<div class=\"trans-container\"><ul></ul></div>");
  const WordResults found = FetchWordResults(http, Text(server.Url("/found?q=")), "qwzx");
  EXPECT_TRUE(found.failure.ok());
  EXPECT_EQ(found.failure.detail(), "");
}

TEST_F(DictionaryTest, AnErrorStatusCountsWhateverTheSizeOfItsHeaderBlock) {
  // 14 cookies of 400 bytes: more header than FetchPage hands back as responseHeaders.
  LoopbackServer::Headers cookies;
  for (int i = 0; i < 14; ++i) {
    // Appended, not "c" + std::to_string(i): GCC 12 at -O2 takes that for an overlapping copy.
    std::string cookie = "c";
    cookie.append(std::to_string(i)).append("=").append(400, 'v');
    cookies.emplace_back("Set-Cookie", cookie);
  }
  const char kErrorPage[] = "<ul class=\"nav\"><li>\xE9\xA6\x96\xE9\xA1\xB5</li></ul>";
  server.Serve("/search", 404, kErrorPage, cookies);
  Text headers;
  FetchPage(http, SearchUrl(), {.responseHeaders = &headers});
  ASSERT_EQ(headers, "") << "the block must be too large to be handed back";
  WordResults r = FetchWordResults(http, SearchUrl(), "zzz");
  EXPECT_EQ(r.state, LookupState::kNoAnswer);
  EXPECT_EQ(r.meaning, "") << "the navigation's item is no meaning";
  // The same large block on a 200 answer still gives the page's results.
  server.Serve("/search", 200, kErrorPage, cookies);
  EXPECT_EQ(FetchWordResults(http, SearchUrl(), "zzz").meaning, "\xE9\xA6\x96\xE9\xA1\xB5");
}

TEST_F(DictionaryTest, BothAccentsComeBack) {
  server.Serve("/search", 200,
               "\xE8\x8B\xB1<span class=\"phonetic\">[a]</span> \xE7\xBE\x8E<span "
               "class=\"phonetic\">[b]</span><ul><li>x</li></ul>");
  WordResults r = FetchWordResults(http, SearchUrl(), "hello");
  EXPECT_EQ(AccentTranscription(r, Accent::kBritish), "[a]");
  EXPECT_EQ(AccentTranscription(r, Accent::kAmerican), "[b]");
}

TEST(DictionaryUnreachableTest, AClosedPortGivesTwoEmptyResults) {
  CurlHttp http{testing::kLoopbackLimits};
  Text url("http://127.0.0.1:" + std::to_string(testing::ClosedPort()) + "/search?q=");
  WordResults r = FetchWordResults(http, url, "hello");
  EXPECT_EQ(r.transcription, "");
  EXPECT_EQ(r.meaning, "");
  EXPECT_EQ(r.state, LookupState::kNoAnswer);
}

}  // namespace
}  // namespace tellavox
