// The backend choice in a Wayland session, the choice of clipboard path, and the
// data-control clipboard where no compositor answers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/desktop_clipboard.h"
#include "platform/linux/wayland/wayland_clipboard.h"
#include "platform/linux/wayland/wayland_session.h"

namespace tellavox {
namespace {

struct Env {
  const char* wayland;
  const char* x11;
  const char* qpa;
  bool xcb;
};

TEST(ShouldPreferXWayland, OnlyInAWaylandSessionWithAnXDisplayAndNoChoiceOfTheUser) {
  const Env cases[] = {
      {"wayland-0", ":0", nullptr, true},     {"wayland-0", ":0", "", true},
      {"wayland-0", ":0", "wayland", false},  {"wayland-0", ":0", "xcb", false},
      {"wayland-0", nullptr, nullptr, false}, {"wayland-0", "", nullptr, false},
      {nullptr, ":0", nullptr, false},        {"", ":0", nullptr, false},
  };
  for (const Env& e : cases) {
    EXPECT_EQ(ShouldPreferXWayland(e.wayland, e.x11, e.qpa), e.xcb)
        << (e.wayland ? e.wayland : "-") << " " << (e.x11 ? e.x11 : "-") << " "
        << (e.qpa ? e.qpa : "-");
  }
}

TEST(ChooseClipboardPath, DataControlWheneverOfferedElseQtsOwnPath) {
  struct Row {
    bool dataControl;
    const char* qt;
    bool late;  // a compositor answered that is not GNOME's
    ClipboardPath path;
  };
  const Row rows[] = {
      {true, "xcb", false, ClipboardPath::kDataControl},
      {true, "xcb", true, ClipboardPath::kDataControl},
      {true, "wayland", false, ClipboardPath::kDataControl},
      {false, "xcb", false, ClipboardPath::kX11},
      {false, "xcb", true, ClipboardPath::kX11Late},
      {false, "wayland", false, ClipboardPath::kFocusOnly},
      {false, "wayland", true, ClipboardPath::kFocusOnly},
      {false, "wayland-egl", false, ClipboardPath::kFocusOnly},
      {false, "offscreen", false, ClipboardPath::kX11},
      {false, "offscreen", true, ClipboardPath::kX11},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(ChooseClipboardPath(r.dataControl, r.qt, r.late), r.path)
        << r.dataControl << " " << r.qt << " " << r.late;
  }
  DesktopClipboard focusOnly{nullptr, ClipboardPath::kFocusOnly};
  DesktopClipboard x11{nullptr, ClipboardPath::kX11};
  DesktopClipboard late{nullptr, ClipboardPath::kX11Late};
  EXPECT_FALSE(focusOnly.HearsUnfocusedCopies());
  EXPECT_FALSE(focusOnly.HearsCopiesLate());
  EXPECT_TRUE(x11.HearsUnfocusedCopies());
  EXPECT_FALSE(x11.HearsCopiesLate());
  EXPECT_TRUE(late.HearsUnfocusedCopies());
  EXPECT_TRUE(late.HearsCopiesLate());
}

// Restores the variables a test changes.
class Environment : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      saved_.emplace_back(value ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  void TearDown() override {
    for (size_t i = 0; i < std::size(kNames); ++i) {
      if (saved_[i]) {
        setenv(kNames[i], saved_[i]->c_str(), 1);
      } else {
        unsetenv(kNames[i]);
      }
    }
  }
  static constexpr const char* kNames[] = {"WAYLAND_DISPLAY", "DISPLAY", "QT_QPA_PLATFORM",
                                           "XDG_RUNTIME_DIR"};
  std::vector<std::optional<std::string>> saved_;
};

TEST_F(Environment, SetsXcbInAWaylandSessionAndKeepsTheUsersChoice) {
  setenv("WAYLAND_DISPLAY", "wayland-0", 1);
  setenv("DISPLAY", ":0", 1);
  unsetenv("QT_QPA_PLATFORM");
  EXPECT_TRUE(PreferXWaylandInWaylandSession());
  EXPECT_STREQ(std::getenv("QT_QPA_PLATFORM"), "xcb");
  setenv("QT_QPA_PLATFORM", "wayland", 1);
  EXPECT_FALSE(PreferXWaylandInWaylandSession());
  EXPECT_STREQ(std::getenv("QT_QPA_PLATFORM"), "wayland");
}

TEST_F(Environment, NoDataControlWithoutACompositor) {
  unsetenv("WAYLAND_DISPLAY");
  EXPECT_EQ(WaylandClipboard::Connect(500), nullptr);
  // A session whose compositor is not running: the socket is not there.
  char dir[] = "/tmp/tellavox-wl-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  setenv("XDG_RUNTIME_DIR", dir, 1);
  setenv("WAYLAND_DISPLAY", "wayland-77", 1);
  EXPECT_EQ(WaylandClipboard::Connect(500), nullptr);
  rmdir(dir);
}

}  // namespace
}  // namespace tellavox
