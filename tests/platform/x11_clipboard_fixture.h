// What the X11Clipboard tests share: a clipboard watching a private Xvfb (the tests' main
// starts it), and the owners they copy with (xclip, the misbehaving test owner).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/linux/x11/x11_clipboard.h"
#include "tests/platform/x11_test_support.h"

namespace tellavox::x11_test {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using testing::Child;
using testing::PumpUntil;

// The same pattern the test owner hands out in its incr mode.
inline std::string Pattern(size_t bytes) {
  std::string s(bytes, ' ');
  for (size_t i = 0; i < bytes; ++i) s[i] = static_cast<char>('a' + (i * 7 + i / 26) % 26);
  return s;
}

inline std::unique_ptr<Child> Xclip(const std::string& text) {
  return std::make_unique<Child>(
      std::vector<std::string>{"xclip", "-selection", "clipboard", "-quiet"}, text);
}

inline std::unique_ptr<Child> Owner(std::vector<std::string> args) {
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
  void SetUp() override { clipboard_ = MakeClipboard({}); }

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

}  // namespace tellavox::x11_test
