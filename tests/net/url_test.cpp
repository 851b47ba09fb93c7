#include "net/url.h"

#include <gtest/gtest.h>

namespace tellavox {
namespace {

TEST(UrlTest, QueryWithoutSlashStaysInHost) {
  EXPECT_EQ(UrlHost("http://b.c?q=1"), "b.c?q=1");
  EXPECT_EQ(UrlPath("http://b.c?q=1"), "/");
}

}  // namespace
}  // namespace tellavox
