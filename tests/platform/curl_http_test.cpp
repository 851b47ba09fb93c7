// The libcurl exchange on its own, against servers on 127.0.0.1: the header block it hands
// back, addresses it refuses, TLS and certificate checks, redirect rules, proxy modes, the
// header lines as they go out, the body limit, and the cookie store under several threads.
#include "platform/linux/curl_http.h"

#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/wire_test.h"

namespace tellavox {
namespace {

using namespace std::chrono_literals;
using testing::LoopbackServer;
using testing::RawServer;

using testing::kLoopbackLimits;

HttpRequest Get(std::string url) {
  HttpRequest request;
  request.url = std::move(url);
  request.userAgent = "test-agent";
  return request;
}

TEST(CurlHttp, HeaderBlockIsTheFinalResponsesWithCrLfLineEnds) {
  // An interim answer first, and bare LF line ends, which come back as CR LF.
  RawServer raw({.response = "HTTP/1.1 100 Continue\n\nHTTP/1.1 200 OK\nX-One: 1\n"
                             "Content-Length: 2\n\nhi"});
  CurlHttp http{kLoopbackLimits};
  const Result<HttpResponse> response = http.Exchange(Get(raw.BaseUrl() + "/"));
  ASSERT_TRUE(response.ok());
  EXPECT_EQ(response->status, 200);
  EXPECT_EQ(response->headers, "HTTP/1.1 200 OK\r\nX-One: 1\r\nContent-Length: 2\r\n\r\n");
  EXPECT_EQ(response->body, "hi");
}

TEST(CurlHttp, AddressesItCannotUseAreFailures) {
  LoopbackServer server;
  const std::string port = std::to_string(server.Port());
  CurlHttp http{kLoopbackLimits};
  for (const std::string& url : {std::string(), std::string("http://"), "ftp://127.0.0.1:" + port,
                                 std::string("file:///etc/hostname"), "dict://127.0.0.1:" + port}) {
    SCOPED_TRACE(url);
    const Result<HttpResponse> response = http.Exchange(Get(url));
    EXPECT_FALSE(response.ok());
    EXPECT_EQ(response.status().code(), Status::Code::kNoResponse);
    EXPECT_FALSE(response.status().detail().empty());  // curl's own words for it
  }
  EXPECT_TRUE(server.Requests().empty());
}

TEST(CurlHttp, AFailureSaysWhyAndAnAnswerSaysNothing) {
  CurlHttp http{kLoopbackLimits};
  // Nothing listens on port 1 of the loopback address: the connection is refused.
  const Result<HttpResponse> refused = http.Exchange(Get("http://127.0.0.1:1/"));
  EXPECT_FALSE(refused.ok());
  const std::string& why = refused.status().detail();
  EXPECT_NE(why.find("onnect"), std::string::npos) << why;
  EXPECT_EQ(why.find('\n'), std::string::npos) << why;
  RawServer raw({.response = "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\n\r\n"});
  const Result<HttpResponse> unavailable = http.Exchange(Get(raw.BaseUrl() + "/"));
  ASSERT_TRUE(unavailable.ok());
  EXPECT_EQ(unavailable->status, 503);
  EXPECT_EQ(unavailable.status().detail(), "");
}

TEST(CurlHttp, HasNetworkAgreesWithTheInterfaceList) {
  ifaddrs* list = nullptr;
  ASSERT_EQ(getifaddrs(&list), 0);
  bool expected = false;
  for (const ifaddrs* i = list; i; i = i->ifa_next) {
    if (i->ifa_addr && (i->ifa_flags & IFF_UP) && !(i->ifa_flags & IFF_LOOPBACK) &&
        (i->ifa_addr->sa_family == AF_INET || i->ifa_addr->sa_family == AF_INET6)) {
      expected = true;
    }
  }
  freeifaddrs(list);
  CurlHttp http{kLoopbackLimits};
  EXPECT_EQ(http.HasNetwork(), expected);
}

TEST(CurlHttp, HttpsSpeaksTlsToTheServer) {
  RawServer raw({.response = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nno"});
  CurlHttp http{kLoopbackLimits};
  const Result<HttpResponse> response =
      http.Exchange(Get("https://127.0.0.1:" + std::to_string(raw.Port()) + "/"));
  EXPECT_FALSE(response.ok());  // a plain-text answer is no TLS handshake
  ASSERT_TRUE(raw.WaitForConnections(1));
  const auto received = raw.Received();
  ASSERT_FALSE(received.empty());
  ASSERT_FALSE(received[0].empty());
  EXPECT_EQ(received[0][0], '\x16');  // a TLS handshake record, not "GET"
}

// A TLS server on 127.0.0.1 with a fresh self-signed certificate for that address.
struct TlsServer {
  std::string dir;
  std::unique_ptr<httplib::SSLServer> server;
  int port = 0;
  std::thread thread;

  bool Start(const std::string& downTo) {
    char pattern[] = "/tmp/tellavox-tls-XXXXXX";
    if (!mkdtemp(pattern)) return false;
    dir = pattern;
    const std::string command =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1"
        " -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout " +
        dir + "/key.pem -out " + dir + "/cert.pem >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return false;
    server = std::make_unique<httplib::SSLServer>(CertFile().c_str(), (dir + "/key.pem").c_str());
    if (!server->is_valid()) return false;
    server->Get("/", [](const httplib::Request&, httplib::Response& r) {
      r.set_content("secure", "text/plain");
    });
    server->Get("/down", [downTo](const httplib::Request&, httplib::Response& r) {
      r.status = 302;
      r.set_header("Location", downTo);
      r.set_content("moved", "text/plain");
    });
    server->set_keep_alive_timeout(1);
    port = server->bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server->listen_after_bind(); });
    for (int i = 0; i < 5000 && !server->is_running(); ++i) std::this_thread::sleep_for(1ms);
    return port > 0;
  }
  std::string CertFile() const { return dir + "/cert.pem"; }
  std::string Url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port) + path;
  }
  ~TlsServer() {
    if (thread.joinable()) {
      server->stop();
      thread.join();
    }
    if (!dir.empty()) std::system(("rm -rf " + dir).c_str());
  }
};

TEST(CurlHttp, CertificatesAreVerifiedAndHttpsNeverRedirectsDownToHttp) {
  RawServer plain({.response = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nplain"});
  TlsServer tls;
  if (!tls.Start(plain.BaseUrl() + "/")) GTEST_SKIP() << "no openssl to make a certificate";

  CurlHttp untrusting{kLoopbackLimits};
  EXPECT_FALSE(untrusting.Exchange(Get(tls.Url("/"))).ok());  // self-signed: refused
  CurlHttp trusting{kLoopbackLimits, tls.CertFile()};
  const Result<HttpResponse> secure = trusting.Exchange(Get(tls.Url("/")));
  ASSERT_TRUE(secure.ok());
  EXPECT_EQ(secure->body, "secure");  // the same server once its certificate is trusted

  HttpRequest down = Get(tls.Url("/down"));
  down.allowRedirectToHttps = true;  // says nothing about going down
  const Result<HttpResponse> refused = trusting.Exchange(down);
  EXPECT_FALSE(plain.WaitForConnections(1, 300ms));
  EXPECT_TRUE(!refused.ok() || refused->body != "plain");
}

TEST(CurlHttp, HttpRedirectsToHttpsOnlyWhenAllowed) {
  RawServer tls({.silent = true, .lifetime = 8s});  // where an https redirect would land
  LoopbackServer server;
  server.Serve("/up", 302, "moved",
               {{"Location", "https://127.0.0.1:" + std::to_string(tls.Port()) + "/"}});
  CurlHttp http{kLoopbackLimits};
  const Result<HttpResponse> refused = http.Exchange(Get(server.Url("/up")));
  ASSERT_TRUE(refused.ok());  // the redirect itself is the response
  EXPECT_EQ(refused->status, 302);
  EXPECT_TRUE(refused->headers.starts_with("HTTP/1.1 302")) << refused->headers;
  EXPECT_FALSE(tls.WaitForConnections(1, 300ms));

  HttpRequest allowed = Get(server.Url("/up"));
  allowed.allowRedirectToHttps = true;
  http.Exchange(allowed);
  EXPECT_TRUE(tls.WaitForConnections(1));  // the client went on to the https address
}

TEST(CurlHttp, ProxyModesPickTheProxy) {
  LoopbackServer origin;
  origin.Serve("/p", 200, "direct");
  RawServer proxy({.response = "HTTP/1.1 200 OK\r\nContent-Length: 7\r\n\r\nproxied"});
  const std::string proxyAddress = "127.0.0.1:" + std::to_string(proxy.Port());
  const std::string envProxy = "http://" + proxyAddress;
  setenv("http_proxy", envProxy.c_str(), 1);
  unsetenv("no_proxy");
  unsetenv("NO_PROXY");
  CurlHttp http{kLoopbackLimits};
  struct Case {
    const char* name;
    ProxyMode mode;
    std::string list;
    const char* bypass;
    const char* body;
  } cases[] = {
      {"direct ignores the environment", ProxyMode::kDirect, "", "", "direct"},
      {"environment", ProxyMode::kEnvironment, "", "", "proxied"},
      {"for plain http", ProxyMode::kExplicit, "http=" + proxyAddress, "", "proxied"},
      {"for https only", ProxyMode::kExplicit, "https=" + proxyAddress, "", "direct"},
      {"one per scheme", ProxyMode::kExplicit, "https=127.0.0.1:1;http=" + proxyAddress, "",
       "proxied"},
      {"for all", ProxyMode::kExplicit, proxyAddress, "", "proxied"},
      {"bypassed host", ProxyMode::kExplicit, proxyAddress, "localhost;127.0.0.1", "direct"},
      {"bypassed as local", ProxyMode::kExplicit, proxyAddress, "<local>", "direct"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HttpRequest request = Get(origin.Url("/p"));
    request.proxyMode = c.mode;
    request.proxy = c.list;
    request.proxyBypass = c.bypass;
    const Result<HttpResponse> response = http.Exchange(request);
    EXPECT_EQ(response.ok() ? response->body : "no answer: " + response.status().detail(), c.body);
  }
  unsetenv("http_proxy");
}

TEST(CurlHttp, HeaderLinesGoOutAsWritten) {
  RawServer raw({.response = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"});
  CurlHttp http{kLoopbackLimits};
  HttpRequest request = Get(raw.BaseUrl() + "/form");
  request.method = "POST";
  request.headers = "X-Empty:\r\nX-Spaces: \t \r\nX-Full: 1\r\n\r\nX-After-Blank: 2\r\nX-Last:";
  request.body = std::string(3000, 'b');  // large enough for curl to want 100-continue
  EXPECT_TRUE(http.Exchange(request).ok());
  const auto received = raw.Received();
  ASSERT_EQ(received.size(), 1u);
  const std::string& wire = received[0];
  EXPECT_TRUE(wire.starts_with("POST /form HTTP/1.1\r\n")) << wire;
  EXPECT_NE(wire.find("\r\nUser-Agent: test-agent\r\n"), std::string::npos) << wire;
  EXPECT_NE(wire.find("\r\nX-Empty:\r\n"), std::string::npos) << wire;
  EXPECT_NE(wire.find("\r\nX-Full: 1\r\n"), std::string::npos) << wire;
  EXPECT_NE(wire.find("\r\nX-After-Blank: 2\r\n"), std::string::npos) << wire;
  // Lines without a value, in the middle and at the very end.
  EXPECT_NE(wire.find("\r\nX-Spaces:\r\n"), std::string::npos) << wire;
  EXPECT_NE(wire.find("\r\nX-Last:\r\n"), std::string::npos) << wire;
  EXPECT_EQ(wire.find("Expect"), std::string::npos) << wire;
  EXPECT_TRUE(wire.ends_with("\r\n\r\n" + std::string(3000, 'b')));
}

TEST(CurlHttp, BodyPastTheLimitIsAFailure) {
  const std::string fits(1000, 'f'), over(1001, 'o');
  auto chunked = [](const std::string& body) {
    char size[16];
    std::snprintf(size, sizeof size, "%zx", body.size());
    return "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + std::string(size) + "\r\n" +
           body + "\r\n0\r\n\r\n";
  };
  auto announced = [](const std::string& body) {
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  };
  struct Case {
    const char* name;
    std::string response;
    std::string repeat;
    const char* method;
    bool responded;
  } cases[] = {
      {"announced, at the limit", announced(fits), "", "GET", true},
      {"announced, past it", announced(over), "", "GET", false},
      {"chunked, at the limit", chunked(fits), "", "GET", true},
      {"chunked, past it", chunked(over), "", "GET", false},
      {"without end", "HTTP/1.1 200 OK\r\n\r\n", std::string(700, 'e'), "GET", false},
      {"announced far past it, nothing sent",
       "HTTP/1.1 200 OK\r\nContent-Length: 1073741824\r\n\r\n", "", "GET", false},
      {"a HEAD answer announcing more", "HTTP/1.1 200 OK\r\nContent-Length: 1073741824\r\n\r\n", "",
       "HEAD", true},
  };
  CurlLimits limits = kLoopbackLimits;
  limits.maxBody = 1000;
  CurlHttp http{limits};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RawServer raw({.response = c.response, .repeat = c.repeat});
    HttpRequest request = Get(raw.BaseUrl() + "/");
    request.method = c.method;
    const auto start = std::chrono::steady_clock::now();
    const Result<HttpResponse> response = http.Exchange(request);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);  // well inside the 6 s bound
    ASSERT_EQ(response.ok(), c.responded);
    if (c.responded) {
      EXPECT_EQ(response->body, std::string(c.method) == "HEAD" ? "" : fits);
      EXPECT_EQ(response.status().detail(), "");
    } else {
      EXPECT_EQ(response.status().code(), Status::Code::kNoResponse);
      EXPECT_NE(response.status().detail().find("larger than the limit"), std::string::npos)
          << response.status().detail();
    }
  }
}

// A request that keeps only the start of the body stops reading there, whatever the answer
// announces, and the start is the answer.
TEST(CurlHttp, ABodyPastWhatTheRequestKeepsIsCutThere) {
  const std::string opening = "ID3" + std::string(997, 's');  // 1000 bytes
  struct Case {
    const char* name;
    std::string response;
    std::string repeat;
    size_t keep;
    std::string body;
    bool cut;
  } cases[] = {
      {"without end", "HTTP/1.1 200 OK\r\n\r\n" + opening, std::string(64 << 10, 'e'), 1000,
       opening, true},
      {"announced far past it", "HTTP/1.1 200 OK\r\nContent-Length: 104857600\r\n\r\n" + opening,
       std::string(64 << 10, 'e'), 1000, opening, true},
      {"cut inside a block", "HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n" + opening + opening,
       "", 1500, opening + opening.substr(0, 500), true},
      {"exactly what is kept", "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + opening, "",
       1000, opening, false},
      {"an error status", "HTTP/1.1 404 Not Found\r\n\r\n" + opening, std::string(700, 'e'), 1000,
       opening, true},
  };
  CurlHttp http{kLoopbackLimits};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RawServer raw({.response = c.response, .repeat = c.repeat});
    HttpRequest request = Get(raw.BaseUrl() + "/");
    request.keepBodyBytes = c.keep;
    const auto start = std::chrono::steady_clock::now();
    const Result<HttpResponse> response = http.Exchange(request);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    ASSERT_TRUE(response.ok()) << response.status().detail();
    EXPECT_EQ(response->status, std::string_view(c.name) == "an error status" ? 404 : 200);
    EXPECT_EQ(response->body, c.body);
    EXPECT_EQ(response->cut, c.cut);
    EXPECT_EQ(response.status().detail(), "");
  }
  // More than the client's own bound is the client's bound: past it, no answer.
  CurlLimits limits = kLoopbackLimits;
  limits.maxBody = 1000;
  CurlHttp bounded{limits};
  RawServer raw({.response = "HTTP/1.1 200 OK\r\n\r\n", .repeat = std::string(700, 'e')});
  HttpRequest request = Get(raw.BaseUrl() + "/");
  request.keepBodyBytes = 5000;
  const Result<HttpResponse> response = bounded.Exchange(request);
  EXPECT_FALSE(response.ok());
  EXPECT_NE(response.status().detail().find("larger than the limit"), std::string::npos)
      << response.status().detail();
}

TEST(CurlHttp, HeaderLinesPastTheLimitAreAFailure) {
  const std::string filler = "X-Filler: " + std::string(90, 'f') + "\r\n";  // 100 bytes
  std::string block = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n";
  while (block.size() + filler.size() + 2 <= 64 * 1024) block += filler;
  block += "\r\n";
  struct Case {
    const char* name;
    std::string response;
    std::string repeat;
    bool responded;
  } cases[] = {
      {"a block just within", block + "ok", "", true},
      {"header lines without end", "HTTP/1.1 200 OK\r\n", filler, false},
      {"a block just past it", "HTTP/1.1 200 OK\r\n" + filler + block.substr(17) + "ok", "", false},
      {"trailers without end after a chunked body",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n",
       "X-Trailer: " + std::string(50, 't') + "\r\n", false},
      {"interim answers without end", "", "HTTP/1.1 100 Continue\r\n\r\n", false},
  };
  CurlHttp http{kLoopbackLimits};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RawServer raw({.response = c.response, .repeat = c.repeat});
    const auto start = std::chrono::steady_clock::now();
    const Result<HttpResponse> response = http.Exchange(Get(raw.BaseUrl() + "/"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);  // well inside the 6 s bound
    ASSERT_EQ(response.ok(), c.responded);
    if (c.responded) {
      EXPECT_EQ(response->headers, block);
      EXPECT_EQ(response->body, "ok");
    } else {
      EXPECT_EQ(response.status().code(), Status::Code::kNoResponse);
      EXPECT_EQ(response.status().detail(), "header block larger than the limit");
    }
  }
}

TEST(CurlHttp, OneCookieStoreForExchangesOnSeveralThreads) {
  LoopbackServer server;
  constexpr int kThreads = 4;
  for (int i = 0; i < kThreads; ++i) {
    const std::string name = "t" + std::to_string(i);
    server.Serve("/set" + std::to_string(i), 200, "set", {{"Set-Cookie", name + "=1; Path=/"}});
  }
  server.Serve("/echo", 200, "echo");
  CurlHttp http{kLoopbackLimits};
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      for (int round = 0; round < 5; ++round) {
        http.Exchange(Get(server.Url("/set" + std::to_string(i))));
        http.Exchange(Get(server.Url("/echo")));
      }
    });
  }
  for (std::thread& t : threads) t.join();
  http.Exchange(Get(server.Url("/echo")));
  const std::string cookies = server.Requests().back().Header("Cookie");
  for (int i = 0; i < kThreads; ++i) {
    EXPECT_NE(cookies.find("t" + std::to_string(i) + "=1"), std::string::npos) << cookies;
  }

  HttpRequest without = Get(server.Url("/echo"));
  without.useCookieStore = false;
  http.Exchange(without);
  EXPECT_EQ(server.Requests().back().HeaderCount("Cookie"), 0u);
}

}  // namespace
}  // namespace tellavox
