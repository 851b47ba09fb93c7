#include "platform/fake/fake_clipboard.h"

namespace tellavox {

void FakeClipboard::Watch(std::function<void(const ClipboardChange&)> changed) {
  ++watches;
  listener_ = std::move(changed);
}

void FakeClipboard::StopWatching() {
  ++stops;
  listener_ = nullptr;
}

void FakeClipboard::SetText(const Text& text) {
  setTexts.push_back(text);
  Report({text, true});
}

void FakeClipboard::Copy(const Text& text) { Report({text, false}); }

void FakeClipboard::Report(const ClipboardChange& change) {
  if (!listener_) return;
  auto listener = listener_;  // the listener may stop watching while it runs
  listener(change);
}

}  // namespace tellavox
