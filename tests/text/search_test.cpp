// The character-stepping scans: FindText, FindTextBackward, ReplaceSubtext, SplitText.
// In the byte rows, \xB0 and friends are first bytes of two-byte characters; "\xE4\xB8\xAD"
// is a three-byte UTF-8 character, which the stepping rule reads as one two-byte character
// plus the first byte of the next one.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/text/text_printers.h"
#include "text/text.h"

namespace tellavox {
namespace {

using std::nullopt;

std::string Opt(std::optional<int32_t> v) { return v ? std::to_string(*v) : "omitted"; }

// ---- FindText ----------------------------------------------------------------------------

struct FindRow {
  const char* text;  // nullptr: the absent Text
  const char* sub;
  std::optional<int32_t> start;
  bool ignoreCase;
  int32_t expected;
};

void PrintTo(const FindRow& r, std::ostream* os) {
  *os << "text " << Escaped(r.text ? r.text : "(absent)") << " sub "
      << Escaped(r.sub ? r.sub : "(absent)") << " start " << Opt(r.start)
      << (r.ignoreCase ? " ignoreCase" : "") << " -> " << r.expected;
}

class FindTextTest : public testing::TestWithParam<FindRow> {};

TEST_P(FindTextTest, Position) {
  const FindRow& r = GetParam();
  EXPECT_EQ(FindText(r.text, r.sub, {.start = r.start, .ignoreCase = r.ignoreCase}), r.expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Region, FindTextTest, testing::Values(
    FindRow{"abcabc", "b", nullopt, false, 2},
    FindRow{"abcabc", "b", 3, false, 5},
    FindRow{"abcabc", "b", 0, false, 2},
    FindRow{"abcabc", "b", 1, false, 2},
    FindRow{"abcabc", "b", -7, false, 2},
    FindRow{"abcabc", "b", 6, false, -1},
    FindRow{"abcabc", "b", 7, false, -1},
    FindRow{"abcabc", "b", INT32_MAX, false, -1},
    FindRow{"abc", "x", nullopt, false, -1},
    FindRow{"abc", "c", nullopt, false, 3},
    FindRow{"abc", "abc", nullopt, false, 1},
    FindRow{"abc", "abcd", nullopt, false, -1},
    FindRow{"abcabc", "abc", 2, false, 4},
    FindRow{"abcabc", "abc", 5, false, -1},  // only "bc" left in the region
    FindRow{"aaa", "aa", 2, false, 2}));

INSTANTIATE_TEST_SUITE_P(EmptyAndAbsent, FindTextTest, testing::Values(
    FindRow{"abc", "", 2, false, 1},  // found at 1 whatever start is
    FindRow{"abc", "", 3, false, 1},
    FindRow{"abc", nullptr, nullopt, false, 1},
    FindRow{"abc", "", 4, false, -1},  // but not when the region is empty
    FindRow{"", "", nullopt, false, -1},
    FindRow{nullptr, nullptr, nullopt, false, -1},
    FindRow{nullptr, "a", nullopt, false, -1},
    FindRow{"", "a", 1, false, -1}));

INSTANTIATE_TEST_SUITE_P(CharacterStepping, FindTextTest, testing::Values(
    FindRow{"\xB0\x41\x41", "A", nullopt, false, 3},  // the first 'A' is a second byte
    FindRow{"\xB0\x41", "A", nullopt, false, -1},
    FindRow{"\x80\x41\x41", "A", nullopt, false, 3},  // any high byte leads, not only GBK's
    FindRow{"\xFF\x41", "A", nullopt, false, -1},
    FindRow{"\xB0\x61\x61\x62", "ab", nullopt, false, 3},
    FindRow{"\xB0\x41\xB0\x41", "\x41\xB0", nullopt, false, -1},  // would straddle two chars
    FindRow{"\xB0\x41\xB0\x41", "\xB0\x41", 2, false, 3},
    // A start on a second byte is taken as a character start, and stepping goes on from it.
    FindRow{"\xB0\x41\x41", "A", 2, false, 2},
    FindRow{"\xB0\xB0\x41", "A", nullopt, false, 3},
    FindRow{"\xB0\xB0\x41", "A", 2, false, -1},
    // After an odd run of high bytes the next ASCII byte is a second byte and is skipped.
    FindRow{"\xE4\xB8\xAD<b>", "<", nullopt, false, -1},
    FindRow{"\xE4\xB8\xAD<b>", "b>", nullopt, false, 5},
    FindRow{"\xE4\xB8\xAD\xE6\x96\x87<b>", "<b>", nullopt, false, 7}));

INSTANTIATE_TEST_SUITE_P(CutOffCharacter, FindTextTest, testing::Values(
    FindRow{"a\xB0", "\xB0", nullopt, false, 2},  // compared before the scan ends
    FindRow{"\xB0", "\xB0", nullopt, false, 1},
    FindRow{"ab\xB0", "b\xB0", nullopt, false, 2},
    FindRow{"a\xB0", "\xB0\x41", nullopt, false, -1},
    FindRow{"a\xB0", "a", 2, false, -1}));

INSTANTIATE_TEST_SUITE_P(AsciiFolding, FindTextTest, testing::Values(
    FindRow{"x user-agent: y", "User-Agent:", nullopt, true, 3},
    FindRow{"x user-agent: y", "User-Agent:", nullopt, false, -1},
    FindRow{"ABC", "abc", nullopt, true, 1},
    FindRow{"aXbx", "x", nullopt, false, 4},
    FindRow{"aXbx", "x", nullopt, true, 2},
    FindRow{"\xB0\x41", "\xB0\x61", nullopt, true, 1},  // second bytes are folded too
    FindRow{"\xB0\x41", "\xB0\x61", nullopt, false, -1},
    FindRow{"\xC1\x41", "\xE1\x41", nullopt, true, -1},  // no Latin-1 folding
    FindRow{"a[", "{", nullopt, true, -1},             // 0x5B and 0x7B are not letters
    FindRow{"a@", "`", nullopt, true, -1}));
// clang-format on

// ---- FindTextBackward --------------------------------------------------------------------

class FindTextBackwardTest : public testing::TestWithParam<FindRow> {};

TEST_P(FindTextBackwardTest, Position) {
  const FindRow& r = GetParam();
  EXPECT_EQ(FindTextBackward(r.text, r.sub, {.start = r.start, .ignoreCase = r.ignoreCase}),
            r.expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Region, FindTextBackwardTest, testing::Values(
    FindRow{"a.b.c", ".", nullopt, false, 4},
    FindRow{"a.b.c", ".", 4, false, 2},
    FindRow{"a.b.c", ".", 5, false, 4},  // an occurrence ending just before start counts
    FindRow{"a.b.c", ".", 2, false, -1},
    FindRow{"a.b.c", ".", 1, false, -1},
    FindRow{"a.b.c", ".", 0, false, -1},
    FindRow{"a.b.c", ".", -3, false, -1},
    FindRow{"a.b.c", ".", 100, false, 4},
    FindRow{"a.b.c", ".", INT32_MAX, false, 4},
    FindRow{"aaa", "aa", nullopt, false, 2},  // overlapping occurrences count
    FindRow{"ab", "b", 2, false, -1},
    FindRow{"ab", "b", 3, false, 2},
    FindRow{"abcd", "bc", 3, false, -1},  // starts before start but reaches it
    FindRow{"abcd", "bc", 4, false, 2},
    FindRow{"abc", "x", nullopt, false, -1}));

INSTANTIATE_TEST_SUITE_P(EmptyAndAbsent, FindTextBackwardTest, testing::Values(
    FindRow{"abc", "", nullopt, false, 1},
    FindRow{"abc", nullptr, 2, false, 1},
    FindRow{"abc", "", 1, false, -1},
    FindRow{"", "", nullopt, false, -1},
    FindRow{nullptr, ".", nullopt, false, -1}));

INSTANTIATE_TEST_SUITE_P(CharacterStepping, FindTextBackwardTest, testing::Values(
    FindRow{"\xB0\x41\x41", "A", nullopt, false, 3},
    FindRow{"\xB0\x41\x41", "A", 3, false, -1},  // only the second byte lies before 3
    FindRow{"A\xB0\x41", "A", nullopt, false, 1},
    FindRow{"\xE4\xB8\xAD.", ".", nullopt, false, -1},
    // The region may end inside a character; a one-byte occurrence there still counts.
    FindRow{"\xB0\x41", "\xB0", 2, false, 1},
    FindRow{"\xB0\x41", "\xB0\x41", 2, false, -1},
    FindRow{"a\xB0", "\xB0", nullopt, false, 2},  // cut-off character as a candidate
    FindRow{"aXbx", "X", nullopt, false, 2},
    FindRow{"aXbx", "X", nullopt, true, 4},
    FindRow{"\xB0\x41.\xB0\x61", "\xB0\x41", nullopt, true, 4}));
// clang-format on

// ---- ReplaceSubtext ----------------------------------------------------------------------

struct ReplaceRow {
  const char* text;
  const char* sub;
  const char* replacement;  // nullptr: omitted
  std::optional<int32_t> start;
  std::optional<int32_t> count;
  bool caseSensitive;
  const char* expected;
};

void PrintTo(const ReplaceRow& r, std::ostream* os) {
  *os << "text " << Escaped(r.text ? r.text : "(absent)") << " sub "
      << Escaped(r.sub ? r.sub : "(absent)") << " replacement "
      << (r.replacement ? Escaped(r.replacement) : "omitted") << " start " << Opt(r.start)
      << " count " << Opt(r.count) << (r.caseSensitive ? " caseSensitive" : "") << " -> "
      << Escaped(r.expected);
}

class ReplaceSubtextTest : public testing::TestWithParam<ReplaceRow> {};

TEST_P(ReplaceSubtextTest, Result) {
  const ReplaceRow& r = GetParam();
  ReplaceOptions options{.start = r.start, .count = r.count, .caseSensitive = r.caseSensitive};
  Text got = r.replacement ? ReplaceSubtext(r.text, r.sub, r.replacement, options)
                           : ReplaceSubtext(r.text, r.sub, options);
  EXPECT_EQ(got, Text(r.expected));
  EXPECT_TRUE(!got.IsEmpty() || got.IsAbsent()) << "an empty result must be absent";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Main, ReplaceSubtextTest, testing::Values(
    ReplaceRow{"a SET-COOKIE b set-cookie", "Set-Cookie", "Set-Cookie", nullopt, nullopt, false,
               "a Set-Cookie b Set-Cookie"},
    ReplaceRow{"aaa", "aa", "b", nullopt, nullopt, true, "ba"},
    ReplaceRow{"aaaaa", "aa", "b", nullopt, nullopt, true, "bba"},
    ReplaceRow{"x:Set-Cookie:y", "Set-Cookie:", nullptr, nullopt, nullopt, false, "x:y"},
    ReplaceRow{"ABab", "ab", "-", nullopt, nullopt, false, "--"},  // folding by default
    ReplaceRow{"ABab", "ab", "-", nullopt, nullopt, true, "AB-"},
    ReplaceRow{"aa", "a", "aa", nullopt, nullopt, true, "aaaa"},  // inserted text not searched
    ReplaceRow{"abab", "ab", "ba", nullopt, nullopt, true, "baba"},
    ReplaceRow{"a.b", ".", "\xA1\xA1", nullopt, nullopt, true, "a\xA1\xA1" "b"},
    ReplaceRow{"abcab", "cabx", "-", nullopt, nullopt, true, "abcab"},
    ReplaceRow{"a", "a", "", nullopt, nullopt, true, ""}));

INSTANTIATE_TEST_SUITE_P(StartAndCount, ReplaceSubtextTest, testing::Values(
    ReplaceRow{"a.b.c.d", ".", "-", nullopt, 2, true, "a-b-c.d"},
    ReplaceRow{"a.b.c.d", ".", "-", nullopt, 1, true, "a-b.c.d"},
    ReplaceRow{"a.b.c.d", ".", "-", nullopt, 0, true, "a.b.c.d"},
    ReplaceRow{"a.b.c.d", ".", "-", nullopt, -1, true, "a-b-c-d"},
    ReplaceRow{"a.b.c.d", ".", "-", nullopt, 9, true, "a-b-c-d"},
    ReplaceRow{"a.b.c", ".", "-", 3, nullopt, true, "a.b-c"},
    ReplaceRow{"a.b.c", ".", "-", 2, nullopt, true, "a-b-c"},
    ReplaceRow{"a.b.c", ".", "-", 0, nullopt, true, "a-b-c"},
    ReplaceRow{"a.b.c", ".", "-", -5, nullopt, true, "a-b-c"},
    ReplaceRow{"a.b.c", "c", "X", 5, nullopt, true, "a.b.X"},
    ReplaceRow{"a.b.c", "c", "X", 6, nullopt, true, "a.b.c"},
    ReplaceRow{"a.b.c.d", ".", "-", 3, 1, true, "a.b-c.d"}));

INSTANTIATE_TEST_SUITE_P(EmptyAndAbsent, ReplaceSubtextTest, testing::Values(
    ReplaceRow{"", "a", "b", nullopt, nullopt, true, ""},
    ReplaceRow{nullptr, "a", "b", nullopt, nullopt, true, ""},
    ReplaceRow{"abc", "", "x", nullopt, nullopt, true, "abc"},
    ReplaceRow{"abc", nullptr, "x", nullopt, nullopt, false, "abc"},
    ReplaceRow{"abc", "b", nullptr, nullopt, nullopt, false, "ac"}));

INSTANTIATE_TEST_SUITE_P(CharacterStepping, ReplaceSubtextTest, testing::Values(
    ReplaceRow{"\xB0\x41\x41", "A", "x", nullopt, nullopt, true, "\xB0\x41x"},
    ReplaceRow{"\xB0\x41\x41", "A", "x", 2, nullopt, true, "\xB0xx"},  // start on a second byte
    ReplaceRow{"\xE4\xB8\xAD<b>", "<", "[", nullopt, nullopt, true, "\xE4\xB8\xAD<b>"},
    ReplaceRow{"\xB0\x41\xB0\x41", "\x41\xB0", "-", nullopt, nullopt, true, "\xB0\x41\xB0\x41"},
    ReplaceRow{"\xB0\x41", "\xB0\x61", "z", nullopt, nullopt, false, "z"},  // second bytes fold
    ReplaceRow{"\xB0\x41", "\xB0\x61", "z", nullopt, nullopt, true, "\xB0\x41"},
    ReplaceRow{"\xC1\x41", "\xE1\x41", "z", nullopt, nullopt, false, "\xC1\x41"}));

INSTANTIATE_TEST_SUITE_P(CutOffCharacter, ReplaceSubtextTest, testing::Values(
    // Reached as a candidate (only a one-byte sub gets there): dropped.
    ReplaceRow{"ab\xB0", "x", "y", nullopt, nullopt, true, "ab"},
    ReplaceRow{"ab\xB0", "b", "B", nullopt, nullopt, true, "aB"},
    ReplaceRow{"ab\xB0", "x", "y", 3, nullopt, true, "ab"},
    ReplaceRow{"\xB0", "x", "y", nullopt, nullopt, true, ""},
    // Matched before the scan would drop it.
    ReplaceRow{"ab\xB0", "\xB0", "Z", nullopt, nullopt, true, "abZ"},
    // Fewer bytes left than the sub: copied unchanged.
    ReplaceRow{"ab\xB0", "xy", "z", nullopt, nullopt, true, "ab\xB0"},
    // The count ran out first: the rest is copied unchanged.
    ReplaceRow{"ab\xB0", "a", "A", nullopt, 1, true, "Ab\xB0"},
    ReplaceRow{"ab\xB0", "b", "x", nullopt, 1, true, "ax\xB0"}));
// clang-format on

// ---- SplitText ---------------------------------------------------------------------------

struct SplitRow {
  const char* text;
  const char* delimiter;
  std::vector<std::string> items;
};

void PrintTo(const SplitRow& r, std::ostream* os) {
  *os << "text " << Escaped(r.text ? r.text : "(absent)") << " delimiter "
      << Escaped(r.delimiter ? r.delimiter : "(absent)") << " -> " << r.items.size() << " items";
}

class SplitTextTest : public testing::TestWithParam<SplitRow> {};

TEST_P(SplitTextTest, Items) {
  const SplitRow& r = GetParam();
  TextList list = SplitText(r.text, r.delimiter);
  EXPECT_EQ(ItemCount(list), static_cast<int32_t>(r.items.size()));
  EXPECT_EQ(ItemsOf(list), r.items);
  for (const Text& item : list.Items()) {
    EXPECT_TRUE(!item.IsEmpty() || item.IsAbsent()) << "empty items must be absent";
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Main, SplitTextTest, testing::Values(
    SplitRow{"a\r\n\r\nb\r\n", "\r\n", {"a", "", "b"}},
    SplitRow{"\r\na", "\r\n", {"", "a"}},
    SplitRow{"abc", ".", {"abc"}},
    SplitRow{"a.b.c", ".", {"a", "b", "c"}},
    SplitRow{".", ".", {""}},
    SplitRow{"..", ".", {"", ""}},
    SplitRow{"a..b", ".", {"a", "", "b"}},
    SplitRow{"a.b.", ".", {"a", "b"}},  // a delimiter at the very end yields no item
    SplitRow{"a.b..", ".", {"a", "b", ""}},
    SplitRow{"aaa", "aa", {"", "a"}},
    SplitRow{"a.b", ".bc", {"a.b"}},
    SplitRow{"ab", "abc", {"ab"}}));

INSTANTIATE_TEST_SUITE_P(EmptyAndAbsent, SplitTextTest, testing::Values(
    SplitRow{"", ".", {}},
    SplitRow{nullptr, ".", {}},
    SplitRow{"", "", {}},
    SplitRow{"a.b", "", {"a.b"}},
    SplitRow{"a.b", nullptr, {"a.b"}}));

INSTANTIATE_TEST_SUITE_P(CharacterStepping, SplitTextTest, testing::Values(
    SplitRow{"\xB0.a.b", ".", {"\xB0.a", "b"}},
    SplitRow{"\xE4\xB8\xAD.x", ".", {"\xE4\xB8\xAD.x"}},
    SplitRow{"\xE4\xB8\xAD\xE6\x96\x87.x", ".", {"\xE4\xB8\xAD\xE6\x96\x87", "x"}},
    SplitRow{"a.\xB0", ".", {"a", "\xB0"}},       // a cut-off character stays in the last item
    SplitRow{"a\xB0", "\xB0", {"a"}},             // compared before the scan ends
    SplitRow{"ab\xB0", "\xB0\x41", {"ab\xB0"}}));
// clang-format on

}  // namespace
}  // namespace tellavox
