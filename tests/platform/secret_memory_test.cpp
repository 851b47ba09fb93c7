// The memory of copies marked secret: the digest is SipHash-2-4 (checked against the
// reference vectors of its authors), the text itself is wiped, and what is remembered is
// forgotten after the time bound and beyond the number bound.
#include "platform/secret_memory.h"

#include <gtest/gtest.h>

#include <string>

namespace tellavox {
namespace {

TEST(SipHash24Test, MatchesTheReferenceVectors) {
  std::array<uint8_t, 16> key{};
  for (size_t i = 0; i < key.size(); ++i) key[i] = static_cast<uint8_t>(i);
  std::string message;
  for (int i = 0; i < 64; ++i) message.push_back(static_cast<char>(i));
  // From the reference implementation's vectors.h: the message 00 01 02 … of each length.
  const std::pair<size_t, uint64_t> vectors[] = {
      {0, 0x726fdb47dd0e0e31ULL},  {1, 0x74f839c593dc67fdULL},  {7, 0xab0200f58b01d137ULL},
      {8, 0x93f5f5799a932462ULL},  {15, 0xa129ca6149be45e5ULL}, {16, 0x3f2acc7f57c29bdbULL},
      {63, 0x958a324ceb064572ULL},
  };
  for (auto [length, digest] : vectors) {
    EXPECT_EQ(SipHash24(key, std::string_view(message).substr(0, length)), digest)
        << "length " << length;
  }
}

class SecretMemoryTest : public ::testing::Test {
 protected:
  SecretMemory::Clock::time_point now{};
  SecretMemory memory{std::chrono::minutes(10), 3, [this] { return now; }};
};

TEST_F(SecretMemoryTest, ARememberedTextIsWipedAndRecognisedUntilTheTimeBound) {
  std::string password = "Tr0ub4dor&3";
  const char* bytes = password.data();  // short: kept inside the string itself
  memory.RememberAndWipe(password);
  EXPECT_TRUE(password.empty());
  EXPECT_EQ(std::string(bytes, 11), std::string(11, '\0')) << "the text was not wiped";
  EXPECT_TRUE(memory.IsSecret("Tr0ub4dor&3"));
  EXPECT_FALSE(memory.IsSecret("Tr0ub4dor&"));
  EXPECT_FALSE(memory.IsSecret("tr0ub4dor&3"));
  EXPECT_FALSE(memory.IsSecret("")) << "an empty copy is never secret";
  now += std::chrono::minutes(9);
  EXPECT_TRUE(memory.IsSecret("Tr0ub4dor&3"));
  now += std::chrono::minutes(1);
  EXPECT_FALSE(memory.IsSecret("Tr0ub4dor&3")) << "kept past the time bound";
}

TEST_F(SecretMemoryTest, BeyondTheNumberBoundTheOldestIsForgottenAndEmptyIsNeverKept) {
  for (const char* text : {"one", "", "two", "three", "four"}) {
    std::string secret = text;
    memory.RememberAndWipe(secret);
    now += std::chrono::seconds(1);
  }
  EXPECT_FALSE(memory.IsSecret("one"));
  EXPECT_TRUE(memory.IsSecret("two"));
  EXPECT_TRUE(memory.IsSecret("three"));
  EXPECT_TRUE(memory.IsSecret("four"));
  EXPECT_FALSE(memory.IsSecret(""));
}

}  // namespace
}  // namespace tellavox
