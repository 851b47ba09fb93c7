#include "text/text.h"

#include <gtest/gtest.h>

namespace tellavox {
namespace {

TEST(TextTest, AbsentAndLiteralEmptyDifferOnlyForPlatformCalls) {
  Text absent;
  Text literal = "";
  EXPECT_EQ(absent, literal);
  EXPECT_EQ(absent.CStr(), nullptr);
  ASSERT_NE(literal.CStr(), nullptr);
  EXPECT_STREQ(literal.CStr(), "");
  EXPECT_EQ(CharFromCode(0).CStr(), nullptr);
  EXPECT_NE(ConcatText(absent, absent).CStr(), nullptr);
}

}  // namespace
}  // namespace tellavox
