// Reading UTF-8 one code point at a time: every well-formed length, and each way bytes can
// fail to be the shortest form of a Unicode scalar value.
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

namespace tellavox {
namespace {

struct ReadRow {
  const char* name;
  std::string_view bytes;
  char32_t cp;    // when length is not 0
  size_t length;  // 0: not well-formed
};
void PrintTo(const ReadRow& row, std::ostream* os) { *os << row.name; }

class ReadUtf8Test : public testing::TestWithParam<ReadRow> {};

TEST_P(ReadUtf8Test, ReadsTheFirstCodePointOrRefusesIt) {
  const ReadRow& row = GetParam();
  const Utf8Char c = ReadUtf8(row.bytes, 0);
  EXPECT_EQ(c.length, row.length);
  if (row.length != 0) {
    EXPECT_EQ(c.cp, row.cp);
  }
}

using std::string_view_literals::operator""sv;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Rows, ReadUtf8Test, testing::Values(
    ReadRow{"Ascii",                 "a"sv,                  U'a',      1},
    ReadRow{"ZeroByte",              "\0"sv,                 0,         1},
    ReadRow{"TwoBytes",              "\xC3\xA9"sv,           U'é',      2},
    ReadRow{"StressMark",            "\xCB\x88"sv,           U'ˈ',      2},
    ReadRow{"ThreeBytes",         "\xE4\xB8\xAD"sv,       U'中',     3},
    ReadRow{"FourBytes",             "\xF0\x9F\x98\x80"sv,   U'\U0001F600', 4},
    ReadRow{"LastScalarValue",       "\xF4\x8F\xBF\xBF"sv,   0x10FFFF,  4},
    ReadRow{"StrayContinuation",     "\x80"sv,               0,         0},
    ReadRow{"CutSequence",           "\xE4\xB8"sv,           0,         0},
    ReadRow{"ContinuationMissing",   "\xE4" "a\xAD"sv,       0,         0},
    ReadRow{"OverlongTwoBytes",      "\xC0\x80"sv,           0,         0},
    ReadRow{"OverlongThreeBytes",    "\xE0\x80\xAF"sv,       0,         0},
    ReadRow{"OverlongFourBytes",     "\xF0\x8F\xBF\xBF"sv,   0,         0},
    ReadRow{"Surrogate",             "\xED\xA0\x80"sv,       0,         0},
    ReadRow{"PastLastScalarValue",   "\xF4\x90\x80\x80"sv,   0,         0},
    ReadRow{"NoSuchLead",            "\xFF"sv,               0,         0}),
    [](const testing::TestParamInfo<ReadRow>& row) { return row.param.name; });
// clang-format on

TEST(Utf8Test, WhatIsWrittenReadsBack) {
  for (char32_t cp : {U'\0', U'\x7F', U'\x80', U'\x7FF', U'\x800', U'\xD7FF', U'\xE000', U'\xFFFF',
                      U'\U00010000', U'\U0010FFFF'}) {
    std::string bytes = "x";
    AppendUtf8(bytes, cp);
    const Utf8Char c = ReadUtf8(bytes, 1);
    EXPECT_EQ(c.cp, cp);
    EXPECT_EQ(c.length, bytes.size() - 1);
  }
}

}  // namespace
}  // namespace tellavox
