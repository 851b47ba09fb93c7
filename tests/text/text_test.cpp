// The value types, the byte-position operations and the per-character rewrites.
#include "text/text.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "tests/text/text_printers.h"
#include "text/markers.h"

namespace tellavox {
namespace {

using namespace std::string_literals;

// ---- Absent, empty and platform calls ----------------------------------------------------

TEST(TextTest, AbsentAndLiteralEmptyDifferOnlyForPlatformCalls) {
  Text absent;
  Text literal = "";
  EXPECT_EQ(absent, literal);
  EXPECT_TRUE(TextEquals(absent, literal));
  EXPECT_EQ(absent.CStr(), nullptr);
  ASSERT_NE(literal.CStr(), nullptr);
  EXPECT_STREQ(literal.CStr(), "");
  EXPECT_EQ(Text(nullptr).CStr(), nullptr);
  EXPECT_STREQ(Text("ab").CStr(), "ab");
}

TEST(TextTest, NeverHoldsAZeroByte) {
  Text t("ab\0cd"s);
  EXPECT_EQ(t, "ab");
  EXPECT_EQ(TextLength(t), 2);
  EXPECT_STREQ(t.CStr(), "ab");
  EXPECT_TRUE(Text("\0x"s).IsEmpty());
}

// Found by the fuzzer: a default string_view (null data) was handed to memchr, which the
// sanitizer build reports as undefined behaviour.
TEST(TextTest, FromDefaultStringView) {
  Text t{std::string_view()};
  EXPECT_TRUE(t.IsEmpty());
  EXPECT_FALSE(t.IsAbsent());
  EXPECT_TRUE(BytesToText(ByteString(std::string_view())).IsAbsent());
}

// Every operation hands back an empty result as absent (a null pointer for a platform call);
// ConcatText alone always gives a present Text.
TEST(TextTest, EmptyResultsAreAbsentExceptConcat) {
  const Text literal = "";
  EXPECT_TRUE(TextLeft("abc", 0).IsAbsent());
  EXPECT_TRUE(TextLeft(literal, 3).IsAbsent());
  EXPECT_TRUE(TextRight("abc", -1).IsAbsent());
  EXPECT_TRUE(TextMid("abc", 4, 1).IsAbsent());
  EXPECT_TRUE(ReplaceSubtext(literal, "a", "b").IsAbsent());
  EXPECT_TRUE(ReplaceSubtext(literal, "", "b").IsAbsent());
  EXPECT_TRUE(ReplaceSubtext("aa", "a", "").IsAbsent());
  EXPECT_TRUE(TrimBothEnds("  ").IsAbsent());
  EXPECT_TRUE(TrimBothEnds(literal).IsAbsent());
  EXPECT_TRUE(ToLowerCase(literal).IsAbsent());
  EXPECT_TRUE(BytesToText(ByteString("\0a"s)).IsAbsent());
  EXPECT_TRUE(TextBetween("<li></li>", "<li>", "</li>").IsAbsent());
  EXPECT_TRUE(TextAfterColon("a:  ").IsAbsent());
  EXPECT_TRUE(SplitText(".", ".").Item(1).IsAbsent());

  EXPECT_FALSE(ConcatText(Text(), Text()).IsAbsent());
  EXPECT_FALSE(ConcatText(literal).IsAbsent());
  EXPECT_STREQ(ConcatText(Text(), "").CStr(), "");
}

// ---- TextLeft, TextRight, TextMid: plain bytes --------------------------------------------

enum class Slice { kLeft, kRight, kMid };

struct SliceRow {
  Slice op;
  const char* text;
  int32_t a;  // n, or start for TextMid
  int32_t b;  // n for TextMid
  const char* expected;
};

void PrintTo(const SliceRow& r, std::ostream* os) {
  const char* names[] = {"TextLeft", "TextRight", "TextMid"};
  *os << names[static_cast<int>(r.op)] << "(" << Escaped(r.text ? r.text : "(absent)") << ", "
      << r.a;
  if (r.op == Slice::kMid) *os << ", " << r.b;
  *os << ") -> " << Escaped(r.expected);
}

class SliceTest : public testing::TestWithParam<SliceRow> {};

TEST_P(SliceTest, Bytes) {
  const SliceRow& r = GetParam();
  Text got = r.op == Slice::kLeft    ? TextLeft(r.text, r.a)
             : r.op == Slice::kRight ? TextRight(r.text, r.a)
                                     : TextMid(r.text, r.a, r.b);
  EXPECT_EQ(got, Text(r.expected));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Rows, SliceTest, testing::Values(
    SliceRow{Slice::kLeft, "abc", 2, 0, "ab"},
    SliceRow{Slice::kLeft, "abc", 5, 0, "abc"},
    SliceRow{Slice::kLeft, "abc", INT32_MAX, 0, "abc"},
    SliceRow{Slice::kLeft, "abc", 0, 0, ""},
    SliceRow{Slice::kLeft, "abc", -2, 0, ""},
    SliceRow{Slice::kLeft, nullptr, 3, 0, ""},
    SliceRow{Slice::kLeft, "\xB0\x41", 1, 0, "\xB0"},  // may cut a character
    SliceRow{Slice::kRight, "abc", 2, 0, "bc"},
    SliceRow{Slice::kRight, "abc", 5, 0, "abc"},
    SliceRow{Slice::kRight, "abc", 0, 0, ""},
    SliceRow{Slice::kRight, "abc", INT32_MIN, 0, ""},
    SliceRow{Slice::kRight, "\xB0\x41", 1, 0, "\x41"},
    SliceRow{Slice::kMid, "abc", 2, 10, "bc"},
    SliceRow{Slice::kMid, "abc", 2, 1, "b"},
    SliceRow{Slice::kMid, "abc", 3, 1, "c"},
    SliceRow{Slice::kMid, "abc", 1, 3, "abc"},
    SliceRow{Slice::kMid, "abc", 2, INT32_MAX, "bc"},
    SliceRow{Slice::kMid, "abc", 0, 2, ""},  // start 0 is not moved to 1
    SliceRow{Slice::kMid, "abc", -1, 5, ""},
    SliceRow{Slice::kMid, "abc", 4, 1, ""},
    SliceRow{Slice::kMid, "abc", INT32_MAX, 1, ""},
    SliceRow{Slice::kMid, "abc", 1, 0, ""},
    SliceRow{Slice::kMid, "abc", 1, -1, ""},
    SliceRow{Slice::kMid, "\xB0\x41\x42", 2, 1, "\x41"}));
// clang-format on

// ---- TrimBothEnds ------------------------------------------------------------------------

struct RewriteRow {
  const char* text;
  const char* expected;
};

void PrintTo(const RewriteRow& r, std::ostream* os) {
  *os << Escaped(r.text ? r.text : "(absent)") << " -> " << Escaped(r.expected);
}

class TrimBothEndsTest : public testing::TestWithParam<RewriteRow> {};

TEST_P(TrimBothEndsTest, Result) {
  EXPECT_EQ(TrimBothEnds(GetParam().text), Text(GetParam().expected));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Spaces, TrimBothEndsTest, testing::Values(
    RewriteRow{"  ab c\xA1\xA1\xA1\xA1", "ab c"},
    RewriteRow{"\xA1\xA1 x \xA1\xA1", "x"},
    RewriteRow{" a\xA1\xA1" "b ", "a\xA1\xA1" "b"},  // inner spaces stay
    RewriteRow{"\tab\r\n", "\tab\r\n"},              // only the two kinds of space
    RewriteRow{" \tab\t ", "\tab\t"},
    RewriteRow{"   ", ""},
    RewriteRow{"\xA1\xA1 \xA1\xA1", ""},
    RewriteRow{"", ""},
    RewriteRow{nullptr, ""},
    RewriteRow{"abc", "abc"}));

INSTANTIATE_TEST_SUITE_P(CharacterStepping, TrimBothEndsTest, testing::Values(
    RewriteRow{"x\xB0\xA1\xA1 ", "x\xB0\xA1\xA1 "},  // [B0 A1][A1 20]: no space at the end
    RewriteRow{"\xB0\x20 ", "\xB0\x20"},            // [B0 20] is a character, then a space
    RewriteRow{"\xA1\xA1\xA1x", "\xA1x"},           // a full-width space, then [A1 78]
    RewriteRow{"a\xA1 ", "a\xA1 "},                 // [A1 20] is not a space
    RewriteRow{" \xA1\xA1\xA1\xA1 a", "a"}));

INSTANTIATE_TEST_SUITE_P(CutOffCharacter, TrimBothEndsTest, testing::Values(
    RewriteRow{"ab  \xB0", "ab  "},  // removed, and the spaces before it stay
    RewriteRow{"a \xA1\xA1\xA1", "a \xA1\xA1"},
    RewriteRow{"  \xB0", ""},
    RewriteRow{"\xB0", ""},
    RewriteRow{"a\xA1", "a"}));
// clang-format on

// ---- ToLowerCase -------------------------------------------------------------------------

class ToLowerCaseTest : public testing::TestWithParam<RewriteRow> {};

TEST_P(ToLowerCaseTest, Result) {
  EXPECT_EQ(ToLowerCase(GetParam().text), Text(GetParam().expected));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Rows, ToLowerCaseTest, testing::Values(
    RewriteRow{"Set-Cookie", "set-cookie"},
    RewriteRow{"AZaz09@[`{", "azaz09@[`{"},
    RewriteRow{"\xB0\x41\x42", "\xB0\x41\x62"},          // a second byte is never folded
    RewriteRow{"\xE4\xB8\xAD\x41\x42", "\xE4\xB8\xAD\x41\x62"},
    RewriteRow{"\xC1\xC9", "\xC1\xC9"},                  // no Latin-1 folding
    RewriteRow{"A\xC0", "a\xC0"},                        // a cut-off character remains
    RewriteRow{"", ""},
    RewriteRow{nullptr, ""}));
// clang-format on

// ---- TextToIntWithin, over the whole 32-bit range ---------------------------------------

struct IntRow {
  const char* text;
  std::optional<int64_t> expected;
};

void PrintTo(const IntRow& r, std::ostream* os) {
  *os << Escaped(r.text ? r.text : "(absent)") << " -> "
      << (r.expected ? std::to_string(*r.expected) : "nothing");
}

class TextToIntTest : public testing::TestWithParam<IntRow> {};

TEST_P(TextToIntTest, Value) {
  EXPECT_EQ(TextToIntWithin(GetParam().text, INT32_MIN, INT32_MAX), GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Ascii, TextToIntTest, testing::Values(
    IntRow{" 8080", 8080},
    IntRow{"-12x", -12},
    IntRow{"+7", 7},
    IntRow{"007", 7},
    IntRow{"\t\n\v\f\r 5", 5},
    IntRow{"", 0},
    IntRow{nullptr, 0},
    IntRow{"abc", 0},
    IntRow{"-", 0},
    IntRow{"- 5", 0},
    IntRow{"--5", 0},
    IntRow{"+-5", 0},
    IntRow{"5 6", 5}));

INSTANTIATE_TEST_SUITE_P(Edges, TextToIntTest, testing::Values(
    IntRow{"2147483647", INT32_MAX},
    IntRow{"2147483648", std::nullopt},
    IntRow{"-2147483648", INT32_MIN},
    IntRow{"4294967297", std::nullopt},
    IntRow{"-4294967295", std::nullopt},
    IntRow{"99999999999999999999", std::nullopt}));

INSTANTIATE_TEST_SUITE_P(FullWidthForms, TextToIntTest, testing::Values(
    IntRow{"\xA3\xB8\xA3\xB0", 80},
    IntRow{"\xA3\xAD\xA3\xB5", -5},   // full-width minus
    IntRow{"\xA3\xAB" "3", 3},         // full-width plus
    IntRow{"\xA1\xA1" "42", 42},       // full-width space is white space
    IntRow{"12\xA3\xB4", 124},
    IntRow{"\xA1\xAB" "1", 0},         // becomes '~'
    IntRow{"1\xB0\x32", 1},            // the '2' is a second byte
    IntRow{"\xB0" "5", 0},
    IntRow{"5\xA3", 5},                // cut-off character dropped
    IntRow{"\xA3", 0}));
// clang-format on

TEST(TextToIntWithinTest, NeverWraps) {
  struct Row {
    const char* text;
    int64_t min, max;
    std::optional<int64_t> expected;
  };
  // clang-format off
  const Row rows[] = {
      {"8080",                 0, 65535, 8080},
      {"65535",                0, 65535, 65535},
      {"65536",                0, 65535, std::nullopt},
      {"000000000000080",      0, 65535, 80},            // leading zeros are no size
      {"4294967376",           0, 65535, std::nullopt},  // 80 modulo 2^32
      {"99999999999999999999", 0, 65535, std::nullopt},
      {"-1",                   0, 65535, std::nullopt},
      {"-0",                   0, 65535, 0},
      {"",                     0, 65535, 0},             // no digits: 0
      {" \xA3\xB8\xA3\xB0x",   0, 65535, 80},            // full-width digits
      {"-5",                  -9, 9,     -5},
  };
  // clang-format on
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(TextToIntWithin(row.text, row.min, row.max), row.expected);
  }
}

// ---- Small constructors and comparisons ---------------------------------------------------

TEST(TextTest, ConcatTextTreatsAbsentAsEmpty) {
  EXPECT_EQ(ConcatText("a", Text(), "b"), "ab");
  EXPECT_EQ(ConcatText(Text("\xB0"), Text("\x41")), "\xB0\x41");
  EXPECT_EQ(ConcatText(Text("x")), "x");
  EXPECT_EQ(TextLength(ConcatText("  ", "ab", " ")), 5);
}

TEST(TextTest, TextEqualsComparesBytesWithoutFolding) {
  EXPECT_TRUE(TextEquals(Text(), ""));
  EXPECT_TRUE(TextEquals("a\xB0", "a\xB0"));
  EXPECT_FALSE(TextEquals("ABC", "abc"));
  EXPECT_FALSE(TextEquals("a", "ab"));
  EXPECT_FALSE(TextEquals("", " "));
}

// ---- Byte strings and lists --------------------------------------------------------------

TEST(ByteStringTest, ConversionsStopAtZeroByte) {
  EXPECT_EQ(BytesToText(ByteString("ab\0c"s)), "ab");
  EXPECT_EQ(BytesToText(ByteString("abc"s)), "abc");
  EXPECT_TRUE(BytesToText(ByteString()).IsAbsent());
  EXPECT_EQ(TextToBytes("a\xB0"), ByteString("a\xB0"s));
  EXPECT_EQ(TextToBytes(Text()).Length(), 0);
}

TEST(ByteStringTest, LengthAndEqualityCountZeroBytes) {
  EXPECT_EQ(ByteString("a\0b"s).Length(), 3);
  EXPECT_EQ(ByteString().Length(), 0);
  EXPECT_EQ(ByteString(), ByteString(""s));
  EXPECT_NE(ByteString("a\0"s), ByteString("a"s));
  EXPECT_NE(ByteString("ab"s), ByteString("ba"s));
}

TEST(TextListTest, ItemsNumberedFromOne) {
  TextList list = SplitText("x.y", ".");
  ASSERT_EQ(ItemCount(list), 2);
  EXPECT_EQ(list.Item(1), "x");
  EXPECT_EQ(list.Item(2), "y");
  // Outside 1..ItemCount: the absent Text (no caller asks for one).
  EXPECT_TRUE(list.Item(0).IsAbsent());
  EXPECT_TRUE(list.Item(3).IsAbsent());
  EXPECT_EQ(ItemCount(TextList()), 0);
}

}  // namespace
}  // namespace tellavox
