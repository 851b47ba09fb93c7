// FetchPage against the recording fake: the one request each call makes, field by field
// (address, verb, header text byte for byte, agent, proxy, cookie and redirect choices, body),
// and what it makes of the response (headers within the capture limit, cookies, body).
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "net/fetch.h"
#include "platform/fake/fake_http.h"

namespace tellavox {

static auto Fields(const HttpRequest& r) {
  return std::tie(r.method, r.url, r.headers, r.body, r.userAgent, r.proxyMode, r.proxy,
                  r.proxyBypass, r.useCookieStore, r.followRedirects, r.allowRedirectToHttps);
}
static bool operator==(const HttpRequest& a, const HttpRequest& b) {
  return Fields(a) == Fields(b);
}
static void PrintTo(const HttpRequest& r, std::ostream* os) {
  *os << "{" << r.method << " " << r.url << ", headers \"" << r.headers << "\", body \"" << r.body
      << "\", agent \"" << r.userAgent << "\", proxy mode " << static_cast<int>(r.proxyMode)
      << " \"" << r.proxy << "\" bypass \"" << r.proxyBypass << "\", cookies " << r.useCookieStore
      << ", redirects " << r.followRedirects << ", to https " << r.allowRedirectToHttps << "}";
}

namespace {

constexpr const char* kDefaultAgent = "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)";

// The one request FetchPage made; fails the test when it made another number.
HttpRequest OnlyRequest(const FakeHttp& http) {
  EXPECT_EQ(http.requests.size(), 1u);
  return http.requests.empty() ? HttpRequest{} : http.requests[0];
}

TEST(FetchCalls, OmittedOptionsMakeTheDefaultGetExchange) {
  FakeHttp http;
  http.responses = {
      FakeHttp::Answer("<html></html>", 200, "HTTP/1.1 200 OK\r\nContent-Length: 13\r\n\r\n")};

  const Text page = FetchPageText(http, "http://Dict.Example.com:8080/search?q=Word");

  EXPECT_EQ(page, Text("<html></html>"));
  HttpRequest expected;
  expected.method = "GET";
  expected.url = "http://dict.example.com:8080/search?q=Word";
  expected.headers =
      "Accept: */*\r\nReferer: http://Dict.Example.com:8080/search?q=Word"
      "\r\nAccept-Language: zh-cn\r\nContent-Type: application/x-www-form-urlencoded";
  expected.userAgent = kDefaultAgent;
  expected.proxyMode = ProxyMode::kEnvironment;
  expected.useCookieStore = true;
  expected.followRedirects = true;
  expected.allowRedirectToHttps = true;
  EXPECT_EQ(OnlyRequest(http), expected);
}

struct RequestCase {
  const char* url;
  std::optional<Text> sendCookies;
  bool noRedirect;
  const char* address;  // where the exchange goes
  bool cookieStore;
  bool followRedirects;
  bool toHttps;
};

TEST(FetchCalls, SchemeCookiesAndRedirectChooseTheExchange) {
  // clang-format off
  const RequestCase cases[] = {
      {"http://site/",   std::nullopt, false, "http://site:80/",    true,  true,  true},
      {"HTTPS://site/",  std::nullopt, false, "https://site:443/",  true,  true,  false},
      {"hTtPs://site/",  Text(""),     false, "https://site:443/",  false, true,  false},
      {"http://site/",   Text("a=1"),  true,  "http://site:80/",    false, false, true},
      {"https://site/",  std::nullopt, true,  "https://site:443/",  true,  false, false},
      {"site:81/x?y",    std::nullopt, false, "http://site:81/x?y", true,  true,  true},
      // Only the first eight bytes decide the scheme: this is plain HTTP, to an odd host.
      {"https:/site/",   std::nullopt, false, "http://https:0/site/", true, true, true},
      // The path starts at the first "/" after the host's first occurrence, here in "http".
      {"http://h/",      std::nullopt, false, "http://h:80//h/",    true,  true,  true},
  };
  // clang-format on
  for (const RequestCase& c : cases) {
    SCOPED_TRACE(c.url);
    FakeHttp http;
    FetchPage(http, c.url, {.sendCookies = c.sendCookies, .noRedirect = c.noRedirect});
    const HttpRequest request = OnlyRequest(http);
    EXPECT_EQ(request.url, c.address);
    EXPECT_EQ(request.useCookieStore, c.cookieStore);
    EXPECT_EQ(request.followRedirects, c.followRedirects);
    EXPECT_EQ(request.allowRedirectToHttps, c.toHttps);
  }
}

struct ProxyCase {
  const char* url;
  const char* proxy;
  ProxyMode mode;
  const char* list;
};

TEST(FetchCalls, ProxyChoosesTheModeAndTheList) {
  const ProxyCase cases[] = {
      {"http://h/", "", ProxyMode::kEnvironment, ""},  // the program's one proxy, if any
      {"https://h/", "", ProxyMode::kEnvironment, ""},
      {"http://h/", "10.0.0.1:3128", ProxyMode::kExplicit, "http=10.0.0.1:3128"},
      {"https://h/", "10.0.0.1:3128", ProxyMode::kExplicit, "10.0.0.1:3128"},
      {"HTTPS://h/", "p:1", ProxyMode::kExplicit, "p:1"},
  };
  for (const ProxyCase& c : cases) {
    SCOPED_TRACE(std::string(c.url) + " via " + c.proxy);
    FakeHttp http;
    FetchPage(http, c.url, {.proxy = c.proxy});
    const HttpRequest request = OnlyRequest(http);
    EXPECT_EQ(request.proxyMode, c.mode);
    EXPECT_EQ(request.proxy, c.list);
    EXPECT_EQ(request.proxyBypass, "");  // an empty list: every host through the proxy
  }
}

TEST(FetchCalls, MethodOutsideZeroToTwoSendsGet) {
  const std::pair<int32_t, const char*> cases[] = {{-1, "GET"}, {0, "GET"}, {1, "POST"},
                                                   {2, "HEAD"}, {3, "GET"}, {1000, "GET"}};
  for (const auto& [method, verb] : cases) {
    SCOPED_TRACE(method);
    FakeHttp http;
    ByteString postBytes;
    FetchPage(http, "http://h/", {.method = method, .postText = "abc", .postBytes = &postBytes});
    const HttpRequest request = OnlyRequest(http);
    EXPECT_EQ(request.method, verb);
    const bool get = std::string(verb) == "GET";
    EXPECT_EQ(request.body, get ? "" : "abc");
    EXPECT_EQ(postBytes, get ? ByteString() : ByteString(std::string("abc")));
  }
}

struct HeaderCase {
  const char* name;
  Text extraHeaders;
  std::optional<Text> sendCookies;
  const char* sent;
  const char* url = "http://h/P?x=1";  // also the Referer value
};

TEST(FetchCalls, HeaderTextIsComposedInOrderWithoutTrailingCrLf) {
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
      // No line break of the address ends the Referer line, a CR after a lead byte included
      // (which a character-stepping search would step over).
      {"line breaks in the address", "", std::nullopt,
       "Accept: */*\r\nReferer: x\xB0X-A: 1X-B: 2http://h/P?x=1\r\nAccept-Language: zh-cn"
       "\r\nContent-Type: application/x-www-form-urlencoded",
       "x\xB0\r\nX-A: 1\nX-B: 2\rhttp://h/P?x=1"},
      {"empty cookies", "", Text(""),
       "Accept: */*\r\nReferer: http://h/P?x=1\r\nAccept-Language: zh-cn"
       "\r\nContent-Type: application/x-www-form-urlencoded"},
  };
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeHttp http;
    Text headers = c.extraHeaders;
    FetchPage(http, c.url, {.sendCookies = c.sendCookies, .extraHeaders = &headers});
    EXPECT_EQ(OnlyRequest(http).headers, c.sent);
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
    FakeHttp http;
    Text headers = extra;
    FetchPage(http, "http://h/", {.extraHeaders = &headers});
    EXPECT_EQ(OnlyRequest(http).userAgent, agent);
    if (!extra.IsEmpty()) {
      EXPECT_EQ(TextLeft(headers, extra.Length()), extra);  // the line itself is still sent
    }
  }
}

TEST(FetchCalls, PostAndHeadBodyComesFromPostBytesElsePostText) {
  for (int32_t method : {1, 2}) {
    SCOPED_TRACE(method);
    {
      FakeHttp http;
      ByteString bytes;
      FetchPage(http, "http://h/", {.method = method, .postText = "a=b", .postBytes = &bytes});
      EXPECT_EQ(OnlyRequest(http).body, "a=b");
      EXPECT_EQ(bytes, ByteString(std::string("a=b")));
    }
    {
      FakeHttp http;
      ByteString bytes(std::string("x\0y", 3));
      FetchPage(http, "http://h/", {.method = method, .postText = "a=b", .postBytes = &bytes});
      EXPECT_EQ(OnlyRequest(http).body, std::string("x\0y", 3));
    }
    {
      FakeHttp http;  // postBytes omitted: the text is still sent
      FetchPage(http, "http://h/", {.method = method, .postText = "t"});
      EXPECT_EQ(OnlyRequest(http).body, "t");
    }
    {
      FakeHttp http;
      FetchPage(http, "http://h/", {.method = method});
      EXPECT_EQ(OnlyRequest(http).body, "");
    }
  }
}

TEST(FetchCalls, GetLeavesPostBytesAlone) {
  FakeHttp http;
  ByteString bytes;
  FetchPage(http, "http://h/", {.postText = "abc", .postBytes = &bytes});
  EXPECT_TRUE(bytes.IsEmpty());
  EXPECT_EQ(OnlyRequest(http).body, "");
}

TEST(FetchCalls, UrlWithoutAHostOrAPortMakesNoExchangeAndWritesNothing) {
  for (const char* url : {"", "http:///page", "https://:8443/x", "http://:80", "http://h:65536/",
                          "http://h:4294967376/", "http://h:-1/"}) {
    SCOPED_TRACE(url);
    FakeHttp http;
    Text received = "old cookies", extra = "X-Mine: 1", response = "old headers";
    ByteString bytes(std::string("old body"));
    const ByteString body = FetchPage(http, url,
                                      {.method = 1,
                                       .postText = "new",
                                       .receivedCookies = &received,
                                       .extraHeaders = &extra,
                                       .responseHeaders = &response,
                                       .postBytes = &bytes});
    EXPECT_TRUE(body.IsEmpty());
    EXPECT_TRUE(http.requests.empty());
    EXPECT_EQ(received, Text("old cookies"));
    EXPECT_EQ(extra, Text("X-Mine: 1"));
    EXPECT_EQ(response, Text("old headers"));
    EXPECT_EQ(bytes, ByteString(std::string("old body")));
  }
}

TEST(FetchCalls, FailedExchangeStillComposesThenClearsTheResults) {
  FakeHttp http;
  // No answer: refused, timed out, too large.
  http.responses = {FakeHttp::NoAnswer("Connection refused"), FakeHttp::Answer("ok")};
  Text received = "old", extra, response = "old";
  ByteString bytes;
  Status outcome;
  const ByteString body = FetchPage(http, "http://h/",
                                    {.method = 1,
                                     .postText = "p=1",
                                     .receivedCookies = &received,
                                     .extraHeaders = &extra,
                                     .responseHeaders = &response,
                                     .postBytes = &bytes,
                                     .outcome = &outcome});
  EXPECT_EQ(outcome.code(), Status::Code::kNoResponse);
  EXPECT_EQ(outcome.detail(), "Connection refused");
  FetchPage(http, "http://h/", {.outcome = &outcome});
  EXPECT_TRUE(outcome.ok()) << "an answer has no failure";
  EXPECT_EQ(outcome.detail(), "");
  FetchPage(http, "http:///", {.outcome = &outcome});
  EXPECT_EQ(outcome.code(), Status::Code::kBadAddress);
  EXPECT_EQ(outcome.detail(), "no host or port in the address");
  EXPECT_TRUE(body.IsEmpty());
  EXPECT_TRUE(received.IsEmpty());
  EXPECT_TRUE(response.IsEmpty());
  EXPECT_EQ(TextLeft(extra, 11), Text("Accept: */*"));
  EXPECT_EQ(bytes, ByteString(std::string("p=1")));
}

TEST(FetchCalls, BodyComesBackWholeWithItsZeroBytes) {
  const std::string body = std::string(3000, 'x') + std::string("\0\0z", 3);
  FakeHttp http;
  http.responses = {FakeHttp::Answer(body), FakeHttp::Answer(body, 404)};
  EXPECT_EQ(FetchPage(http, "http://h/"), ByteString(body));
  EXPECT_EQ(FetchPageText(http, "http://h/"), Text(std::string(3000, 'x')));
}

struct CookieCase {
  const char* name;
  Result<HttpResponse> response;
  const char* cookies;
  const char* headers;
};

TEST(FetchCalls, SetCookieLinesAreNormalisedAndCollected) {
  const CookieCase cases[] = {
      {"attributes and lower case",
       FakeHttp::Answer(
           "body", 200,
           "HTTP/1.1 200 OK\r\nSet-Cookie: a=1; Path=/; HttpOnly\r\nset-cookie: b=2\r\n\r\n"),
       "a=1; b=2",
       "HTTP/1.1 200 OK\r\nSet-Cookie: a=1; Path=/; HttpOnly\r\nSet-Cookie: b=2\r\n\r\n"},
      {"mixed case with attribute",
       FakeHttp::Answer("body", 200, "HTTP/1.1 200 OK\r\nSET-COOKIE:  s=x ; Secure\r\n\r\n"), "s=x",
       "HTTP/1.1 200 OK\r\nSet-Cookie:  s=x ; Secure\r\n\r\n"},
      {"no cookies",
       FakeHttp::Answer("body", 200, "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n"), "",
       "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n"},
      {"no answer", FakeHttp::NoAnswer("timed out"), "", ""},
      {"does not fit 5000 bytes",
       FakeHttp::Answer(
           "body", 200,
           "HTTP/1.1 200 OK\r\nSet-Cookie: a=1\r\nX: " + std::string(4970, 'y') + "\r\n\r\n"),
       "", ""},
  };
  for (const CookieCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeHttp http;
    http.responses = {c.response};
    Text cookies = "stale", headers = "stale";
    const ByteString body =
        FetchPage(http, "http://h/", {.receivedCookies = &cookies, .responseHeaders = &headers});
    EXPECT_EQ(body, ByteString(c.response.ok() ? c.response->body : std::string()));
    EXPECT_EQ(cookies, Text(c.cookies));
    EXPECT_EQ(headers, Text(c.headers));
  }
}

TEST(FetchCalls, HeaderBlockOf4999BytesFitsAnd5000DoesNot) {
  for (const size_t size : {4999u, 5000u}) {
    SCOPED_TRACE(size);
    std::string block = "HTTP/1.1 200 OK\r\nSet-Cookie: k=v\r\nX: ";
    block += std::string(size - block.size() - 4, 'y') + "\r\n\r\n";
    ASSERT_EQ(block.size(), size);
    FakeHttp http;
    http.responses = {FakeHttp::Answer("", 200, block)};
    Text cookies;
    FetchPage(http, "http://h/", {.receivedCookies = &cookies});
    EXPECT_EQ(cookies, Text(size == 4999 ? "k=v" : ""));
  }
}

}  // namespace
}  // namespace tellavox
