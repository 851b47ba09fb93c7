#include "platform/codepage.h"

#include <gtest/gtest.h>

namespace tellavox {
namespace {

struct ToCp936Row {
  const char* name;
  std::string utf8;
  const char* cp936;
};

class Utf8ToCp936Test : public testing::TestWithParam<ToCp936Row> {};

TEST_P(Utf8ToCp936Test, Converts) { EXPECT_EQ(Utf8ToCp936(GetParam().utf8), GetParam().cp936); }

INSTANTIATE_TEST_SUITE_P(
    Rows, Utf8ToCp936Test,
    testing::Values(ToCp936Row{"Ascii", "hello, world", "hello, world"},
                    ToCp936Row{"Chinese", "你好", "\xC4\xE3\xBA\xC3"},
                    ToCp936Row{"FullWidth", "【number】", "\xA1\xBEnumber\xA1\xBF"},
                    ToCp936Row{"NotIn936", "a😀b", "a?b"},
                    ToCp936Row{"IpaLetters", "[həˈləʊ]", "[h??l??]"},
                    ToCp936Row{"InvalidByte",
                               "a\xFF"
                               "b",
                               "a?b"},
                    ToCp936Row{"CutOffSequence", "a\xE4\xBD", "a?"},
                    ToCp936Row{"StopsAtNul", std::string("a\0b", 3), "a"},
                    ToCp936Row{"Empty", "", ""}),
    [](const testing::TestParamInfo<ToCp936Row>& row) { return row.param.name; });

TEST(Cp936ToUtf8Test, ConvertsAndReplacesInvalidBytes) {
  EXPECT_EQ(Cp936ToUtf8("\xC4\xE3\xBA\xC3 ok"), "你好 ok");
  EXPECT_EQ(Cp936ToUtf8("a\xFF"
                        "b"),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(Cp936ToUtf8("a\xC4"), "a\xEF\xBF\xBD");  // a cut-off two-byte character
  EXPECT_EQ(Cp936ToUtf8(Text()), "");
}

TEST(Cp936ToUtf8Test, LongTextsSurviveTheRoundTrip) {
  std::string utf8;
  for (int i = 0; i < 5000; ++i) utf8 += "词典 dictionary ";
  EXPECT_EQ(Cp936ToUtf8(Utf8ToCp936(utf8)), utf8);
}

}  // namespace
}  // namespace tellavox
