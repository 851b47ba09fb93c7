// X11Clipboard against a private Xvfb: copies by other programs (xclip) and by the program
// itself, in every text target, marked secret or not, and watching started and stopped. Every
// test process has its own display, so no test sees another's clipboard.
#include "platform/linux/x11/x11_clipboard.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "tests/platform/x11_clipboard_fixture.h"

namespace tellavox::x11_test {
namespace {

struct CopyCase {
  const char* name;
  std::string utf8;
  std::string cp936;
  friend void PrintTo(const CopyCase& row, std::ostream* os) { *os << row.name; }
};

class X11ClipboardCopyTest : public X11ClipboardTest,
                             public ::testing::WithParamInterface<CopyCase> {};

TEST_P(X11ClipboardCopyTest, ACopyByAnotherProgramIsReportedWithItsTextIn936) {
  auto xclip = Xclip(GetParam().utf8);
  ASSERT_TRUE(WaitForReports(1, 5000));
  PumpUntil([] { return false; }, 200);  // nothing more comes of one copy
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_EQ(seen_[0].change.text.Bytes(), GetParam().cp936);
  EXPECT_FALSE(seen_[0].change.own);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, X11ClipboardCopyTest, ::testing::Values(
    CopyCase{"Ascii", "ice cream", "ice cream"},
    CopyCase{"Chinese", "你好，世界", "\xC4\xE3\xBA\xC3\xA3\xAC\xCA\xC0\xBD\xE7"},
    CopyCase{"LineBreaksAndTabs", "a\r\nb\tc\n", "a\r\nb\tc\n"},
    CopyCase{"NotIn936", "x\xF0\x9F\x98\x80y", "x?y"},
    CopyCase{"BestFit", "na\xC3\xAF" "ve\xC2\xA0" "caf\xC3\xA9", "naive caf\xA8\xA6"},
    CopyCase{"ThreeMegabytesIncrementally", std::string(3 << 20, 'q'), std::string(3 << 20, 'q')}),
    [](const auto& row) { return std::string(row.param.name); });
// clang-format on

// Owners that hand out text only in one of the older targets, each answered in the type the
// owner chose; and what an owner offers besides text does not matter.
struct TargetCase {
  const char* name;
  std::vector<std::string> offer;  // target, type, value; ...
  std::string cp936;
  bool noText = false;
  friend void PrintTo(const TargetCase& row, std::ostream* os) { *os << row.name; }
};

class X11ClipboardTargetTest : public X11ClipboardTest,
                               public ::testing::WithParamInterface<TargetCase> {};

TEST_P(X11ClipboardTargetTest, TheOwnersTextIsReadInTheBestTargetItOffers) {
  std::vector<std::string> args{"offer", "30", "0"};
  args.insert(args.end(), GetParam().offer.begin(), GetParam().offer.end());
  auto owner = Owner(args);
  ASSERT_TRUE(WaitForReports(1, 5000));
  EXPECT_EQ(seen_[0].change.text.Bytes(), GetParam().cp936);
  EXPECT_EQ(seen_[0].change.noText, GetParam().noText);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Targets, X11ClipboardTargetTest, ::testing::Values(
    TargetCase{"TextAsCompoundText",
               {"TEXT", "COMPOUND_TEXT", "na\xEFve \x1B$)A\xC4\xE3\xBA\xC3"}, "naive \xC4\xE3\xBA\xC3"},
    TargetCase{"TextAsString", {"TEXT", "STRING", "caf\xE9"}, "caf\xA8\xA6"},
    TargetCase{"TextAsUtf8", {"TEXT", "UTF8_STRING", "\xE4\xBD\xA0\xE5\xA5\xBD"}, "\xC4\xE3\xBA\xC3"},
    TargetCase{"CompoundTextOnly", {"COMPOUND_TEXT", "COMPOUND_TEXT", "x\x1B-L\xD0\xD1y"},
               "x\xA7\xD1\xA7\xD2y"},
    TargetCase{"PlainTextAsLatin1", {"text/plain", "text/plain", "caf\xE9"}, "caf\xA8\xA6"},
    TargetCase{"Utf8BeforeString",
               {"STRING", "STRING", "latin", "UTF8_STRING", "UTF8_STRING", "unicode"}, "unicode"},
    TargetCase{"StringBeforeText",
               {"text/plain", "text/plain", "plain", "TEXT", "STRING", "text",
                "STRING", "STRING", "string"}, "string"},
    TargetCase{"ImageOnly", {"image/png", "image/png", "\x89PNG"}, "", true},
    // Data of a type that is not text is not text, whatever target it answers.
    TargetCase{"IntegerAnswerGoesOnToTheNextTarget",
               {"UTF8_STRING", "INTEGER", "\x01", "STRING", "STRING", "fallback"}, "fallback"},
    TargetCase{"AtomAnswerOnlyIsNoText", {"UTF8_STRING", "ATOM", "B\x01"}, "", true},
    TargetCase{"FileListOnly", {"text/uri-list", "text/uri-list", "file:///tmp/a"}, "", true}),
    [](const auto& row) { return std::string(row.param.name); });
// clang-format on

// Password managers mark what they copy with a hint target; its value, not its presence,
// makes the content secret.
struct HintCase {
  const char* name;
  std::string hint;
  bool secret;
  friend void PrintTo(const HintCase& row, std::ostream* os) { *os << row.name; }
};

class X11ClipboardHintTest : public X11ClipboardTest,
                             public ::testing::WithParamInterface<HintCase> {};

TEST_P(X11ClipboardHintTest, ContentMarkedSecretIsNeverReportedNorWhenItComesBackUnmarked) {
  auto owner = Owner({"offer", "30", "0", "UTF8_STRING", "UTF8_STRING", "Tr0ub4dor&3",
                      "x-kde-passwordManagerHint", "x-kde-passwordManagerHint", GetParam().hint});
  if (GetParam().secret) {
    // Its text is taken only to be remembered.
    EXPECT_TRUE(PumpUntil(
        [&] { return owner->Output().find("request UTF8_STRING") != std::string::npos; }, 5000))
        << "the hint was never asked for: " << owner->Output();
    EXPECT_FALSE(WaitForReports(1, 1000));
  } else {
    ASSERT_TRUE(WaitForReports(1, 5000));
    EXPECT_EQ(seen_[0].change.text.Bytes(), "Tr0ub4dor&3");
  }
  // The same text put back without the mark, as a clipboard manager restores its history.
  size_t before = seen_.size();
  owner.reset();
  auto back = Xclip("Tr0ub4dor&3");
  if (GetParam().secret) {
    EXPECT_FALSE(WaitForReports(before + 1, 1000))
        << "the secret came back: " << seen_.back().change.text.Bytes();
  } else {
    ASSERT_TRUE(WaitForReports(before + 1, 5000));
    EXPECT_EQ(seen_.back().change.text.Bytes(), "Tr0ub4dor&3");
  }
  // The next copy is heard as usual.
  before = seen_.size();
  auto xclip = Xclip("after");
  ASSERT_TRUE(WaitForReports(before + 1, 5000));
  EXPECT_EQ(seen_.back().change.text.Bytes(), "after");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Hints, X11ClipboardHintTest, ::testing::Values(
    HintCase{"Secret", "secret", true},
    HintCase{"SecretWithLineBreak", "secret\n", true},
    HintCase{"OtherValue", "public", false},
    HintCase{"Empty", "", false},
    HintCase{"SecretInLongerValue", "not secret", false}),
    [](const auto& row) { return std::string(row.param.name); });
// clang-format on

TEST_F(X11ClipboardTest, ContentFromBeforeWatchIsNotReportedButTheNextCopyIs) {
  clipboard_->StopWatching();
  auto before = Xclip("before");
  ASSERT_TRUE(testing::WaitForClipboardOwner(5000));
  clipboard_ = MakeClipboard({});
  PumpUntil([] { return false; }, 500);
  EXPECT_TRUE(seen_.empty());

  auto after = Xclip("after");
  ASSERT_TRUE(WaitForReports(1, 5000));
  EXPECT_EQ(seen_[0].change.text.Bytes(), "after");
}

// A program closing is not a copy: its window and its connection going away change nothing
// the user did. The same program taking the clipboard again is one.
TEST_F(X11ClipboardTest, AnOwnerGoingAwayIsNoChangeButTakingTheClipboardAgainIs) {
  auto xclip = Xclip("gone soon");
  ASSERT_TRUE(WaitForReports(1, 5000));
  xclip.reset();  // ends it: its window and its client go
  EXPECT_FALSE(WaitForReports(2, 1000)) << "reported: " << seen_.back().change.text.Bytes();

  QGuiApplication::clipboard()->setText(QStringLiteral("one"));
  ASSERT_TRUE(WaitForReports(2, 5000));
  QGuiApplication::clipboard()->setText(QStringLiteral("two"));
  ASSERT_TRUE(WaitForReports(3, 5000));
  EXPECT_EQ(seen_[1].change.text.Bytes(), "one");
  EXPECT_EQ(seen_[2].change.text.Bytes(), "two");
}

TEST_F(X11ClipboardTest, AnOwnerWithoutTargetsIsAskedForStringInLatin1) {
  auto owner = Owner({"string", "caf\xE9", "30"});
  ASSERT_TRUE(WaitForReports(1, 5000));
  EXPECT_EQ(seen_[0].change.text.Bytes(), "caf\xA8\xA6");  // é in 936
}

TEST_F(X11ClipboardTest, SetTextIsReportedAsOwnAndAPlainQtCopyIsNot) {
  clipboard_->SetText("你好 [həˈləʊ]");
  ASSERT_TRUE(WaitForReports(1, 5000));
  EXPECT_EQ(seen_[0].change.text.Bytes(), "\xC4\xE3\xBA\xC3 [h?'l??]");  // ˈ best fits as '
  EXPECT_TRUE(seen_[0].change.own);

  // Other programs get it as the Unicode text it is, also what code page 936 cannot hold.
  Child reader({"xclip", "-o", "-selection", "clipboard"}, "");
  EXPECT_EQ(reader.WaitForOutput(5000), "你好 [həˈləʊ]");

  // A copy a user makes in one of the program's widgets is an ordinary copy.
  QGuiApplication::clipboard()->setText(QStringLiteral("pane copy"));
  ASSERT_TRUE(WaitForReports(2, 5000));
  EXPECT_EQ(seen_[1].change.text.Bytes(), "pane copy");
  EXPECT_FALSE(seen_[1].change.own);
}

TEST_F(X11ClipboardTest, StopWatchingDuringAHungReadReturnsAtOnceAndReportsNothingMore) {
  clipboard_ = MakeClipboard({});
  auto hung = Owner({"hung", "30"});
  PumpUntil([] { return false; }, 200);
  auto start = Clock::now();
  clipboard_->StopWatching();
  EXPECT_LT(Clock::now() - start, milliseconds(200));
  auto xclip = Xclip("unheard");
  ASSERT_TRUE(testing::WaitForClipboardOwner(5000));
  PumpUntil([] { return false; }, 500);
  EXPECT_TRUE(seen_.empty());

  clipboard_->Watch([this](const ClipboardChange& c) { seen_.push_back({c, Clock::now()}); });
  auto again = Xclip("heard");
  ASSERT_TRUE(WaitForReports(1, 5000));
  EXPECT_EQ(seen_[0].change.text.Bytes(), "heard");
}

}  // namespace
}  // namespace tellavox::x11_test

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  if (!tellavox::testing::StartPrivateXvfb()) {
    std::fprintf(stderr, "no Xvfb\n");
    return 1;
  }
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  QGuiApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
