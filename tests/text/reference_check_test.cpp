// Every short text over a few telling bytes (an ASCII letter in both cases, a high byte that
// starts a two-byte character, the delimiter or space of the operation) against the literal
// versions in reference_text.h. The alphabets are small enough to enumerate completely, so
// every alignment of a match against the character boundaries, and every cut-off character,
// is met.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/text/reference_text.h"
#include "tests/text/text_printers.h"
#include "text/text.h"

namespace tellavox {
namespace {

std::vector<std::string> AllStrings(std::string_view alphabet, size_t maxLength) {
  std::vector<std::string> out = {""};
  for (size_t begin = 0; begin < out.size(); ++begin) {
    if (out[begin].size() == maxLength) continue;
    for (char c : alphabet) out.push_back(out[begin] + c);
  }
  return out;
}

std::string Opt(std::optional<int32_t> v) { return v ? std::to_string(*v) : "omitted"; }

const std::vector<std::optional<int32_t>> kStarts = {std::nullopt, -1, 0, 1, 2, 3, 5, 7};

TEST(ReferenceCheckTest, FindTextAndFindTextBackward) {
  std::vector<std::string> texts = AllStrings("aA\xB0", 6);
  std::vector<std::string> subs = AllStrings("aA\xB0", 2);
  for (const std::string& t : texts) {
    for (const std::string& s : subs) {
      for (std::optional<int32_t> start : kStarts) {
        for (bool fold : {false, true}) {
          FindOptions o{.start = start, .ignoreCase = fold};
          int32_t forward = FindText(Text(t), Text(s), o);
          int32_t backward = FindTextBackward(Text(t), Text(s), o);
          int32_t wantForward = reference::FindText(t, s, start, fold);
          int32_t wantBackward = reference::FindTextBackward(t, s, start, fold);
          if (forward != wantForward || backward != wantBackward) {
            ADD_FAILURE() << "text " << Escaped(t) << " sub " << Escaped(s) << " start "
                          << Opt(start) << " ignoreCase " << fold << ": FindText " << forward
                          << " (want " << wantForward << "), FindTextBackward " << backward
                          << " (want " << wantBackward << ")";
            return;
          }
        }
      }
    }
  }
}

TEST(ReferenceCheckTest, ReplaceSubtext) {
  std::vector<std::string> texts = AllStrings("aA\xB0", 5);
  std::vector<std::string> subs = AllStrings("aA\xB0", 2);
  const std::vector<std::optional<int32_t>> starts = {std::nullopt, 0, 2, 3, 5};
  const std::vector<std::optional<int32_t>> counts = {std::nullopt, 0, 1, 2, -3};
  for (const std::string& t : texts) {
    for (const std::string& s : subs) {
      for (const char* r : {"", "x"}) {
        for (std::optional<int32_t> start : starts) {
          for (std::optional<int32_t> count : counts) {
            for (bool cs : {false, true}) {
              Text got = ReplaceSubtext(Text(t), Text(s), Text(r),
                                        {.start = start, .count = count, .caseSensitive = cs});
              std::string want = reference::ReplaceSubtext(t, s, r, start, count, cs);
              if (got.View() != want) {
                ADD_FAILURE() << "text " << Escaped(t) << " sub " << Escaped(s)
                              << " by "
                              // clang-format off
                              << Escaped(r) << " start " << Opt(start) << " count "
                              << Opt(count) << " caseSensitive " << cs << ": got "
                              << Escaped(got.View()) << ", want " << Escaped(want);
                // clang-format on
                return;
              }
            }
          }
        }
      }
    }
  }
}

TEST(ReferenceCheckTest, SplitText) {
  std::vector<std::string> texts = AllStrings("a.\xB0", 7);
  std::vector<std::string> delimiters = AllStrings("a.\xB0", 2);
  for (const std::string& t : texts) {
    for (const std::string& d : delimiters) {
      std::vector<std::string> got = ItemsOf(SplitText(Text(t), Text(d)));
      std::vector<std::string> want = reference::SplitText(t, d);
      if (got != want) {
        // clang-format off
        ADD_FAILURE() << "text " << Escaped(t) << " delimiter " << Escaped(d) << ": "
                      << got.size() << " items, want " << want.size();
        // clang-format on
        return;
      }
    }
  }
}

TEST(ReferenceCheckTest, TrimBothEnds) {
  // clang-format off
  for (const std::string& t : AllStrings(" \xA1" "a", 8)) {
    // clang-format on
    std::string got(TrimBothEnds(Text(t)).View());
    ASSERT_EQ(got, reference::TrimBothEnds(t)) << "text " << Escaped(t);
  }
}

TEST(ReferenceCheckTest, ToLowerCase) {
  // clang-format off
  for (const std::string& t : AllStrings("A\xB0" "a", 7)) {
    // clang-format on
    std::string got(ToLowerCase(Text(t)).View());
    ASSERT_EQ(got, reference::ToLowerCase(t)) << "text " << Escaped(t);
  }
}

TEST(ReferenceCheckTest, TextToIntWithinTheWholeRange) {
  // '1', '-', ' ', and the pieces of the full-width '1' (0xA3 0xB1) and space (0xA1 0xA1).
  for (const std::string& t : AllStrings("1- \xA3\xB1\xA1", 5)) {
    ASSERT_EQ(TextToIntWithin(Text(t), INT32_MIN, INT32_MAX),
              reference::TextToIntWithin(t, INT32_MIN, INT32_MAX))
        << "text " << Escaped(t);
  }
}

TEST(ReferenceCheckTest, TextToIntWithin) {
  // As above, with '0' and '9' for leading zeros and numbers at the edges of the ranges.
  const std::pair<int64_t, int64_t> ranges[] = {{0, 65535}, {-1, 1}, {0, 0}, {10, 99}};
  for (const std::string& t : AllStrings("109- \xA3\xB1", 5)) {
    for (const auto& [min, max] : ranges) {
      ASSERT_EQ(TextToIntWithin(Text(t), min, max), reference::TextToIntWithin(t, min, max))
          << "text " << Escaped(t) << " in " << min << ".." << max;
    }
  }
}

}  // namespace
}  // namespace tellavox
