// FetchPage against the recording fake: what only the calls to the client show (flags,
// access types, header text byte for byte, handle order, failures at each opening step).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/fetch.h"
#include "platform/fake/fake_internet.h"

namespace tellavox {
namespace {

using Calls = std::vector<std::string>;
using Handles = std::vector<InternetHandle>;

constexpr const char* kDefaultAgent = "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)";
constexpr uint32_t kAlways = kInternetFlagReload | kInternetFlagNeedFile;

TEST(FetchCalls, OmittedOptionsMakeTheDefaultGetExchange) {
  FakeInternet net;
  net.bodyReads = {std::string("<html>"), std::string("</html>")};
  net.headerBlock = "HTTP/1.1 200 OK\r\nContent-Length: 13\r\n\r\n";

  const Text page = FetchPageText(net, "http://Dict.Example.com:8080/search?q=Word");

  EXPECT_EQ(page, Text("<html></html>"));
  EXPECT_EQ(net.calls, (Calls{"Open", "Connect", "OpenRequest", "Send", "Read", "Read", "Read",
                              "Query", "Close", "Close", "Close"}));
  ASSERT_EQ(net.opens.size(), 1u);
  EXPECT_EQ(net.opens[0], (FakeInternet::OpenCall{kDefaultAgent, kInternetOpenTypeDirect,
                                                  std::nullopt, std::nullopt, 0}));
  ASSERT_EQ(net.connects.size(), 1u);
  EXPECT_EQ(net.connects[0],
            (FakeInternet::ConnectCall{0x11, "dict.example.com", 8080, std::nullopt, std::nullopt,
                                       kInternetServiceHttp, 0, 0}));
  ASSERT_EQ(net.openRequests.size(), 1u);
  EXPECT_EQ(net.openRequests[0], (FakeInternet::OpenRequestCall{
                                     0x22, "GET", "/search?q=Word", "HTTP/1.1", std::nullopt, false,
                                     kAlways | kInternetFlagIgnoreRedirectToHttps, 0}));
  const std::string headers =
      "Accept: */*\r\nReferer: http://Dict.Example.com:8080/search?q=Word"
      "\r\nAccept-Language: zh-cn\r\nContent-Type: application/x-www-form-urlencoded";
  ASSERT_EQ(net.sends.size(), 1u);
  EXPECT_EQ(net.sends[0],
            (FakeInternet::SendCall{0x33, headers, static_cast<uint32_t>(headers.size()),
                                    std::nullopt, 0}));
  for (const auto& read : net.reads) EXPECT_EQ(read, (FakeInternet::ReadCall{0x33, 1024}));
  EXPECT_EQ(net.queries,
            (std::vector<FakeInternet::QueryCall>{{0x33, kHttpQueryRawHeadersCrlf, 5000}}));
  EXPECT_EQ(net.closed, (Handles{0x33, 0x22, 0x11}));
}

struct FlagCase {
  const char* url;
  std::optional<Text> sendCookies;
  bool noRedirect;
  uint32_t flags;
};

TEST(FetchCalls, RequestFlagsFollowSchemeCookiesAndRedirect) {
  const FlagCase cases[] = {
      {"http://h/", std::nullopt, false, kAlways | kInternetFlagIgnoreRedirectToHttps},
      {"HTTPS://h/", std::nullopt, false, kAlways | kInternetFlagSecure},
      {"hTtPs://h/", Text(""), false, kAlways | kInternetFlagSecure | kInternetFlagNoCookies},
      {"http://h/", Text("a=1"), true,
       kAlways | kInternetFlagIgnoreRedirectToHttps | kInternetFlagNoCookies |
           kInternetFlagNoAutoRedirect},
      {"https://h/", std::nullopt, true,
       kAlways | kInternetFlagSecure | kInternetFlagNoAutoRedirect},
      // Only the first eight bytes decide: these are plain HTTP.
      {"https:/h/", std::nullopt, false, kAlways | kInternetFlagIgnoreRedirectToHttps},
      {" https://h/", std::nullopt, false, kAlways | kInternetFlagIgnoreRedirectToHttps},
  };
  for (const FlagCase& c : cases) {
    SCOPED_TRACE(c.url);
    FakeInternet net;
    FetchPage(net, c.url, {.sendCookies = c.sendCookies, .noRedirect = c.noRedirect});
    ASSERT_EQ(net.openRequests.size(), 1u);
    EXPECT_EQ(net.openRequests[0].flags, c.flags);
  }
}

struct AccessCase {
  const char* url;
  const char* proxy;
  uint32_t accessType;
  FakeInternet::Str proxyArgument;
  FakeInternet::Str bypassArgument;
};

TEST(FetchCalls, ProxyChoosesAccessTypeAndArguments) {
  const AccessCase cases[] = {
      {"http://h/", "", kInternetOpenTypeDirect, std::nullopt, std::nullopt},
      {"https://h/", "", kInternetOpenTypeDirect, std::nullopt, std::nullopt},
      {"http://h/", "10.0.0.1:3128", kInternetOpenTypeProxy, "http=10.0.0.1:3128", ""},
      {"https://h/", "10.0.0.1:3128", kInternetOpenTypeProxy, "10.0.0.1:3128", ""},
      {"HTTPS://h/", "p:1", kInternetOpenTypeProxy, "p:1", ""},
  };
  for (const AccessCase& c : cases) {
    SCOPED_TRACE(std::string(c.url) + " via " + c.proxy);
    FakeInternet net;
    FetchPage(net, c.url, {.proxy = c.proxy});
    ASSERT_EQ(net.opens.size(), 1u);
    EXPECT_EQ(net.opens[0], (FakeInternet::OpenCall{kDefaultAgent, c.accessType, c.proxyArgument,
                                                    c.bypassArgument, 0}));
  }
}

TEST(FetchCalls, MethodOutsideZeroToTwoSendsGet) {
  const std::pair<int32_t, const char*> cases[] = {{-1, "GET"}, {0, "GET"}, {1, "POST"},
                                                   {2, "HEAD"}, {3, "GET"}, {1000, "GET"}};
  for (const auto& [method, verb] : cases) {
    SCOPED_TRACE(method);
    FakeInternet net;
    ByteString postBytes;
    FetchPage(net, "http://h/", {.method = method, .postText = "abc", .postBytes = &postBytes});
    ASSERT_EQ(net.openRequests.size(), 1u);
    EXPECT_EQ(net.openRequests[0].verb, verb);
    ASSERT_EQ(net.sends.size(), 1u);
    const bool get = std::string(verb) == "GET";
    EXPECT_EQ(net.sends[0].bodyLength, get ? 0u : 3u);
    EXPECT_EQ(net.sends[0].body, get ? FakeInternet::Str() : FakeInternet::Str("abc"));
    EXPECT_EQ(postBytes, get ? ByteString() : ByteString(std::string("abc")));
  }
}

struct HeaderCase {
  const char* name;
  Text extraHeaders;
  std::optional<Text> sendCookies;
  const char* sent;
};

TEST(FetchCalls, HeaderTextIsComposedInOrderWithoutTrailingCrLf) {
  const char* url = "http://h/P?x=1";
  const HeaderCase cases[] = {
      {"empty", "", std::nullopt,
       "Accept: */*\r\nReferer: http://h/P?x=1\r\nAccept-Language: zh-cn"
       "\r\nContent-Type: application/x-www-form-urlencoded"},
      {"own referer", "Referer: http://r/", std::nullopt,
       "Referer: http://r/\r\nAccept: */*\r\nAccept-Language: zh-cn"
       "\r\nContent-Type: application/x-www-form-urlencoded"},
      {"all present", "Accept: a\r\nReferer: b\r\nAccept-Language: c\r\nContent-Type: d",
       std::nullopt, "Accept: a\r\nReferer: b\r\nAccept-Language: c\r\nContent-Type: d"},
      {"name found anywhere", "X-Accept: 1", std::nullopt,
       "X-Accept: 1\r\nReferer: http://h/P?x=1\r\nAccept-Language: zh-cn"
       "\r\nContent-Type: application/x-www-form-urlencoded"},
      {"names are case sensitive", "accept: 1", std::nullopt,
       "accept: 1\r\nAccept: */*\r\nReferer: http://h/P?x=1\r\nAccept-Language: zh-cn"
       "\r\nContent-Type: application/x-www-form-urlencoded"},
      {"cookie value", "", Text("a=1; b=2"),
       "Accept: */*\r\nReferer: http://h/P?x=1\r\nAccept-Language: zh-cn"
       "\r\nContent-Type: application/x-www-form-urlencoded\r\nCookie: a=1; b=2"},
      {"cookie line", "", Text("Cookie: a=1"),
       "Accept: */*\r\nReferer: http://h/P?x=1\r\nAccept-Language: zh-cn"
       "\r\nContent-Type: application/x-www-form-urlencoded\r\nCookie: a=1"},
      {"empty cookies", "", Text(""),
       "Accept: */*\r\nReferer: http://h/P?x=1\r\nAccept-Language: zh-cn"
       "\r\nContent-Type: application/x-www-form-urlencoded"},
  };
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeInternet net;
    Text headers = c.extraHeaders;
    FetchPage(net, url, {.sendCookies = c.sendCookies, .extraHeaders = &headers});
    ASSERT_EQ(net.sends.size(), 1u);
    EXPECT_EQ(net.sends[0].headers, std::string(c.sent));
    EXPECT_EQ(net.sends[0].headersLength, std::string(c.sent).size());
    EXPECT_EQ(headers, Text(c.sent));  // the caller's text holds what was sent
  }
}

TEST(FetchCalls, AgentComesFromTheCallersUserAgentLine) {
  const std::pair<Text, const char*> cases[] = {
      {"", kDefaultAgent},
      {"X-Other: 1", kDefaultAgent},
      {"User-Agent:  Tool/2 \r\nX-Other: 1", "Tool/2"},
      {"X-Other: 1\r\nUser-Agent: Tool/3", "Tool/3"},
      // Not in exact case: what follows the first colon of the whole text.
      {"user-agent:  lower/1 ", "lower/1"},
      {"X-Other: 1\r\nUSER-AGENT: up", "1\r\nUSER-AGENT: up"},
      {"User-Agent:   \r\nX-Other: 2", "\r\nX-Other: 2"},
  };
  for (const auto& [extra, agent] : cases) {
    SCOPED_TRACE(extra.Bytes());
    FakeInternet net;
    Text headers = extra;
    FetchPage(net, "http://h/", {.extraHeaders = &headers});
    ASSERT_EQ(net.opens.size(), 1u);
    EXPECT_EQ(net.opens[0].agent, agent);
    if (!extra.IsEmpty()) {
      EXPECT_EQ(TextLeft(headers, extra.Length()), extra);  // the line itself is still sent
    }
  }
}

TEST(FetchCalls, PostAndHeadBodyComesFromPostBytesElsePostText) {
  for (int32_t method : {1, 2}) {
    SCOPED_TRACE(method);
    {
      FakeInternet net;
      ByteString bytes;
      FetchPage(net, "http://h/", {.method = method, .postText = "a=b", .postBytes = &bytes});
      EXPECT_EQ(net.sends.at(0).body, "a=b");
      EXPECT_EQ(bytes, ByteString(std::string("a=b")));
    }
    {
      FakeInternet net;
      ByteString bytes(std::string("x\0y", 3));
      FetchPage(net, "http://h/", {.method = method, .postText = "a=b", .postBytes = &bytes});
      EXPECT_EQ(net.sends.at(0).body, std::string("x\0y", 3));
      EXPECT_EQ(net.sends.at(0).bodyLength, 3u);
    }
    {
      FakeInternet net;  // postBytes omitted: the text is still sent
      FetchPage(net, "http://h/", {.method = method, .postText = "t"});
      EXPECT_EQ(net.sends.at(0).body, "t");
    }
    {
      FakeInternet net;
      FetchPage(net, "http://h/", {.method = method});
      EXPECT_EQ(net.sends.at(0).bodyLength, 0u);
    }
  }
}

TEST(FetchCalls, GetLeavesPostBytesAlone) {
  FakeInternet net;
  ByteString bytes;
  FetchPage(net, "http://h/", {.postText = "abc", .postBytes = &bytes});
  EXPECT_TRUE(bytes.IsEmpty());
  EXPECT_EQ(net.sends.at(0).bodyLength, 0u);
}

struct OpeningFailure {
  const char* step;
  InternetHandle FakeInternet::*answer;
  Calls calls;
  Handles closed;
};

TEST(FetchCalls, FailureWhileOpeningClosesOnlyWhatWasOpenedAndWritesNothing) {
  const OpeningFailure cases[] = {
      {"open", &FakeInternet::openAnswer, {"Open"}, {}},
      {"connect", &FakeInternet::connectAnswer, {"Open", "Connect", "Close"}, {0x11}},
      {"request",
       &FakeInternet::requestAnswer,
       {"Open", "Connect", "OpenRequest", "Close", "Close"},
       {0x22, 0x11}},
  };
  for (const OpeningFailure& c : cases) {
    SCOPED_TRACE(c.step);
    FakeInternet net;
    net.*c.answer = 0;
    net.bodyReads = {std::string("never read")};
    Text received = "old cookies", extra = "X-Mine: 1", response = "old headers";
    ByteString bytes(std::string("old body"));
    const ByteString body = FetchPage(net, "http://h/",
                                      {.method = 1,
                                       .postText = "new",
                                       .receivedCookies = &received,
                                       .extraHeaders = &extra,
                                       .responseHeaders = &response,
                                       .postBytes = &bytes});
    EXPECT_TRUE(body.IsEmpty());
    EXPECT_EQ(net.calls, c.calls);
    EXPECT_EQ(net.closed, c.closed);
    EXPECT_EQ(received, Text("old cookies"));
    EXPECT_EQ(extra, Text("X-Mine: 1"));
    EXPECT_EQ(response, Text("old headers"));
    EXPECT_EQ(bytes, ByteString(std::string("old body")));
  }
}

TEST(FetchCalls, FailedSendStillComposesThenClearsTheResults) {
  FakeInternet net;
  net.sendAnswer = false;  // nothing to read, no header block
  Text received = "old", extra, response = "old";
  ByteString bytes;
  const ByteString body = FetchPage(net, "http://h/",
                                    {.method = 1,
                                     .postText = "p=1",
                                     .receivedCookies = &received,
                                     .extraHeaders = &extra,
                                     .responseHeaders = &response,
                                     .postBytes = &bytes});
  EXPECT_TRUE(body.IsEmpty());
  EXPECT_TRUE(received.IsEmpty());
  EXPECT_TRUE(response.IsEmpty());
  EXPECT_EQ(TextLeft(extra, 11), Text("Accept: */*"));
  EXPECT_EQ(bytes, ByteString(std::string("p=1")));
  EXPECT_EQ(net.closed, (Handles{0x33, 0x22, 0x11}));
}

TEST(FetchCalls, BodyIsReadIn1024ByteChunksUntilAReadDeliversNothing) {
  FakeInternet net;
  const std::string big(3000, 'x');
  net.bodyReads = {big, std::string(std::string("\0\0z", 3))};
  const ByteString body = FetchPage(net, "http://h/");
  EXPECT_EQ(body, ByteString(big + std::string("\0\0z", 3)));
  ASSERT_EQ(net.reads.size(), 5u);  // 1024 + 1024 + 952 + 3, then the empty read
  for (const auto& read : net.reads) EXPECT_EQ(read.toRead, 1024u);
}

TEST(FetchCalls, FailedReadEndsTheBodyWithWhatCameBefore) {
  FakeInternet net;
  net.bodyReads = {std::string("first "), std::string("second"), std::nullopt,
                   std::string("after the failure")};
  net.headerBlock = "HTTP/1.1 200 OK\r\n\r\n";
  EXPECT_EQ(FetchPage(net, "http://h/"), ByteString(std::string("first second")));
  EXPECT_EQ(net.reads.size(), 3u);
  EXPECT_EQ(net.closed, (Handles{0x33, 0x22, 0x11}));
}

struct CookieCase {
  const char* name;
  std::optional<std::string> block;
  const char* cookies;
  const char* headers;
};

TEST(FetchCalls, SetCookieLinesAreNormalisedAndCollected) {
  const CookieCase cases[] = {
      {"attributes and lower case",
       "HTTP/1.1 200 OK\r\nSet-Cookie: a=1; Path=/; HttpOnly\r\nset-cookie: b=2\r\n\r\n",
       "a=1; b=2",
       "HTTP/1.1 200 OK\r\nSet-Cookie: a=1; Path=/; HttpOnly\r\nSet-Cookie: b=2\r\n\r\n"},
      {"mixed case with attribute", "HTTP/1.1 200 OK\r\nSET-COOKIE:  s=x ; Secure\r\n\r\n", "s=x",
       "HTTP/1.1 200 OK\r\nSet-Cookie:  s=x ; Secure\r\n\r\n"},
      {"no cookies", "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n", "",
       "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n"},
      {"query fails", std::nullopt, "", ""},
      {"does not fit 5000 bytes",
       "HTTP/1.1 200 OK\r\nSet-Cookie: a=1\r\nX: " + std::string(4970, 'y') + "\r\n\r\n", "", ""},
  };
  for (const CookieCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeInternet net;
    net.headerBlock = c.block;
    net.bodyReads = {std::string("body")};
    Text cookies = "stale", headers = "stale";
    const ByteString body =
        FetchPage(net, "http://h/", {.receivedCookies = &cookies, .responseHeaders = &headers});
    EXPECT_EQ(body, ByteString(std::string("body")));
    EXPECT_EQ(cookies, Text(c.cookies));
    EXPECT_EQ(headers, Text(c.headers));
  }
}

TEST(FetchCalls, HeaderBlockOfExactly4999BytesStillFits) {
  FakeInternet net;
  std::string block = "HTTP/1.1 200 OK\r\nSet-Cookie: k=v\r\nX: ";
  block += std::string(4999 - block.size() - 4, 'y') + "\r\n\r\n";
  ASSERT_EQ(block.size(), 4999u);
  net.headerBlock = block;
  Text cookies;
  FetchPage(net, "http://h/", {.receivedCookies = &cookies});
  EXPECT_EQ(cookies, Text("k=v"));
}

}  // namespace
}  // namespace tellavox
