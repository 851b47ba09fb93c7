#include "platform/codepage.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <locale.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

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
                    ToCp936Row{"IpaLetters", "[həˈləʊ]", "[h?'l??]"},
                    // Best fit: what 936 lacks becomes its closest form before '?'.
                    ToCp936Row{"Diacritics", "naïve façade", "naive facade"},
                    ToCp936Row{"DiacriticIn936Stays", "café", "caf\xA8\xA6"},
                    ToCp936Row{"Spaces", "ice\u00A0cream\u2009x\u202Fy\u2002z", "ice cream x y z"},
                    ToCp936Row{"InvisiblesDropped",
                               "co\u00ADoperate\u200B\u200C\u200D\u2060\uFEFFs", "cooperates"},
                    ToCp936Row{"Ligatures", "\uFB01ne \uFB02ow \u0153uvre", "fine flow oeuvre"},
                    ToCp936Row{"QuotesAndDashesOutside936", "\u201Eq\u201C \u2039a\u203A \u2012",
                               ",,q\xA1\xB0 <a> -"},
                    ToCp936Row{"QuotesAndDashesIn936Stay", "\u201Cq\u201D \u2013 \u2014",
                               "\xA1\xB0q\xA1\xB1 \xA8\x43 \xA1\xAA"},
                    ToCp936Row{"NoCloseForm", "\u2764\uFE0F \U0001F600", "? ?"},
                    ToCp936Row{"InvalidByte",
                               "a\xFF"
                               "b",
                               "a?b"},
                    ToCp936Row{"CutOffSequence", "a\xE4\xBD", "a?"},
                    // A bad sequence is one '?' for its lead and the continuation bytes after
                    // it; the bytes that follow are characters of their own.
                    ToCp936Row{"LeadWithoutContinuation",
                               "\xE4"
                               "AB\xF0\x9F"
                               "c",
                               "?AB?c"},
                    ToCp936Row{"Overlong", "\xC0\x80|\xE0\x80\x80|\xF0\x80\x80\x80", "??|?|?"},
                    ToCp936Row{"Surrogate", "\xED\xA0\x80x", "?x"},
                    ToCp936Row{"AboveUnicode", "\xF4\x90\x80\x80\xF5", "??"},
                    ToCp936Row{"StrayContinuations", "\x80\xBF", "??"},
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

// glibc's direct converter on one character at a time: what each character converted to
// before conversion went through code points; nothing when it cannot convert all of it.
class DirectIconv {
 public:
  DirectIconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~DirectIconv() { iconv_close(cd_); }
  std::optional<std::string> operator()(const std::string& in) {
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char out[32];
    char* dst = out;
    size_t dstLeft = sizeof(out);
    size_t rc = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    if (rc == static_cast<size_t>(-1) || srcLeft != 0) return std::nullopt;
    return std::string(out, static_cast<size_t>(dst - out));
  }

 private:
  iconv_t cd_;
};

std::string Utf8Of(char32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (cp >> 18));
    s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

// Splits at '\n', which no 936 character contains (second bytes are 0x40 and above).
std::vector<std::string> Lines(std::string_view s) {
  std::vector<std::string> lines;
  for (size_t at = 0; at <= s.size();) {
    size_t end = std::min(s.find('\n', at), s.size());
    lines.emplace_back(s.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

TEST(Utf8ToCp936Test, EveryCharacterConvertsAsTheDirectConverterDoesIt) {
  // All of Unicode in one text, one character a line: the same as each alone through glibc's
  // UTF-8 to 936 converter with its transliteration under C.UTF-8, '?' where that one fails;
  // or nothing, for the invisible characters that are dropped.
  locale_t translit = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  ASSERT_NE(translit, static_cast<locale_t>(0));
  locale_t before = uselocale(translit);
  std::vector<char32_t> points;
  std::string all;
  for (char32_t cp = 1; cp <= 0x10FFFF; ++cp) {
    if (cp == '\n' || (cp >= 0xD800 && cp <= 0xDFFF)) continue;
    points.push_back(cp);
    all += Utf8Of(cp);
    all += '\n';
  }
  const std::vector<std::string> lines = Lines(Utf8ToCp936(all).View());
  ASSERT_EQ(lines.size(), points.size() + 1);
  DirectIconv direct("CP936//TRANSLIT", "UTF-8");
  int mismatches = 0;
  std::vector<char32_t> dropped;
  for (size_t i = 0; i < points.size() && mismatches < 10; ++i) {
    const std::string want = direct(Utf8Of(points[i])).value_or("?");
    if (lines[i].empty() && !want.empty()) {
      dropped.push_back(points[i]);
    } else if (lines[i] != want) {
      ++mismatches;
      ADD_FAILURE() << "U+" << std::hex << static_cast<uint32_t>(points[i]) << " gives " << lines[i]
                    << ", not " << want;
    }
  }
  // Those glibc spells as '-' or '?' (the soft hyphen, the joiners): none of them a letter
  // 936 holds or one with a close form.
  EXPECT_LT(dropped.size(), 4400u);
  for (char32_t cp : {U'\u00AD', U'\u200C', U'\u200D'}) {
    EXPECT_NE(std::find(dropped.begin(), dropped.end(), cp), dropped.end())
        << "U+" << std::hex << static_cast<uint32_t>(cp);
  }
  for (char32_t cp : dropped) {
    const std::string want = direct(Utf8Of(cp)).value_or("?");
    EXPECT_TRUE(want == "?" || want == "-")
        << "U+" << std::hex << static_cast<uint32_t>(cp) << " has the close form " << want;
  }
  uselocale(before);
  freelocale(translit);
}

TEST(Cp936ToUtf8Test, EveryCharacterConvertsAsTheDirectConverterDoesIt) {
  // Every single byte and every lead byte with every second byte, one a line.
  std::vector<std::string> items;
  for (int a = 1; a < 0x100; ++a) {
    if (a != '\n') items.emplace_back(1, static_cast<char>(a));
  }
  for (int a = 0x81; a <= 0xFE; ++a) {
    for (int b = 0x40; b <= 0xFF; ++b)
      items.push_back({static_cast<char>(a), static_cast<char>(b)});
  }
  std::string all;
  for (const std::string& item : items) all += item + '\n';
  const std::vector<std::string> lines = Lines(Cp936ToUtf8(Text(all)));
  ASSERT_EQ(lines.size(), items.size() + 1);
  DirectIconv direct("UTF-8", "CP936");
  int converted = 0, mismatches = 0;
  for (size_t i = 0; i < items.size() && mismatches < 10; ++i) {
    const std::optional<std::string> want = direct(items[i]);
    if (!want) {
      // Not a 936 character: U+FFFD for its first byte, the second byte on its own.
      if (lines[i].rfind("\xEF\xBF\xBD", 0) != 0) ADD_FAILURE() << i << ": " << lines[i];
      continue;
    }
    ++converted;
    if (lines[i] != *want) {
      ++mismatches;
      ADD_FAILURE() << "item " << i << " gives " << lines[i] << ", not " << *want;
    }
  }
  EXPECT_GT(converted, 21000);  // GBK holds about 21,900 characters
}

TEST(Utf8ToCp936Test, LongMixedTextsConvertCharacterByCharacter) {
  // Far longer than one conversion chunk, with a '?' and a bad byte in every unit.
  std::string utf8, want;
  for (int i = 0; i < 20000; ++i) {
    utf8 +=
        "\xE8\xAF\x8D"
        "a\xF0\x9F\x98\x80\xFF\xE4"
        "b";  // 词a😀, 0xFF, a lone lead, b
    want +=
        "\xB4\xCA"
        "a???b";
  }
  EXPECT_EQ(Utf8ToCp936(utf8), Text(want));
}

}  // namespace
}  // namespace tellavox
