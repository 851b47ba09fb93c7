#include "text/markers.h"

#include <gtest/gtest.h>

#include <ostream>

#include "tests/text/text_printers.h"

namespace tellavox {
namespace {

// "#引号" in code page 936, the placeholder for a double quote inside a marker.
#define QUOTE_PLACEHOLDER "#\xD2\xFD\xBA\xC5"

struct BetweenRow {
  const char* source;
  const char* startMarker;
  const char* endMarker;
  BetweenOptions options;
  const char* expected;
};

void PrintTo(const BetweenRow& r, std::ostream* os) {
  *os << "source " << Escaped(r.source ? r.source : "(absent)") << " between "
      << Escaped(r.startMarker ? r.startMarker : "(absent)") << " and "
      << Escaped(r.endMarker ? r.endMarker : "(absent)") << " startPosition "
      << r.options.startPosition << (r.options.ignoreCase ? " ignoreCase" : "") << " -> "
      << Escaped(r.expected);
}

class TextBetweenTest : public testing::TestWithParam<BetweenRow> {};

TEST_P(TextBetweenTest, Piece) {
  const BetweenRow& r = GetParam();
  Text got = TextBetween(r.source, r.startMarker, r.endMarker, r.options);
  EXPECT_EQ(got, Text(r.expected));
  EXPECT_TRUE(!got.IsEmpty() || got.IsAbsent());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Main, TextBetweenTest, testing::Values(
    BetweenRow{"x<li>a</li><li>b</li>", "<li>", "</li>", {}, "a"},
    BetweenRow{"<li></li>", "<li>", "</li>", {}, ""},
    BetweenRow{"b]x[a", "[", "]", {}, ""},  // an end marker before the start plays no part
    BetweenRow{"b]x[a]", "[", "]", {}, "a"},
    BetweenRow{"abc[", "[", "]", {}, ""},   // start marker at the very end
    BetweenRow{"[a", "[", "]", {}, ""},
    BetweenRow{"abc", "[", "]", {}, ""},
    BetweenRow{"[[a]]", "[", "]", {}, "[a"},  // no nesting
    BetweenRow{"<b>x<b>y</b>", "<b>", "</b>", {}, "x<b>y"},
    BetweenRow{"aXa", "a", "a", {}, "X"}));

INSTANTIATE_TEST_SUITE_P(EmptyMarkers, TextBetweenTest, testing::Values(
    BetweenRow{"[a]", "[", "", {}, ""},  // an empty end marker never yields anything
    BetweenRow{"[a]", "", "", {}, ""},
    BetweenRow{"ab]c", "", "]", {}, "ab"},  // an empty start marker is found at 1
    BetweenRow{"ab]c", nullptr, "]", {}, "ab"},
    BetweenRow{"ab]c", "", "]", {.startPosition = 3}, "ab"},
    BetweenRow{"", "", "]", {}, ""},
    BetweenRow{nullptr, "[", "]", {}, ""}));

INSTANTIATE_TEST_SUITE_P(StartPositionAndCase, TextBetweenTest, testing::Values(
    BetweenRow{"[a] [b]", "[", "]", {.startPosition = 2}, "b"},
    BetweenRow{"[a] [b]", "[", "]", {.startPosition = 0}, "a"},
    BetweenRow{"[a] [b]", "[", "]", {.startPosition = 1}, "a"},
    BetweenRow{"[a] [b]", "[", "]", {.startPosition = -3}, "a"},
    BetweenRow{"[a] [b]", "[", "]", {.startPosition = 6}, ""},
    BetweenRow{"[a] [b]", "[", "]", {.startPosition = 100}, ""},
    BetweenRow{"a<LI>b</li>", "<li>", "</li>", {.ignoreCase = true}, "b"},
    BetweenRow{"a<LI>b</li>", "<li>", "</li>", {}, ""},
    BetweenRow{"a<li>b</LI>", "<li>", "</li>", {.ignoreCase = true}, "b"}));

INSTANTIATE_TEST_SUITE_P(QuotePlaceholder, TextBetweenTest, testing::Values(
    BetweenRow{"<iframe src=\"/d.html\" frameborder=0>", "src=" QUOTE_PLACEHOLDER,
               QUOTE_PLACEHOLDER " frameborder", {}, "/d.html"},
    BetweenRow{"a=\"v\"", "=" QUOTE_PLACEHOLDER, QUOTE_PLACEHOLDER, {}, "v"},
    BetweenRow{"k=" QUOTE_PLACEHOLDER "v\"", "=" QUOTE_PLACEHOLDER, "\"", {}, ""},
    BetweenRow{"k=" QUOTE_PLACEHOLDER "v\"", "=", "\"", {}, QUOTE_PLACEHOLDER "v"}));

// The markers the program cuts its pages and headers with.
INSTANTIATE_TEST_SUITE_P(CallersMarkers, TextBetweenTest, testing::Values(
    BetweenRow{"<div><span class=\"phonetic\">[h\xC9\x99\xCB\x88l\xC9\x99\xCA\x8A]</span>"
               "<span class=\"phonetic\">[x]</span>",
               "<span class=" QUOTE_PLACEHOLDER "phonetic" QUOTE_PLACEHOLDER ">", "</span>", {},
               "[h\xC9\x99\xCB\x88l\xC9\x99\xCA\x8A]"},
    BetweenRow{"Accept: */*\r\nUser-Agent: tv/1.0\r\nHost: x\r\n\r\n", "User-Agent:", "\r\n", {},
               " tv/1.0"},
    BetweenRow{"Set-Cookie: id=7; path=/", "Set-Cookie:", ";", {}, " id=7"},
    BetweenRow{"\xA1\xBEnumber\xA1\xBFv1.1\xA1\xBE/number\xA1\xBF", "\xA1\xBEnumber\xA1\xBF",
               "\xA1\xBE/number\xA1\xBF", {}, "v1.1"}));

INSTANTIATE_TEST_SUITE_P(CharacterStepping, TextBetweenTest, testing::Values(
    // After a three-byte character the marker's first byte is a second byte: not found.
    BetweenRow{"\xE4\xB8\xAD<li>a</li>", "<li>", "</li>", {}, ""},
    BetweenRow{"<b>\xE4\xB8\xAD</b>", "<b>", "</b>", {}, ""},
    BetweenRow{"<b>\xE4\xB8\xAD\xE6\x96\x87</b>", "<b>", "</b>", {},
               "\xE4\xB8\xAD\xE6\x96\x87"},
    BetweenRow{"\xB0[x]", "[", "]", {}, ""},
    BetweenRow{"\xB0[x]", "[", "]", {.startPosition = 2}, "x"}));
// clang-format on

struct ColonRow {
  const char* source;
  const char* expected;
};

void PrintTo(const ColonRow& r, std::ostream* os) {
  *os << Escaped(r.source ? r.source : "(absent)") << " -> " << Escaped(r.expected);
}

class TextAfterColonTest : public testing::TestWithParam<ColonRow> {};

TEST_P(TextAfterColonTest, Rest) {
  Text got = TextAfterColon(GetParam().source);
  EXPECT_EQ(got, Text(GetParam().expected));
  EXPECT_TRUE(!got.IsEmpty() || got.IsAbsent());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Rows, TextAfterColonTest, testing::Values(
    ColonRow{"User-Agent:  abc ", "abc"},
    ColonRow{"a:b:c", "b:c"},
    ColonRow{"a:", ""},
    ColonRow{":", ""},
    ColonRow{"a: \xA1\xA1", ""},
    ColonRow{"abc", ""},
    ColonRow{nullptr, ""},
    ColonRow{"A: x\r\nB: y", "x\r\nB: y"},  // only the spaces at the two ends go
    ColonRow{"k:\xA1\xA1v\t\xA1\xA1", "v\t"},
    ColonRow{"\xB0:a:b", "b"}));  // the first ':' is a second byte
// clang-format on

}  // namespace
}  // namespace tellavox
