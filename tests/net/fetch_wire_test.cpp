// FetchPage through the real libcurl exchange against servers on 127.0.0.1: what the wire
// shows (request line and header lines as received, bodies both ways, redirects, cookies,
// proxies) and how the client ends exchanges with servers that misbehave.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "net/fetch.h"
#include "tests/support/wire_test.h"

namespace tellavox {
namespace {

using namespace std::chrono_literals;
using testing::LoopbackServer;
using testing::RawScript;
using testing::RawServer;

// The longest a fault case may take with the loopback limits (6 s for a whole exchange).
constexpr auto kBound = 9s;
using testing::kLoopbackLimits;

using Wire = testing::WireTest;

TEST_F(Wire, DefaultGetCarriesTheFixedLines) {
  server.Serve("/search", 200, "result");
  const std::string url = server.Url("/search?q=Word&x=1");

  EXPECT_EQ(FetchPageText(http, Text(url)), Text("result"));

  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  const auto& q = requests[0];
  EXPECT_EQ(q.requestLine, "GET /search?q=Word&x=1 HTTP/1.1");
  EXPECT_EQ(q.Header("User-Agent"), "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)");
  EXPECT_EQ(q.Header("Accept"), "*/*");
  EXPECT_EQ(q.Header("Referer"), url);
  EXPECT_EQ(q.Header("Accept-Language"), "zh-cn");
  EXPECT_EQ(q.Header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(q.Header("Host"), "127.0.0.1:" + std::to_string(server.Port()));
  EXPECT_EQ(q.HeaderCount("Cookie"), 0u);
  EXPECT_EQ(q.HeaderCount("Expect"), 0u);
  EXPECT_TRUE(q.body.empty());
}

TEST_F(Wire, CallersLinesGoOutOnceEachAndNameTheAgent) {
  server.Serve("/", 200, "ok");
  Text headers = "User-Agent: Probe/7\r\nX-Trace: abc\r\nAccept: text/html";
  FetchPage(http, Text(server.Url("/")), {.sendCookies = "n=v", .extraHeaders = &headers});
  const auto q = server.Requests().at(0);
  EXPECT_EQ(q.HeaderCount("User-Agent"), 1u);
  EXPECT_EQ(q.Header("User-Agent"), "Probe/7");
  EXPECT_EQ(q.Header("X-Trace"), "abc");
  EXPECT_EQ(q.HeaderCount("Accept"), 1u);
  EXPECT_EQ(q.Header("Accept"), "text/html");
  EXPECT_EQ(q.Header("Cookie"), "n=v");
}

TEST_F(Wire, PostSendsTheTextAsBody) {
  server.Serve("/form", 200, "posted");
  ByteString sent;
  const ByteString body = FetchPage(http, Text(server.Url("/form")),
                                    {.method = 1, .postText = "a=1&b=2", .postBytes = &sent});
  EXPECT_EQ(body, ByteString(std::string("posted")));
  EXPECT_EQ(sent, ByteString(std::string("a=1&b=2")));
  const auto q = server.Requests().at(0);
  EXPECT_EQ(q.requestLine, "POST /form HTTP/1.1");
  EXPECT_EQ(q.body, "a=1&b=2");
  EXPECT_EQ(q.Header("Content-Length"), "7");
}

TEST_F(Wire, PostOfBytesKeepsZeroBytesAndSkipsTheContinueWait) {
  server.Serve("/form", 200, "posted");
  std::string payload(5000, 'p');
  payload[10] = '\0';
  ByteString bytes(payload);
  FetchPage(http, Text(server.Url("/form")), {.method = 1, .postBytes = &bytes});
  const auto q = server.Requests().at(0);
  EXPECT_EQ(q.body, payload);
  EXPECT_EQ(q.HeaderCount("Expect"), 0u);
}

TEST(WireRaw, HeadSendsItsBodyAndReadsNoResponseBody) {
  RawServer raw({.response = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nX-Head: 1\r\n\r\n"});
  CurlHttp http{kLoopbackLimits};
  Text headers;
  const ByteString body = FetchPage(http, Text(raw.BaseUrl() + "/h"),
                                    {.method = 2, .postText = "abc", .responseHeaders = &headers});
  EXPECT_TRUE(body.IsEmpty());
  EXPECT_NE(FindText(headers, "X-Head: 1"), -1);
  const auto received = raw.Received();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_TRUE(received[0].starts_with("HEAD /h HTTP/1.1\r\n")) << received[0];
  EXPECT_TRUE(received[0].ends_with("\r\n\r\nabc")) << received[0];
}

TEST_F(Wire, HeadWithoutBodyEndsAtTheHeaders) {
  server.Serve("/h", 200, std::string(2000, 'x'));
  Text headers;
  EXPECT_TRUE(FetchPage(http, Text(server.Url("/h")), {.method = 2, .responseHeaders = &headers})
                  .IsEmpty());
  EXPECT_NE(FindText(headers, "Content-Length: 2000"), -1) << headers.Bytes();
  EXPECT_EQ(server.Requests().at(0).requestLine, "HEAD /h HTTP/1.1");
}

TEST_F(Wire, ErrorPageIsTheBody) {
  server.Serve("/missing", 404, "<h1>gone</h1>");
  Text headers;
  EXPECT_EQ(FetchPage(http, Text(server.Url("/missing")), {.responseHeaders = &headers}),
            ByteString(std::string("<h1>gone</h1>")));
  EXPECT_TRUE(TextLeft(headers, 13) == Text("HTTP/1.1 404 ")) << headers.Bytes();
}

TEST_F(Wire, ZeroBytesAreKeptByFetchPageAndCutByFetchPageText) {
  const std::string body = std::string("before\0after", 12) + std::string(3000, 'z');
  server.Serve("/nul", 200, body, {}, "application/octet-stream");
  EXPECT_EQ(FetchPage(http, Text(server.Url("/nul"))), ByteString(body));
  EXPECT_EQ(FetchPageText(http, Text(server.Url("/nul"))), Text("before"));
}

TEST_F(Wire, LargeBodyArrivesWhole) {
  std::string body(300 * 1024 + 17, '\0');
  for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>('a' + i % 26);
  server.Serve("/big", 200, body);
  EXPECT_EQ(FetchPage(http, Text(server.Url("/big"))), ByteString(body));
}

TEST_F(Wire, SetCookieLinesInAnyCaseAreCollected) {
  server.Serve("/c", 200, "ok",
               {{"Set-Cookie", "a=1; Path=/; HttpOnly"},
                {"set-cookie", "b=2"},
                {"SET-COOKIE", "c=3 ; Max-Age=60"}});
  Text cookies, headers;
  FetchPage(http, Text(server.Url("/c")),
            {.receivedCookies = &cookies, .responseHeaders = &headers});
  EXPECT_EQ(cookies, Text("a=1; b=2; c=3"));
  EXPECT_NE(FindText(headers, "\r\nSet-Cookie: b=2\r\n"), -1) << headers.Bytes();
  EXPECT_EQ(FindText(headers, "set-cookie"), -1);
  EXPECT_EQ(FindText(headers, "SET-COOKIE"), -1);
}

TEST(WireRaw, HeaderBlockOver5000BytesGivesNoHeadersButTheWholeBody) {
  const std::string body = "the body after big headers";
  RawServer raw(
      {.response = "HTTP/1.1 200 OK\r\nSet-Cookie: big=1\r\nX-Filler: " + std::string(6000, 'f') +
                   "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body});
  CurlHttp http{kLoopbackLimits};
  Text cookies = "stale", headers = "stale";
  EXPECT_EQ(FetchPage(http, Text(raw.BaseUrl() + "/"),
                      {.receivedCookies = &cookies, .responseHeaders = &headers}),
            ByteString(body));
  EXPECT_TRUE(headers.IsEmpty());
  EXPECT_TRUE(cookies.IsEmpty());
}

TEST(WireRaw, StatusAndContentTypeComeWhateverTheSizeOfTheHeaderBlock) {
  const std::string filler = "X-Filler: " + std::string(6000, 'f') + "\r\n";
  const std::pair<std::string, int32_t> rows[] = {{"404 Not Found", 404}, {"200 OK", 200}};
  for (const auto& [statusLine, status] : rows) {
    RawServer raw({.response = "HTTP/1.1 " + statusLine + "\r\n" + filler +
                               "content-TYPE:  text/html; charset=GBK \r\nContent-Length: 1\r\n"
                               "\r\nx"});
    CurlHttp http{kLoopbackLimits};
    int32_t got = -1;
    Text contentType = "stale";
    FetchPage(http, Text(raw.BaseUrl() + "/"), {.status = &got, .contentType = &contentType});
    EXPECT_EQ(got, status) << statusLine;
    EXPECT_EQ(contentType, "text/html; charset=GBK") << statusLine;
  }
  // No answer at all: status 0, no type.
  CurlHttp http{kLoopbackLimits};
  int32_t got = -1;
  Text contentType = "stale";
  FetchPage(http, Text("http://127.0.0.1:" + std::to_string(testing::ClosedPort()) + "/"),
            {.status = &got, .contentType = &contentType});
  EXPECT_EQ(got, 0);
  EXPECT_EQ(contentType, "");
}

TEST_F(Wire, RedirectsAreFollowedUnlessNoRedirect) {
  server.Serve("/from", 302, "moved", {{"Location", "/to"}});
  server.Serve("/to", 200, "arrived", {{"X-Final", "yes"}});

  Text headers;
  EXPECT_EQ(FetchPageText(http, Text(server.Url("/from"))), Text("arrived"));
  FetchPage(http, Text(server.Url("/from")), {.responseHeaders = &headers});
  EXPECT_TRUE(TextLeft(headers, 13) == Text("HTTP/1.1 200 ")) << headers.Bytes();
  EXPECT_NE(FindText(headers, "X-Final: yes"), -1);
  EXPECT_EQ(FindText(headers, "302"), -1);  // only the final response's block

  EXPECT_EQ(FetchPage(http, Text(server.Url("/from")), {.noRedirect = true}),
            ByteString(std::string("moved")));
  EXPECT_EQ(server.Requests().size(), 5u);
}

TEST_F(Wire, CookieStoreIsUsedOnlyWithoutSendCookies) {
  server.Serve("/set", 200, "set", {{"Set-Cookie", "stored=1; Path=/"}});
  server.Serve("/set-other", 200, "set", {{"Set-Cookie", "bypassed=2; Path=/"}});
  server.Serve("/echo", 200, "echo");
  const Text echo(server.Url("/echo"));

  FetchPage(http, Text(server.Url("/set")));
  FetchPage(http, echo);                             // 1: from the store
  FetchPage(http, echo, {.sendCookies = ""});        // 2: store off, nothing sent
  FetchPage(http, echo, {.sendCookies = "mine=3"});  // 3: only the caller's
  FetchPage(http, Text(server.Url("/set-other")), {.sendCookies = ""});  // not stored
  FetchPage(http, echo);                                                 // 4: the store as before

  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 6u);
  EXPECT_EQ(requests[1].Header("Cookie"), "stored=1");
  EXPECT_EQ(requests[2].HeaderCount("Cookie"), 0u);
  EXPECT_EQ(requests[3].Header("Cookie"), "mine=3");
  EXPECT_EQ(requests[3].HeaderCount("Cookie"), 1u);
  EXPECT_EQ(requests[5].Header("Cookie"), "stored=1");

  CurlHttp fresh{kLoopbackLimits};  // the store belongs to its client object
  FetchPage(fresh, echo);
  EXPECT_EQ(server.Requests().at(6).HeaderCount("Cookie"), 0u);
}

TEST(WireRaw, HttpProxyGetsTheAbsoluteAddress) {
  RawServer proxy({.response = "HTTP/1.1 200 OK\r\nContent-Length: 7\r\n\r\nproxied"});
  CurlHttp http{kLoopbackLimits};
  const std::string proxyAddress = "127.0.0.1:" + std::to_string(proxy.Port());
  EXPECT_EQ(FetchPage(http, "http://tellavox.invalid/page?q=1", {.proxy = Text(proxyAddress)}),
            ByteString(std::string("proxied")));
  const auto received = proxy.Received();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_TRUE(received[0].starts_with("GET http://tellavox.invalid:80/page?q=1 HTTP/1.1\r\n") ||
              received[0].starts_with("GET http://tellavox.invalid/page?q=1 HTTP/1.1\r\n"))
      << received[0];
}

TEST(WireRaw, LineBreaksInTheAddressReachNoHeaderLine) {
  RawServer raw({.response = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"});
  CurlHttp http{kLoopbackLimits};
  // An address as an update page could announce it: its text becomes the Referer value.
  const std::string address = "x\r\nX-Injected: 1\r\nX-Lf: 2\nX-Cr: 3\r" + raw.BaseUrl() + "/d";
  EXPECT_EQ(FetchPageText(http, Text(address)), Text("ok"));
  const auto received = raw.Received();
  ASSERT_EQ(received.size(), 1u);
  const std::string& wire = received[0];
  EXPECT_TRUE(wire.starts_with("GET /d HTTP/1.1\r\n")) << wire;
  EXPECT_NE(wire.find("\r\nReferer: xX-Injected: 1X-Lf: 2X-Cr: 3http://"), std::string::npos)
      << wire;
  // Every CR and every LF of the request belongs to a CR LF line end.
  const std::string head = wire.substr(0, wire.find("\r\n\r\n") + 4);
  for (size_t i = 0; i < head.size(); ++i) {
    if (head[i] == '\r') {
      EXPECT_EQ(head[i + 1], '\n') << "lone CR at " << i << ": " << head;
    } else if (head[i] == '\n') {
      EXPECT_EQ(head[i - 1], '\r') << "lone LF at " << i << ": " << head;
    }
  }
}

TEST(WireRaw, TheEnvironmentsProxyServesFetchesWithoutOneOfTheirOwn) {
  RawServer proxy({.response = "HTTP/1.1 200 OK\r\nContent-Length: 7\r\n\r\nproxied"});
  LoopbackServer origin;
  origin.Serve("/p", 200, "direct");
  const std::string proxyUrl = "http://127.0.0.1:" + std::to_string(proxy.Port());
  setenv("http_proxy", proxyUrl.c_str(), 1);
  unsetenv("no_proxy");
  unsetenv("NO_PROXY");
  CurlHttp http{kLoopbackLimits};
  const Text url(origin.Url("/p?q=1"));
  EXPECT_EQ(FetchPageText(http, url), Text("proxied"));
  ASSERT_EQ(proxy.Received().size(), 1u);
  EXPECT_TRUE(proxy.Received()[0].starts_with("GET " + origin.Url("/p?q=1") + " HTTP/1.1\r\n"))
      << proxy.Received()[0];

  setenv("no_proxy", "127.0.0.1", 1);  // as libcurl reads it: this host goes direct
  EXPECT_EQ(FetchPageText(http, url), Text("direct"));
  unsetenv("no_proxy");
  unsetenv("http_proxy");
  EXPECT_EQ(FetchPageText(http, url), Text("direct"));
  EXPECT_EQ(proxy.Received().size(), 1u);
  EXPECT_EQ(origin.Requests().size(), 2u);
}

TEST_F(Wire, PortsPastTheRangeReachNothingAndUserInformationIsNoHost) {
  server.Serve("/x", 200, "here");
  const std::string port = std::to_string(server.Port());
  const std::string wrapped = std::to_string(server.Port() + 65536);  // once wrapped to ours
  Text headers = "stale";
  EXPECT_TRUE(
      FetchPage(http, Text("http://127.0.0.1:" + wrapped + "/x"), {.responseHeaders = &headers})
          .IsEmpty());
  EXPECT_EQ(headers, Text("stale"));  // no exchange, nothing written
  EXPECT_TRUE(server.Requests().empty());

  EXPECT_EQ(FetchPageText(http, Text("http://user:pw@127.0.0.1:" + port + "/x")), Text("here"));
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].Header("Host"), "127.0.0.1:" + port);
  EXPECT_EQ(server.Requests()[0].HeaderCount("Authorization"), 0u);
}

// ---- Servers that misbehave -------------------------------------------------------------

template <typename F>
std::chrono::steady_clock::duration Timed(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::steady_clock::now() - start;
}

TEST(WireFault, ServerThatNeverAnswersGivesEmptyWithinTheBound) {
  RawServer raw({.silent = true});
  CurlHttp http{kLoopbackLimits};
  Text headers = "stale";
  ByteString body(std::string("stale"));
  const auto took = Timed(
      [&] { body = FetchPage(http, Text(raw.BaseUrl() + "/"), {.responseHeaders = &headers}); });
  EXPECT_TRUE(body.IsEmpty());
  EXPECT_TRUE(headers.IsEmpty());
  EXPECT_LT(took, kBound);
  EXPECT_EQ(raw.Received().size(), 1u);  // it did get the request
}

TEST(WireFault, ResetMidBodyKeepsThePartRead) {
  const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 10000\r\n\r\n";
  const std::string body(10000, 'r');
  RawServer raw({.response = head + body, .resetAfter = head.size() + 3000});
  CurlHttp http{kLoopbackLimits};
  ByteString got;
  const auto took = Timed([&] { got = FetchPage(http, Text(raw.BaseUrl() + "/")); });
  EXPECT_EQ(got, ByteString(body.substr(0, 3000)));
  EXPECT_LT(took, kBound);
}

TEST(WireFault, TrickleIsCutOffWithinTheBound) {
  const std::string response =
      "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n" + std::string(100, 't');
  RawServer raw({.response = response, .byteInterval = 1s});
  CurlHttp http{kLoopbackLimits};
  ByteString got;
  const auto took = Timed([&] { got = FetchPage(http, Text(raw.BaseUrl() + "/")); });
  EXPECT_LT(took, kBound);
  EXPECT_LT(got.Length(), 100);  // cut off, not waited out
}

TEST(WireFault, EndlessBodyEndsAsAFailureAtTheBodyLimit) {
  RawServer raw({.response = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n",
                 .repeat = std::string(64 * 1024, 'x')});
  CurlHttp http{kLoopbackLimits};  // the default body limit of 16 MB
  Text headers = "stale";
  ByteString body(std::string("stale"));
  const auto took = Timed(
      [&] { body = FetchPage(http, Text(raw.BaseUrl() + "/"), {.responseHeaders = &headers}); });
  EXPECT_TRUE(body.IsEmpty());
  EXPECT_TRUE(headers.IsEmpty());
  EXPECT_LT(took, 3s);  // the limit ended it, not the 6 s bound of the whole exchange
}

TEST(WireFault, RefusedConnectionGivesEmptyAtOnce) {
  CurlHttp http{kLoopbackLimits};
  Text headers = "stale", cookies = "stale";
  const auto took = Timed([&] {
    EXPECT_TRUE(FetchPage(http, Text("http://127.0.0.1:" + std::to_string(testing::ClosedPort())),
                          {.receivedCookies = &cookies, .responseHeaders = &headers})
                    .IsEmpty());
  });
  EXPECT_TRUE(headers.IsEmpty());
  EXPECT_TRUE(cookies.IsEmpty());
  EXPECT_LT(took, 2s);
}

}  // namespace
}  // namespace tellavox
