#include <gtest/gtest.h>

#include "text/text.h"

namespace tellavox {
namespace {

TEST(FindTextTest, StepsOverTwoByteCharacters) {
  EXPECT_EQ(FindText("\xB0\x41\x41", "A"), 3);
}

}  // namespace
}  // namespace tellavox
