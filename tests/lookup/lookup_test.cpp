/*
 * Checks the two address builders without a network: PercentEncodeQueryValue row by row through a
 * parameterised suite, and DictionaryQueryAddress, which puts the encoded word between a search
 * address and a fixed keyfrom suffix.
 */
#include "lookup/lookup.h"

#include <gtest/gtest.h>

namespace tellavox {
namespace {

struct EncodeRow {
  const char* word;
  const char* encoded;
};

class PercentEncodeTest : public testing::TestWithParam<EncodeRow> {};

TEST_P(PercentEncodeTest, EncodesEveryByteButUnreservedOnes) {
  EXPECT_EQ(PercentEncodeQueryValue(GetParam().word), GetParam().encoded);
}

// Letters, digits and -._~ pass through unchanged; every other byte, control and high bytes
// included, becomes uppercase %XX, and an empty word stays empty.
INSTANTIATE_TEST_SUITE_P(
    Words, PercentEncodeTest,
    testing::Values(EncodeRow{"hello", "hello"}, EncodeRow{"ice cream", "ice%20cream"},
                    EncodeRow{"a&b", "a%26b"}, EncodeRow{"AZaz09-._~", "AZaz09-._~"},
                    EncodeRow{"\r\n#+=%/?", "%0D%0A%23%2B%3D%25%2F%3F"},
                    // A code page 936 word goes out as its own bytes, not as UTF-8.
                    EncodeRow{"\xC4\xE3\xBA\xC3", "%C4%E3%BA%C3"}, EncodeRow{"\xFF", "%FF"},
                    EncodeRow{"", ""}));

TEST(DictionaryQueryAddressTest, WordGoesBetweenSearchAddressAndSuffix) {
  EXPECT_EQ(DictionaryQueryAddress("http://d/search?q=", "ice cream"),
            "http://d/search?q=ice%20cream&keyfrom=fanyi.smartResult");
  // An empty word still gets the suffix, leaving q with an empty value.
  EXPECT_EQ(DictionaryQueryAddress("http://d/search?q=", ""),
            "http://d/search?q=&keyfrom=fanyi.smartResult");
}

}  // namespace
}  // namespace tellavox
