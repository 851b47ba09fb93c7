#include "platform/fake/fake_clipboard.h"

#include "platform/codepage.h"

namespace tellavox {

void FakeClipboard::Watch(std::function<void(const ClipboardChange&)> changed) {
  ++watches;
  listener_ = std::move(changed);
}

void FakeClipboard::StopWatching() {
  ++stops;
  listener_ = nullptr;
}

void FakeClipboard::SetText(std::string_view utf8) {
  setTexts.emplace_back(utf8);
  Report({Utf8ToCp936(utf8), true});
}

void FakeClipboard::Copy(const Text& text) { Report({text, false}); }

void FakeClipboard::CopyNoText() { Report({Text(), false, true}); }

void FakeClipboard::Select(const Text& text, bool own) {
  if (selectionWatched) Report({text, own, false, true});
}

void FakeClipboard::Report(const ClipboardChange& change) {
  if (!listener_) return;
  auto listener = listener_;  // the listener may stop watching while it runs
  listener(change);
}

}  // namespace tellavox
