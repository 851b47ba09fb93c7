// What a native Wayland window without data-control passes on: copies, not the compositor's
// announcements of the selection at focus changes.
#include "platform/linux/focus_only_clipboard.h"

#include <gtest/gtest.h>

#include <vector>

namespace tellavox {
namespace {

// Reports whatever a test announces, as the toolkit's clipboard does.
class Announcer : public Clipboard {
 public:
  void Watch(std::function<void(const ClipboardChange&)> changed) override {
    listener = std::move(changed);
  }
  void StopWatching() override { listener = nullptr; }
  void SetText(std::string_view utf8) override { listener({Text(utf8), true}); }
  std::function<void(const ClipboardChange&)> listener;
};

struct Case {
  const char* name;
  bool focusedAtWatch;
  std::vector<const char*> announced;
  std::vector<const char*> passed;
};

TEST(FocusOnlyClipboard, PassesCopiesNotFocusAnnouncements) {
  const Case cases[] = {
      {"first focus shows what was there before", false, {"before", "ice"}, {"ice"}},
      {"empty at first focus", false, {"", "ice"}, {"ice"}},
      {"empty on a later focus change", true, {"ice", "", "cream"}, {"ice", "cream"}},
      {"same text announced again on focus", true, {"ice", "ice", "", "ice"}, {"ice"}},
      {"focused at watch: the first is a copy",
       true,
       {"ice", "cream", "ice"},
       {"ice", "cream", "ice"}},
  };
  for (const Case& c : cases) {
    auto inner = std::make_unique<Announcer>();
    Announcer& announcer = *inner;
    FocusOnlyClipboard clipboard(std::move(inner), [&] { return c.focusedAtWatch; });
    std::vector<std::string> passed;
    clipboard.Watch(
        [&](const ClipboardChange& change) { passed.emplace_back(change.text.View()); });
    for (const char* text : c.announced) announcer.listener({Text(text), false});
    EXPECT_EQ(passed, std::vector<std::string>(c.passed.begin(), c.passed.end())) << c.name;
  }
}

TEST(FocusOnlyClipboard, OwnContentAlwaysPasses) {
  auto inner = std::make_unique<Announcer>();
  Announcer& announcer = *inner;
  FocusOnlyClipboard clipboard(std::move(inner), [] { return false; });
  std::vector<std::pair<std::string, bool>> passed;
  clipboard.Watch([&](const ClipboardChange& change) {
    passed.emplace_back(std::string(change.text.View()), change.own);
  });
  clipboard.SetText("mine");
  announcer.listener({Text("mine"), false});  // announced again at the next focus change
  clipboard.SetText("mine");
  std::vector<std::pair<std::string, bool>> expected = {{"mine", true}, {"mine", true}};
  EXPECT_EQ(passed, expected);
  clipboard.StopWatching();
  EXPECT_FALSE(announcer.listener);
}

}  // namespace
}  // namespace tellavox
