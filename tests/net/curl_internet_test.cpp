// The libcurl client on its own, against servers on 127.0.0.1: the header query's buffer
// rule, handle misuse, the open-URL and connected-state calls, and how flags and access
// types turn into what goes over the wire (https, redirect protocols, proxies).
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "platform/linux/curl_internet.h"
#include "tests/support/loopback_server.h"

namespace tellavox {
namespace {

using namespace std::chrono_literals;
using testing::LoopbackServer;
using testing::RawServer;

// Short limits make a refused connect or a stalled read end within seconds instead of holding up
// the run; total caps any single request at six seconds.
constexpr CurlLimits kTestLimits{
    .connect = 2000ms, .stallTime = 2s, .stallBytesPerSecond = 100, .total = 6000ms};
// The flag set for plain http to loopback. The redirect test shows that
// kInternetFlagIgnoreRedirectToHttps is what lets a redirect carry on to an https address.
constexpr uint32_t kPlain = kInternetFlagReload | kInternetFlagIgnoreRedirectToHttps;

// One request through the client, handles closed on the way out.
struct Exchange {
  // Held by reference, so the CurlInternet must outlive the Exchange.
  CurlInternet& net;
  // Zero is the value the tests treat as a refused handle.
  InternetHandle session = 0, connection = 0, request = 0;

  // Opens the session, the connection and the request in that order, each from the one before.
  // Nothing is checked here, so a failure leaves a zero handle that the later calls refuse.
  Exchange(CurlInternet& n, int port, const char* path, uint32_t flags,
           uint32_t access = kInternetOpenTypeDirect, const char* proxy = nullptr,
           const char* bypass = nullptr, const char* verb = "GET")
      : net(n) {
    session = net.Open("test-agent", access, proxy, bypass, 0);
    connection = net.Connect(session, "127.0.0.1", static_cast<uint16_t>(port), nullptr, nullptr,
                             kInternetServiceHttp, 0, 0);
    request = net.OpenRequest(connection, verb, path, "HTTP/1.1", nullptr, nullptr, flags, 0);
  }
  // Closes child before parent. The handle-misuse test shows children keep working even if their
  // session closes first.
  ~Exchange() {
    net.CloseHandle(request);
    net.CloseHandle(connection);
    net.CloseHandle(session);
  }
  bool Send() { return net.SendRequest(request, "", 0, nullptr, 0); }
  // Reads in 700-byte chunks until ReadFile fails or returns zero bytes. The 100,000-read cap
  // bounds an endless body at 70,000,000 bytes.
  std::string Body() {
    std::string body;
    char buffer[700];
    uint32_t count = 0;
    for (int i = 0; i < 100000 && net.ReadFile(request, buffer, sizeof buffer, &count) && count;
         ++i) {
      body.append(buffer, count);
    }
    return body;
  }
};

TEST(CurlInternet, HeaderQueryFailsWhenBlockAndNulDoNotFit) {
  // Bare LF line ends come back as CR LF.
  RawServer raw({.response = "HTTP/1.1 200 OK\nX-One: 1\nContent-Length: 2\n\nhi"});
  CurlInternet net{kTestLimits};
  Exchange x(net, raw.Port(), "/", kPlain);
  ASSERT_TRUE(x.Send());
  const std::string block = "HTTP/1.1 200 OK\r\nX-One: 1\r\nContent-Length: 2\r\n\r\n";
  EXPECT_EQ(net.QueryRawHeaders(x.request, kHttpQueryRawHeadersCrlf, 5000), block);
  // The buffer must hold the block plus a terminating NUL: exact + 1 returns the block, while
  // exact returns nullopt.
  const auto exact = static_cast<uint32_t>(block.size());
  EXPECT_EQ(net.QueryRawHeaders(x.request, kHttpQueryRawHeadersCrlf, exact + 1), block);
  EXPECT_EQ(net.QueryRawHeaders(x.request, kHttpQueryRawHeadersCrlf, exact), std::nullopt);
  EXPECT_EQ(x.Body(), "hi");
}

TEST(CurlInternet, HandlesOfTheWrongKindOrClosedAreRefused) {
  CurlInternet net{kTestLimits};
  const InternetHandle session = net.Open("a", kInternetOpenTypeDirect, nullptr, nullptr, 0);
  ASSERT_NE(session, 0u);
  // 12345 was never issued, so it is refused. So are a null host, an empty host, and OpenRequest
  // called on a session instead of a connection.
  EXPECT_EQ(net.Connect(12345, "127.0.0.1", 80, nullptr, nullptr, kInternetServiceHttp, 0, 0), 0u);
  EXPECT_EQ(net.Connect(session, nullptr, 80, nullptr, nullptr, kInternetServiceHttp, 0, 0), 0u);
  EXPECT_EQ(net.Connect(session, "", 80, nullptr, nullptr, kInternetServiceHttp, 0, 0), 0u);
  EXPECT_EQ(net.OpenRequest(session, "GET", "/", "HTTP/1.1", nullptr, nullptr, 0, 0), 0u);
  const InternetHandle connection =
      net.Connect(session, "127.0.0.1", 80, nullptr, nullptr, kInternetServiceHttp, 0, 0);
  const InternetHandle request =
      net.OpenRequest(connection, "GET", "/", "HTTP/1.1", nullptr, nullptr, 0, 0);
  ASSERT_NE(request, 0u);
  char buffer[8];
  uint32_t count = 99;
  // Reading before SendRequest fails and also resets count, here from 99 to 0.
  EXPECT_FALSE(net.ReadFile(request, buffer, sizeof buffer, &count));  // not sent yet
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(net.QueryRawHeaders(request, kHttpQueryRawHeadersCrlf, 5000), std::nullopt);
  EXPECT_TRUE(net.CloseHandle(request));
  // A second close of the same handle fails, and so does a send on it.
  EXPECT_FALSE(net.CloseHandle(request));
  EXPECT_FALSE(net.SendRequest(request, "", 0, nullptr, 0));
  // Children keep working after their session is gone; the destructor frees the rest.
  EXPECT_TRUE(net.CloseHandle(session));
  // A null HTTP version is accepted on the surviving connection.
  EXPECT_NE(net.OpenRequest(connection, "GET", "/", nullptr, nullptr, nullptr, 0, 0), 0u);
}

TEST(CurlInternet, OpenUrlGivesAReadableRequestOnlyWhenAResponseCame) {
  LoopbackServer server;
  server.Serve("/", 200, "home");
  CurlInternet net{kTestLimits};
  const InternetHandle session = net.Open("test", kInternetOpenTypePreconfig, nullptr, nullptr, 0);
  const InternetHandle page =
      net.OpenUrl(session, server.Url("/").c_str(), nullptr, 0, kInternetFlagReload, 0);
  ASSERT_NE(page, 0u);
  char buffer[16];
  uint32_t count = 0;
  ASSERT_TRUE(net.ReadFile(page, buffer, sizeof buffer, &count));
  EXPECT_EQ(std::string(buffer, count), "home");
  // The agent string given to Open is sent as User-Agent.
  EXPECT_EQ(server.Requests().at(0).Header("User-Agent"), "test");
  EXPECT_TRUE(net.CloseHandle(page));

  // A closed port refuses the connection, so OpenUrl returns 0 instead of an unreadable handle.
  const std::string refused = "http://127.0.0.1:" + std::to_string(testing::ClosedPort()) + "/";
  EXPECT_EQ(net.OpenUrl(session, refused.c_str(), nullptr, 0, kInternetFlagReload, 0), 0u);
  EXPECT_TRUE(net.CloseHandle(session));
}

TEST(CurlInternet, ConnectedStateAgreesWithTheInterfaceList) {
  ifaddrs* list = nullptr;
  ASSERT_EQ(getifaddrs(&list), 0);
  bool expected = false;
  for (const ifaddrs* i = list; i; i = i->ifa_next) {
    // The expected state: some interface is up, is not loopback, and has an IPv4 or IPv6 address.
    // It is queried twice to show the answer is stable.
    if (i->ifa_addr && (i->ifa_flags & IFF_UP) && !(i->ifa_flags & IFF_LOOPBACK) &&
        (i->ifa_addr->sa_family == AF_INET || i->ifa_addr->sa_family == AF_INET6)) {
      expected = true;
    }
  }
  freeifaddrs(list);
  CurlInternet net{kTestLimits};
  EXPECT_EQ(net.GetConnectedState(), expected);
  EXPECT_EQ(net.GetConnectedState(), expected);
}

TEST(CurlInternet, SecureFlagSpeaksTlsToTheServer) {
  RawServer raw({.response = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nno"});
  CurlInternet net{kTestLimits};
  Exchange x(net, raw.Port(), "/", kInternetFlagReload | kInternetFlagSecure);
  EXPECT_FALSE(x.Send());  // a plain-text answer is no TLS handshake
  EXPECT_EQ(x.Body(), "");
  ASSERT_TRUE(raw.WaitForConnections(1));
  const auto received = raw.Received();
  ASSERT_FALSE(received.empty());
  ASSERT_FALSE(received[0].empty());
  EXPECT_EQ(received[0][0], '\x16');  // a TLS handshake record, not "GET"
}

// A TLS server on 127.0.0.1 with a fresh self-signed certificate for that address.
struct TlsServer {
  // Temporary directory holding key.pem and cert.pem; the destructor removes it.
  std::string dir;
  std::unique_ptr<httplib::SSLServer> server;
  int port = 0;
  std::thread thread;

  // Returns false if the directory, the openssl call or the server fails, and the caller then
  // skips the test.
  bool Start() {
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
    server->set_keep_alive_timeout(1);
    // Binding to any port lets the system pick a free one, so parallel runs do not collide.
    port = server->bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server->listen_after_bind(); });
    // Waits up to about five seconds for the listener to come up before the port is used.
    for (int i = 0; i < 5000 && !server->is_running(); ++i) std::this_thread::sleep_for(1ms);
    return port > 0;
  }
  std::string CertFile() const { return dir + "/cert.pem"; }
  // Stops the server only if its thread was started, because a failed Start leaves no thread to
  // join.
  ~TlsServer() {
    if (thread.joinable()) {
      server->stop();
      thread.join();
    }
    if (!dir.empty()) std::system(("rm -rf " + dir).c_str());
  }
};

// The same client class is tried with and without the certificate file as its second constructor
// argument; only the trusting one reads the body.
TEST(CurlInternet, CertificatesAreVerified) {
  TlsServer tls;
  if (!tls.Start()) GTEST_SKIP() << "no openssl to make a certificate";
  const std::string url = "https://127.0.0.1:" + std::to_string(tls.port) + "/";
  auto get = [&](CurlInternet& net) {
    const InternetHandle page =
        net.OpenUrl(net.Open("t", kInternetOpenTypeDirect, nullptr, nullptr, 0), url.c_str(),
                    nullptr, 0, kInternetFlagReload | kInternetFlagSecure, 0);
    std::string body;
    char buffer[64];
    uint32_t count = 0;
    // A zero page handle ends the loop at once, giving the empty body that a refused handshake
    // produces.
    while (page && net.ReadFile(page, buffer, sizeof buffer, &count) && count) {
      body.append(buffer, count);
    }
    return body;
  };
  CurlInternet untrusting{kTestLimits};
  EXPECT_EQ(get(untrusting), "");  // self-signed: refused
  CurlInternet trusting{kTestLimits, tls.CertFile()};
  EXPECT_EQ(get(trusting), "secure");  // the same server once its certificate is trusted
}

TEST(CurlInternet, RedirectToHttpsOnlyWithItsFlag) {
  // Only connections to this server are counted; the test shows whether the redirect was followed.
  RawServer tls({.silent = true, .lifetime = 8s});  // where an https redirect would land
  LoopbackServer server;
  server.Serve("/up", 302, "moved",
               {{"Location", "https://127.0.0.1:" + std::to_string(tls.Port()) + "/"}});
  CurlInternet net{kTestLimits};
  {
    Exchange refused(net, server.Port(), "/up", kInternetFlagReload);
    EXPECT_TRUE(refused.Send());  // the redirect itself is the response
    const auto block = net.QueryRawHeaders(refused.request, kHttpQueryRawHeadersCrlf, 5000);
    ASSERT_TRUE(block);
    EXPECT_TRUE(block->starts_with("HTTP/1.1 302")) << *block;
    // A 300 ms wait with no connection shows the redirect without the flag was not followed.
    EXPECT_FALSE(tls.WaitForConnections(1, 300ms));
  }
  {
    Exchange allowed(net, server.Port(), "/up", kPlain);
    // The result of the send is not checked; only whether the client reached the https address
    // matters.
    allowed.Send();
    EXPECT_TRUE(tls.WaitForConnections(1));  // the client went on to the https address
  }
}

// The proxy answers every request with "proxied", so each body shows which route was taken.
// no_proxy and NO_PROXY are unset so that no environment bypass hides the preconfigured case.
TEST(CurlInternet, AccessTypesPickTheProxy) {
  LoopbackServer origin;
  origin.Serve("/p", 200, "direct");
  RawServer proxy({.response = "HTTP/1.1 200 OK\r\nContent-Length: 7\r\n\r\nproxied"});
  const std::string proxyAddress = "127.0.0.1:" + std::to_string(proxy.Port());
  const std::string envProxy = "http://" + proxyAddress;
  setenv("http_proxy", envProxy.c_str(), 1);
  unsetenv("no_proxy");
  unsetenv("NO_PROXY");
  CurlInternet net{kTestLimits};
  struct Case {
    const char* name;
    uint32_t access;
    std::string proxy;
    const char* bypass;
    const char* body;
  } cases[] = {
      {"direct ignores the environment", kInternetOpenTypeDirect, "", nullptr, "direct"},
      {"preconfigured uses the environment", kInternetOpenTypePreconfig, "", nullptr, "proxied"},
      {"proxy for plain http", kInternetOpenTypeProxy, "http=" + proxyAddress, "", "proxied"},
      {"proxy for https only", kInternetOpenTypeProxy, "https=" + proxyAddress, "", "direct"},
      {"proxy for all", kInternetOpenTypeProxy, proxyAddress, "", "proxied"},
      {"bypassed host", kInternetOpenTypeProxy, proxyAddress, "localhost;127.0.0.1", "direct"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Exchange x(net, origin.Port(), "/p", kPlain, c.access,
               c.proxy.empty() ? nullptr : c.proxy.c_str(), c.bypass);
    x.Send();
    EXPECT_EQ(x.Body(), c.body);
  }
  // Removed so later tests in the same process do not inherit the proxy.
  unsetenv("http_proxy");
}

}  // namespace
}  // namespace tellavox
