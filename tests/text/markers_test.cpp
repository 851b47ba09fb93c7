#include "text/markers.h"

#include <gtest/gtest.h>

namespace tellavox {
namespace {

TEST(TextBetweenTest, FirstPairWins) {
  EXPECT_EQ(TextBetween("x<li>a</li><li>b</li>", "<li>", "</li>"), "a");
}

}  // namespace
}  // namespace tellavox
