// X11Clipboard against a private Xvfb: copies by other programs (xclip) and by the program
// itself, and owners that never answer, trickle or hand out too much. Every test process
// has its own display, so no test sees another's clipboard.
#include "platform/linux/x11/x11_clipboard.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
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
    CopyCase{"ThreeMegabytesIncrementally", std::string(3 << 20, 'q'), std::string(3 << 20, 'q')}),
    [](const auto& row) { return std::string(row.param.name); });
// clang-format on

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

TEST_F(X11ClipboardTest, AnOwnerThatGoesAwayLeavesNoText) {
  auto xclip = Xclip("gone soon");
  ASSERT_TRUE(WaitForReports(1, 5000));
  xclip.reset();  // ends it: its content goes with it
  ASSERT_TRUE(WaitForReports(2, 5000));
  EXPECT_EQ(seen_[1].change.text.Bytes(), "");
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

TEST_F(X11ClipboardTest, ASlowIncrementalTransferIsCutAtTheBound) {
  auto start = Clock::now();
  auto owner = Owner({"incr", "1000000", "4096", "100", "30"});
  milliseconds stall{0};
  ASSERT_TRUE(WaitForReports(1, 5000, &stall));
  EXPECT_EQ(seen_[0].change.text.Bytes(), "");
  EXPECT_GE(seen_[0].at - start, kBound);
  EXPECT_LT(seen_[0].at - start, kBound + milliseconds(1500));
  EXPECT_LT(stall, milliseconds(100)) << "the event loop was held";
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
  EXPECT_EQ(seen_[0].change.text.Bytes(), "\xC4\xE3\xBA\xC3 [h??l??]");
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
