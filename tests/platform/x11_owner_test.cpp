// X11Clipboard against owners that misbehave or are treated badly: superseded, frozen, late,
// hung, trickling, or holding more than the size bound. None of them may receive an X error or
// be left waiting, and none may hold the caller. Runs under the X11 clipboard tests' main.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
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

// Real owners (xclip, xsel) frozen right after taking the clipboard, for 3 s (a program busy
// at that moment): nothing is reported meanwhile, no copy of no text either, and once the
// owner goes on its text is, as the newest copy's; it answers into a window that is still
// there, lives on and hands its text to the next program.
struct FrozenCase {
  const char* name;
  std::vector<std::string> argv;
  friend void PrintTo(const FrozenCase& row, std::ostream* os) { *os << row.name; }
};

class X11ClipboardFrozenOwnerTest : public X11ClipboardTest,
                                    public ::testing::WithParamInterface<FrozenCase> {};

TEST_P(X11ClipboardFrozenOwnerTest, AnOwnerFrozenForSecondsIsReportedWithItsTextOnceItGoesOn) {
  auto start = Clock::now();
  Child owner(GetParam().argv, "frozen", {"LD_PRELOAD=" FREEZE_ON_OWN});
  ASSERT_TRUE(testing::WaitForClipboardOwner(5000));
  EXPECT_FALSE(WaitForReports(1, 3000))
      << "reported while frozen: \"" << seen_[0].change.text.Bytes() << "\"";
  auto resumed = Clock::now();
  owner.Signal(SIGCONT);
  ASSERT_TRUE(WaitForReports(1, 5000));
  EXPECT_EQ(seen_[0].change.text.Bytes(), "frozen");
  EXPECT_GE(seen_[0].at, resumed);
  EXPECT_GE(seen_[0].at - start, milliseconds(3000));
  PumpUntil([] { return false; }, 300);
  EXPECT_EQ(seen_.size(), 1u);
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

// Owners that answer late (busy for 2.5 s before their answer to the text, and one whose
// TARGETS answer comes that late as well): the text is reported when it comes, and nothing
// before it; the late answer costs the owner nothing.
TEST_F(X11ClipboardTest, AnOwnerAnsweringLateIsReportedWithItsText) {
  for (const char* delay : {"1300", "2500"}) {
    SCOPED_TRACE(delay);
    seen_.clear();
    auto start = Clock::now();
    auto late = Owner({"offer", "30", delay, "UTF8_STRING", "UTF8_STRING", "late"});
    ASSERT_TRUE(WaitForReports(1, 10000));
    EXPECT_EQ(seen_[0].change.text.Bytes(), "late");
    EXPECT_FALSE(seen_[0].change.noText);
    // Asked for TARGETS, then for the text: two delays.
    EXPECT_GE(seen_[0].at - start, 2 * milliseconds(std::atoi(delay)));
    EXPECT_EQ(late->Output().find("error"), std::string::npos) << late->Output();
    PumpUntil([] { return false; }, 300);
    EXPECT_EQ(seen_.size(), 1u);
  }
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

// Copies over the size bound (1 MB here) by owners of each kind: the test's owner and xsel
// announce the size of their incremental transfer, which is then not started at all (the
// owner would be held for nothing; the test's owner serves one transfer at a time); xclip
// announces none, so its transfer is taken to its end. Each copy counts as one of no text,
// and the owner lives on and hands its whole text to the next program that pastes, without an
// X error.
struct BigCopyCase {
  const char* name;
  std::vector<std::string> argv;  // after it has taken the clipboard, it prints "owner"
  bool announces;                 // whether its transfer announces the size
  const char* target;             // the one it hands its text out as
  friend void PrintTo(const BigCopyCase& row, std::ostream* os) { *os << row.name; }
};

class X11ClipboardBigCopyTest : public X11ClipboardTest,
                                public ::testing::WithParamInterface<BigCopyCase> {};

TEST_P(X11ClipboardBigCopyTest, ACopyOverTheSizeBoundLeavesItsOwnerFreeForTheNextPaste) {
  constexpr size_t kBytes = 3000000;
  clipboard_ = MakeClipboard({size_t{1} << 20});
  const BigCopyCase& row = GetParam();
  const bool ours = row.argv[0] == "owner";
  std::unique_ptr<Child> owner;
  if (ours) {
    owner = Owner({"incr", std::to_string(kBytes), "65536", "0", "30"});
  } else {
    owner = std::make_unique<Child>(row.argv, Pattern(kBytes));
  }
  auto start = Clock::now();
  ASSERT_TRUE(WaitForReports(1, 10000));
  EXPECT_EQ(seen_[0].change.text.Bytes(), "");
  EXPECT_FALSE(seen_[0].change.noText);
  if (row.announces) {
    EXPECT_LT(seen_[0].at - start, milliseconds(1000));
  }
  // What the program still takes off the owner has ended by now.
  PumpUntil([] { return false; }, 1000);
  Child reader({"xclip", "-o", "-selection", "clipboard", "-t", row.target}, "");
  const std::string pasted = reader.WaitForOutput(10000);
  EXPECT_EQ(pasted.size(), kBytes) << "the next paste did not come whole";
  EXPECT_TRUE(pasted == Pattern(kBytes));
  EXPECT_TRUE(owner->Running());
  EXPECT_EQ(owner->Output().find("error"), std::string::npos) << owner->Output();
  PumpUntil([] { return false; }, 300);
  EXPECT_EQ(seen_.size(), 1u);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Owners, X11ClipboardBigCopyTest, ::testing::Values(
    BigCopyCase{"TestOwner", {"owner"}, true, "UTF8_STRING"},
    BigCopyCase{"Xsel", {"xsel", "--clipboard", "--input", "--nodetach"}, true, "STRING"},
    BigCopyCase{"Xclip", {"xclip", "-selection", "clipboard", "-quiet"}, false, "UTF8_STRING"}),
    [](const auto& row) { return std::string(row.param.name); });
// clang-format on

// xclip hands a big copy out incrementally and from then on hears every property change of
// the window it handed it to, taking any deletion there for one by whoever it serves now. So
// the reads of a newer copy, made while xclip still hands the big one to another program's
// paste, must not happen in that window: the paste would lose a piece for each of them.
TEST_F(X11ClipboardTest, TheNextCopysReadLeavesAPasteOfTheBigOneBeforeItWhole) {
  const std::string big = Pattern(8 << 20);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    seen_.clear();
    auto xclip = Xclip(big);
    ASSERT_TRUE(WaitForReports(1, 10000));
    ASSERT_EQ(seen_[0].change.text.Length(), big.size());
    Child paste({"xclip", "-o", "-selection", "clipboard"}, "");
    PumpUntil([] { return false; }, 100);  // the paste's transfer under way
    auto newer = Xclip("newer");
    ASSERT_TRUE(WaitForReports(2, 5000));
    EXPECT_EQ(seen_[1].change.text.Bytes(), "newer");
    const std::string pasted = paste.WaitForOutput(10000);
    EXPECT_EQ(pasted.size(), big.size()) << "the paste came short";
    EXPECT_TRUE(pasted == big);
  }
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

// A hung owner never answers: nothing is reported (it has not said it holds no text), the
// caller is never held, and the next copy comes through.
TEST_F(X11ClipboardTest, AHungOwnerIsNotReportedAndHoldsNeitherTheCallerNorTheNextCopy) {
  auto hung = Owner({"hung", "30"});
  milliseconds stall{0};
  EXPECT_FALSE(WaitForReports(1, 3000, &stall))
      << "reported: \"" << seen_[0].change.text.Bytes() << "\"";
  EXPECT_LT(stall, milliseconds(100)) << "the event loop was held";

  auto xclip = Xclip("next");
  ASSERT_TRUE(WaitForReports(1, 5000));
  EXPECT_EQ(seen_[0].change.text.Bytes(), "next");
}

TEST_F(X11ClipboardTest, ACopyWhileAHungOwnerIsReadSupersedesItsRead) {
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

// Incremental transfers that trickle for seconds (40 KB in pieces 200 ms apart; 8 MB that
// stutters, 300 ms before each of its pieces) arrive whole, however long they take, without
// holding the caller or costing the owner an X error.
TEST_F(X11ClipboardTest, ASlowIncrementalTransferArrivesWholeHoweverLongItTakes) {
  struct Trickle {
    size_t bytes, chunk;
    int intervalMs;
  };
  for (const Trickle& t : {Trickle{40000, 4096, 200}, Trickle{8000000, 1 << 20, 300}}) {
    SCOPED_TRACE(t.bytes);
    seen_.clear();
    const size_t pieces = (t.bytes + t.chunk - 1) / t.chunk;
    auto start = Clock::now();
    auto owner = Owner({"incr", std::to_string(t.bytes), std::to_string(t.chunk),
                        std::to_string(t.intervalMs), "30"});
    milliseconds stall{0};
    ASSERT_TRUE(WaitForReports(1, 15000, &stall));
    EXPECT_TRUE(seen_[0].change.text.Bytes() == Pattern(t.bytes))
        << seen_[0].change.text.Length() << " bytes arrived";
    EXPECT_GE(seen_[0].at - start, milliseconds(t.intervalMs) * pieces);
    // Only the small one: taking 8 MB in holds the event loop by itself.
    if (t.bytes < 100000) {
      EXPECT_LT(stall, milliseconds(100)) << "the event loop was held";
    }
    EXPECT_TRUE(owner->WaitForLine("done", 5000)) << owner->Output();
    EXPECT_EQ(owner->Output().find("error"), std::string::npos) << owner->Output();
  }
}

TEST_F(X11ClipboardTest, TextOverTheSizeBoundCountsAsNoText) {
  clipboard_ = MakeClipboard({64 << 10});
  auto whole = Xclip(std::string(100 << 10, 'w'));  // one property
  ASSERT_TRUE(WaitForReports(1, 5000));
  EXPECT_EQ(seen_[0].change.text.Bytes(), "");
  auto start = Clock::now();
  auto pieces = Owner({"incr", "100000", "4096", "0", "30"});  // announced too big
  ASSERT_TRUE(WaitForReports(2, 5000));
  EXPECT_EQ(seen_[1].change.text.Bytes(), "");
  EXPECT_LT(seen_[1].at - start, milliseconds(800));  // refused at once
}

}  // namespace
}  // namespace tellavox::x11_test
