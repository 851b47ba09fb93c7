#include "net/url.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/text/text_printers.h"

namespace tellavox {
namespace {

struct UrlRow {
  const char* url;
  const char* host;
  int32_t port;
  const char* path;
};

void PrintTo(const UrlRow& r, std::ostream* os) { *os << Escaped(r.url ? r.url : "(absent)"); }

class UrlPartsTest : public testing::TestWithParam<UrlRow> {};

TEST_P(UrlPartsTest, HostPortPath) {
  const UrlRow& r = GetParam();
  EXPECT_EQ(UrlHost(r.url), Text(r.host));
  EXPECT_EQ(UrlPort(r.url), r.port);
  Text path = UrlPath(r.url);
  EXPECT_EQ(path, Text(r.path));
  EXPECT_FALSE(path.IsEmpty());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, UrlPartsTest, testing::Values(
    UrlRow{"http://A.b.c/p/q?x=1#f", "a.b.c", 80, "/p/q?x=1#f"},
    UrlRow{"HTTPS://B.C:8443/P?Q=1", "b.c", 8443, "/P?Q=1"},
    UrlRow{"b.c/x", "b.c", 80, "/x"},
    UrlRow{"http://b.c", "b.c", 80, "/"},
    UrlRow{"https://b.c", "b.c", 443, "/"},
    UrlRow{"http://b.c:8080", "b.c", 8080, "/"},
    UrlRow{"http://b.c?q=1", "b.c?q=1", 80, "/"},  // a query without "/" stays in the host
    UrlRow{"http://b.c/p?u=http://z/", "b.c", 80, "/p?u=http://z/"},
    UrlRow{"", "", 80, "/"},
    UrlRow{nullptr, "", 80, "/"}));

INSTANTIATE_TEST_SUITE_P(More, UrlPartsTest, testing::Values(
    UrlRow{"HTTP://WWW.X.COM/A/B", "www.x.com", 80, "/A/B"},  // path keeps the URL's case
    UrlRow{"Https://b.c/x", "b.c", 443, "/x"},
    UrlRow{"http://b.c:/x", "b.c", 0, "/x"},                  // empty port text: 0
    UrlRow{"http://b.c: 81/x", "b.c", 81, "/x"},
    UrlRow{"x.com/?u=https://y/", "x.com", 80, "/?u=https://y/"},
    UrlRow{"http://10.0.0.1:8080/x", "10.0.0.1", 8080, "/x"},
    UrlRow{"ftp://x/y", "ftp", 0, "//x/y"},  // no http scheme: "ftp:" reads as host and port
    UrlRow{"http://\xB0\x41.c/p", "\xB0\x41.c", 80, "/p"},  // the second byte keeps its case
    UrlRow{"HTTP://\xB0\x41X.C/p", "\xB0\x41x.c", 80, "/p"}));

// User information is no part of the host, and a port is a number from 0 to 65535: one
// written past that is no port at all (-1), never another one by wrapping.
INSTANTIATE_TEST_SUITE_P(AddressesAsTheyAre, UrlPartsTest, testing::Values(
    UrlRow{"http://user:pw@B.c:8080/x", "b.c", 8080, "/x"},
    UrlRow{"http://user@b.c/x", "b.c", 80, "/x"},
    UrlRow{"https://a@evil.test@b.c/x", "b.c", 443, "/x"},      // the last "@" ends it
    UrlRow{"http://b.c/p?mail=a@b", "b.c", 80, "/p?mail=a@b"},  // an "@" past the host stays
    UrlRow{"b.c:pw@d.e:81", "d.e", 81, "/"},
    UrlRow{"http://b.c:65535/x", "b.c", 65535, "/x"},
    UrlRow{"http://b.c:65536/x", "b.c", -1, "/x"},
    UrlRow{"http://b.c:70000/x", "b.c", -1, "/x"},
    UrlRow{"http://b.c:4294967376/x", "b.c", -1, "/x"},  // wrapped, it would be 80
    UrlRow{"http://b.c:-1/x", "b.c", -1, "/x"}));
// clang-format on

struct HostRow {
  const char* url;
  UrlHostOptions options;
  const char* expected;
};

std::string Describe(const UrlHostOptions& o) {
  std::string s;
  if (o.domainOnly) s += " domainOnly";
  if (o.keepPort) s += " keepPort";
  if (o.suffixDots) s += " suffixDots " + std::to_string(*o.suffixDots);
  return s;
}

void PrintTo(const HostRow& r, std::ostream* os) {
  *os << Escaped(r.url) << Describe(r.options) << " -> " << Escaped(r.expected);
}

class UrlHostOptionsTest : public testing::TestWithParam<HostRow> {};

TEST_P(UrlHostOptionsTest, Host) {
  const HostRow& r = GetParam();
  EXPECT_EQ(UrlHost(r.url, r.options), Text(r.expected));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(ByScheme, UrlHostOptionsTest, testing::Values(
    HostRow{"http://a.b.c:8080/x", {}, "a.b.c"},
    HostRow{"http://a.b.c:8080/x", {.keepPort = true}, "a.b.c:8080"},
    HostRow{"http://a.b.c:8080/x", {.domainOnly = true}, "b.c"},
    HostRow{"http://a.b.c:8080/x", {.domainOnly = true, .keepPort = true}, "b.c:8080"},
    HostRow{"http://b.c./x", {.domainOnly = true}, "b.c"},  // a final "." yields no label
    HostRow{"http://u.v@a.b/x", {.suffixDots = 1}, "a.b"},  // user information: no labels
    HostRow{"http://u.v@a.b:1/x", {.domainOnly = true, .keepPort = true}, "a.b:1"},
    HostRow{"http://localhost:80/x", {.domainOnly = true, .keepPort = true}, "localhost:80"},
    HostRow{"http://10.0.0.1/x", {.domainOnly = true}, "0.1"},
    HostRow{"HTTPS://A.B.C/", {.domainOnly = true}, "b.c"}));

INSTANTIATE_TEST_SUITE_P(ByDots, UrlHostOptionsTest, testing::Values(
    HostRow{"http://a.b.c:8080/x", {.domainOnly = true, .suffixDots = 1}, "b.c"},
    HostRow{"http://a.b.c:8080/x", {.domainOnly = true, .suffixDots = 0}, "c"},
    HostRow{"http://a.b.c:8080/x", {.suffixDots = 1}, "a.b.c"},
    HostRow{"http://a.b.c:8080/x", {.keepPort = true, .suffixDots = 1}, "a.b.c:8080"},
    HostRow{"http://a.b.c:8080/x", {.suffixDots = 0}, "b.c"},
    HostRow{"http://a.b.c.d.e/x", {.domainOnly = true, .suffixDots = 2}, "c.d.e"},
    HostRow{"http://a.b.c.d.e/x", {.suffixDots = 2}, "b.c.d.e"},
    HostRow{"http://a.b.c.d.e/x", {.suffixDots = 3}, "a.b.c.d.e"},
    HostRow{"http://a.b.c.d.e/x", {.domainOnly = true, .suffixDots = 5}, "a.b.c.d.e"},
    HostRow{"http://a.b.c.d.e/x", {.domainOnly = true, .suffixDots = -1}, "e"},
    HostRow{"http://a.b.c.d.e/x", {.suffixDots = -7}, "d.e"},
    HostRow{"http://b.c./x", {.domainOnly = true, .suffixDots = 1}, "b.c."},
    HostRow{"https://a.b.c/", {.domainOnly = true, .suffixDots = 1}, "b.c"},
    HostRow{"a.b.c/x?http://q", {.domainOnly = true, .suffixDots = 1}, "b.c"},
    HostRow{"HTTP://Host/x", {.domainOnly = true, .suffixDots = 1}, "host"},
    HostRow{"", {.domainOnly = true, .suffixDots = 1}, ""},
    HostRow{"", {.suffixDots = 0}, ""}));
// clang-format on

}  // namespace
}  // namespace tellavox
