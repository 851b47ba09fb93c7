/*
 * Tests the connectivity check against a scripted HTTP client: any HTTP answer, even a 404, counts
 * as connected. The two failures are told apart by whether a request was ever sent.
 */
#include "app/connectivity.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_http.h"

namespace tellavox {
namespace {

// The probe is a single bare GET through the environment's proxy, using the cookie store and
// following redirects but never to HTTPS.
TEST(CheckInternetConnectionTest, OneGetOfTheTestPageThroughTheEnvironmentsProxy) {
  FakeHttp http;
  http.responses = {FakeHttp::Answer("", 404)};  // any answer will do
  EXPECT_TRUE(CheckInternetConnection(http, "http://probe.test/").ok());
  EXPECT_EQ(http.networkQueries, 1);
  ASSERT_EQ(http.requests.size(), 1u);
  const HttpRequest& request = http.requests[0];
  EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(request.url, "http://probe.test/");
  EXPECT_EQ(request.userAgent, "test");
  EXPECT_EQ(request.headers, "");
  EXPECT_EQ(request.body, "");
  EXPECT_EQ(request.proxyMode, ProxyMode::kEnvironment);
  EXPECT_TRUE(request.useCookieStore);
  EXPECT_TRUE(request.followRedirects);
  EXPECT_FALSE(request.allowRedirectToHttps);
}

TEST(CheckInternetConnectionTest, NoNetworkOrNoAnswerSaysWhich) {
  struct Row {
    const char* name;
    bool network;
    size_t requests;
    Status::Code code;
  };
  const Row rows[] = {
      {"NoNetwork", false, 0, Status::Code::kNoNetwork},
      {"PageDoesNotAnswer", true, 1, Status::Code::kNoResponse},
  };
  // Without a network, no request is made and the code is kNoNetwork. With a network, one GET goes
  // out unanswered and gives kNoResponse.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FakeHttp http;
    http.network = row.network;
    http.unscripted = FakeHttp::NoAnswer();
    EXPECT_EQ(CheckInternetConnection(http, "http://probe.test/").code(), row.code);
    EXPECT_EQ(http.requests.size(), row.requests);
  }
}

}  // namespace
}  // namespace tellavox
