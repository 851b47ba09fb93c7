// X11Clipboard against owners that misbehave or are treated badly: superseded, frozen, late,
// hung, trickling, or holding more than the size bound. None of them may receive an X error or
// be left waiting, and none may hold the caller. Runs under the X11 clipboard tests' main.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/x11_clipboard_fixture.h"

namespace tellavox::x11_test {
namespace {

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

}  // namespace
}  // namespace tellavox::x11_test
