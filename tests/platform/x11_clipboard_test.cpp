// X11Clipboard against a private Xvfb: copies by other programs (xclip) and by the program
// itself, and owners that never answer, trickle or hand out too much. Every test process
// has its own display, so no test sees another's clipboard.
#include "platform/linux/x11/x11_clipboard.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <QClipboard>
#include <QGuiApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/x11_test_support.h"

namespace tellavox {
namespace {

using std::chrono::milliseconds;
using testing::Child;
using testing::PumpUntil;
using Clock = std::chrono::steady_clock;

// The same pattern the test owner hands out in its incr mode.
std::string Pattern(size_t bytes) {
  std::string s(bytes, ' ');
  for (size_t i = 0; i < bytes; ++i) s[i] = static_cast<char>('a' + (i * 7 + i / 26) % 26);
  return s;
}

std::unique_ptr<Child> Xclip(const std::string& text) {
  return std::make_unique<Child>(
      std::vector<std::string>{"xclip", "-selection", "clipboard", "-quiet"}, text);
}

std::unique_ptr<Child> Owner(std::vector<std::string> args) {
  args.insert(args.begin(), X11_TEST_OWNER);
  auto owner = std::make_unique<Child>(args, "");
  EXPECT_TRUE(owner->WaitForLine("owner", 5000)) << "the test owner did not take the clipboard";
  return owner;
}

struct Seen {
  ClipboardChange change;
  Clock::time_point at;
};

class X11ClipboardTest : public ::testing::Test {
 protected:
  static constexpr milliseconds kBound{800};

  void SetUp() override { clipboard_ = MakeClipboard({kBound, size_t{16} << 20}); }

  std::unique_ptr<X11Clipboard> MakeClipboard(SelectionLimits limits) {
    auto clipboard = std::make_unique<X11Clipboard>(limits);
    clipboard->Watch([this](const ClipboardChange& c) { seen_.push_back({c, Clock::now()}); });
    EXPECT_TRUE(clipboard->IsWatching());
    return clipboard;
  }

  // Waits for the n-th report; the longest the event loop was held meanwhile goes to `stall`.
  bool WaitForReports(size_t n, int ms, milliseconds* stall = nullptr) {
    return PumpUntil([&] { return seen_.size() >= n; }, ms, stall);
  }

  std::vector<Seen> seen_;
  std::unique_ptr<X11Clipboard> clipboard_;
};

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

// A read that a newer copy supersedes keeps its window until the owner's answer is in: an
// owner answering into a window that is gone receives an X error, which ends Xlib programs.
TEST_F(X11ClipboardTest, AnOwnerAnsweringASupersededReadReceivesNoError) {
  auto slow = Owner({"offer", "30", "300", "UTF8_STRING", "UTF8_STRING", "slow"});
  ASSERT_TRUE(PumpUntil([&] { return slow->Output().find("request") != std::string::npos; }, 5000));
  auto xclip = Xclip("newer");
  ASSERT_TRUE(WaitForReports(1, 5000));
  EXPECT_EQ(seen_[0].change.text.Bytes(), "newer");
  EXPECT_EQ(slow->WaitForExit(5000), 0);
  std::string said = slow->Output();
  EXPECT_NE(said.find("answered"), std::string::npos) << said;
  EXPECT_EQ(said.find("error"), std::string::npos) << said;
  PumpUntil([] { return false; }, 300);
  EXPECT_EQ(seen_.size(), 1u) << "the superseded read was reported";
}

// Real owners (xclip, xsel) frozen right after taking the clipboard, for 3 s, well past the
// read's bound: the copy counts as one of no text, and once the owner goes on it answers into
// a window that is still there; it lives on and hands its text to the next program.
struct FrozenCase {
  const char* name;
  std::vector<std::string> argv;
  friend void PrintTo(const FrozenCase& row, std::ostream* os) { *os << row.name; }
};

class X11ClipboardFrozenOwnerTest : public X11ClipboardTest,
                                    public ::testing::WithParamInterface<FrozenCase> {};

TEST_P(X11ClipboardFrozenOwnerTest, AnOwnerFrozenPastTheBoundLivesOn) {
  auto start = Clock::now();
  Child owner(GetParam().argv, "frozen", {"LD_PRELOAD=" FREEZE_ON_OWN});
  ASSERT_TRUE(testing::WaitForClipboardOwner(5000));
  ASSERT_TRUE(WaitForReports(1, 5000));
  EXPECT_EQ(seen_[0].change.text.Bytes(), "");
  PumpUntil([&] { return Clock::now() - start >= milliseconds(3000); }, 4000);
  owner.Signal(SIGCONT);
  PumpUntil([] { return false; }, 500);
  EXPECT_TRUE(owner.Running()) << "it ended with " << owner.WaitForExit(0);
  Child reader({"xclip", "-o", "-selection", "clipboard"}, "");
  EXPECT_EQ(reader.WaitForOutput(5000), "frozen");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Owners, X11ClipboardFrozenOwnerTest, ::testing::Values(
    FrozenCase{"Xclip", {"xclip", "-selection", "clipboard", "-quiet"}},
    FrozenCase{"Xsel", {"xsel", "--clipboard", "--input", "--nodetach"}}),
    [](const auto& row) { return std::string(row.param.name); });
// clang-format on

// An owner that answers after the bound (as one busy for 2.5 s does with the real 2 s one):
// the copy has counted as one of no text, and the late answer costs the owner nothing.
TEST_F(X11ClipboardTest, AnOwnerAnsweringAfterTheBoundReceivesNoError) {
  auto late = Owner({"offer", "30", "1300", "UTF8_STRING", "UTF8_STRING", "late"});
  ASSERT_TRUE(WaitForReports(1, 5000));
  EXPECT_EQ(seen_[0].change.text.Bytes(), "");
  ASSERT_TRUE(late->WaitForLine("answered", 5000));
  EXPECT_EQ(late->Output().find("error"), std::string::npos) << late->Output();
  // The late answer is not reported.
  PumpUntil([] { return false; }, 300);
  EXPECT_EQ(seen_.size(), 1u);
}

// xclip holding more than the size bound (16 MB) while the program watches: the copy counts
// as one of no text at once, its transfer is still taken to its end, so xclip is free to hand
// it to the next program that pastes.
TEST_F(X11ClipboardTest, ACopyOverTheSizeBoundIsTakenToItsEndSoOthersCanPasteIt) {
  const std::string big(17 << 20, 'x');
  auto start = Clock::now();
  auto xclip = Xclip(big);
  ASSERT_TRUE(WaitForReports(1, 10000));
  EXPECT_EQ(seen_[0].change.text.Bytes(), "");
  EXPECT_LT(seen_[0].at - start, milliseconds(5000));
  Child reader({"xclip", "-o", "-selection", "clipboard"}, "");
  std::string pasted = reader.WaitForOutput(10000);
  EXPECT_EQ(pasted.size(), big.size()) << "the paste did not come whole";
  EXPECT_TRUE(xclip->Running());
}

// Copies in quick bursts (5 copies 3 ms apart): every xclip that loses the clipboard ends by
// itself with 0 (an X error would have ended it with 1), and the text that stayed is the last
// one reported of its burst, never an empty one.
TEST_F(X11ClipboardTest, BurstsOfCopiesLeaveEveryOwnerAlive) {
  constexpr int kBursts = 10;
  std::vector<std::unique_ptr<Child>> owners;
  for (int b = 0; b < kBursts; ++b) {
    size_t before = seen_.size();
    for (int i = 0; i < 5; ++i) {
      // Appended, not "b" + std::to_string(b): GCC 12 at -O2 takes that for an overlapping copy.
      std::string word = "b";
      word.append(std::to_string(b)).append("w").append(std::to_string(i));
      owners.push_back(Xclip(word));
      std::this_thread::sleep_for(milliseconds(3));
    }
    ASSERT_TRUE(WaitForReports(before + 1, 5000)) << "burst " << b;
    PumpUntil([] { return false; }, 300);
    Child reader({"xclip", "-o", "-selection", "clipboard"}, "");
    std::string stayed = reader.WaitForOutput(5000);
    EXPECT_EQ(seen_.back().change.text.Bytes(), stayed) << "burst " << b;
  }
  int alive = 0;
  for (size_t k = 0; k < owners.size(); ++k) {
    int code = owners[k]->WaitForExit(2000);
    if (code == -1 && owners[k]->Running()) {
      ++alive;
    } else {
      EXPECT_EQ(code, 0) << "owner " << k << " died";
    }
  }
  EXPECT_EQ(alive, 1);  // the clipboard's current owner
  for (const Seen& seen : seen_) EXPECT_NE(seen.change.text.Bytes(), "");
}

TEST_F(X11ClipboardTest, ContentFromBeforeWatchIsNotReportedButTheNextCopyIs) {
  clipboard_->StopWatching();
  auto before = Xclip("before");
  ASSERT_TRUE(testing::WaitForClipboardOwner(5000));
  clipboard_ = MakeClipboard({kBound, size_t{16} << 20});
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

TEST_F(X11ClipboardTest, AHungOwnerGivesAnEmptyReportAfterTheBoundWithoutHoldingTheCaller) {
  auto start = Clock::now();
  auto hung = Owner({"hung", "30"});
  milliseconds stall{0};
  ASSERT_TRUE(WaitForReports(1, 5000, &stall));
  auto took = std::chrono::duration_cast<milliseconds>(seen_[0].at - start);
  EXPECT_EQ(seen_[0].change.text.Bytes(), "");
  EXPECT_GE(took, kBound);
  EXPECT_LT(took, kBound + milliseconds(1500));
  EXPECT_LT(stall, milliseconds(100)) << "the event loop was held";

  // The reader is free again: the next copy comes through.
  auto xclip = Xclip("next");
  ASSERT_TRUE(WaitForReports(2, 5000));
  EXPECT_EQ(seen_[1].change.text.Bytes(), "next");
}

TEST_F(X11ClipboardTest, ACopyWhileAHungOwnerIsReadSupersedesItsRead) {
  clipboard_ = MakeClipboard({milliseconds(10000), size_t{16} << 20});
  auto hung = Owner({"hung", "30"});
  PumpUntil([] { return false; }, 200);
  auto start = Clock::now();
  auto xclip = Xclip("newer");
  ASSERT_TRUE(WaitForReports(1, 5000));
  EXPECT_LT(seen_[0].at - start, milliseconds(2000));
  EXPECT_EQ(seen_[0].change.text.Bytes(), "newer");  // the hung read was never reported
}

TEST_F(X11ClipboardTest, AnIncrementalTransferArrivesWhole) {
  auto owner = Owner({"incr", "1000000", "4096", "0", "30"});
  ASSERT_TRUE(WaitForReports(1, 5000));
  EXPECT_TRUE(seen_[0].change.text.Bytes() == Pattern(1000000))
      << seen_[0].change.text.Length() << " bytes arrived";
}

// An incremental transfer that trickles past the bound counts as a copy of no text, and is
// still taken to its end: the owner finishes it without an X error.
TEST_F(X11ClipboardTest, ASlowIncrementalTransferIsCutAtTheBoundAndTakenToItsEnd) {
  auto start = Clock::now();
  auto owner = Owner({"incr", "40000", "4096", "200", "30"});
  milliseconds stall{0};
  ASSERT_TRUE(WaitForReports(1, 5000, &stall));
  EXPECT_EQ(seen_[0].change.text.Bytes(), "");
  EXPECT_GE(seen_[0].at - start, kBound);
  EXPECT_LT(seen_[0].at - start, kBound + milliseconds(1500));
  EXPECT_LT(stall, milliseconds(100)) << "the event loop was held";
  EXPECT_TRUE(owner->WaitForLine("done", 6000)) << "the transfer never ended: " << owner->Output();
  PumpUntil([] { return false; }, 300);
  EXPECT_EQ(owner->Output().find("error"), std::string::npos) << owner->Output();
  EXPECT_EQ(seen_.size(), 1u);
}

TEST_F(X11ClipboardTest, TextOverTheSizeBoundCountsAsNoText) {
  clipboard_ = MakeClipboard({kBound, 64 << 10});
  auto whole = Xclip(std::string(100 << 10, 'w'));  // one property
  ASSERT_TRUE(WaitForReports(1, 5000));
  EXPECT_EQ(seen_[0].change.text.Bytes(), "");
  auto start = Clock::now();
  auto pieces = Owner({"incr", "100000", "4096", "0", "30"});  // announced too big
  ASSERT_TRUE(WaitForReports(2, 5000));
  EXPECT_EQ(seen_[1].change.text.Bytes(), "");
  EXPECT_LT(seen_[1].at - start, kBound);  // refused at once, not timed out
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
  clipboard_ = MakeClipboard({milliseconds(10000), size_t{16} << 20});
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
}  // namespace tellavox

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
