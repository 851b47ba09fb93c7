/*
 * Filters the inner clipboard's announcements down to real copies: own changes always pass, the
 * first foreign announcement is swallowed if no window had focus when Watch began, and empty or
 * repeated text is dropped, with last_ tracking what was last seen.
 */
#include "platform/linux/focus_only_clipboard.h"

namespace tellavox {

FocusOnlyClipboard::FocusOnlyClipboard(std::unique_ptr<Clipboard> inner,
                                       std::function<bool()> windowHasFocus)
    : inner_(std::move(inner)), windowHasFocus_(std::move(windowHasFocus)) {}

void FocusOnlyClipboard::Watch(std::function<void(const ClipboardChange&)> changed) {
  firstIsOld_ = !windowHasFocus_();
  inner_->Watch([this, changed = std::move(changed)](const ClipboardChange& change) {
    if (change.own) {
      // Recording own text means its re-announcement at a later focus change matches last_ and is
      // dropped.
      last_ = change.text;
      return changed(change);
    }
    bool old = firstIsOld_;
    firstIsOld_ = false;
    if (old) {
      // The swallowed text still becomes last_, so announcing it again after focus arrives passes
      // nothing.
      last_ = change.text;
      return;
    }
    if (change.text.IsEmpty() || change.text == last_) return;
    last_ = change.text;
    changed(change);
  });
}

void FocusOnlyClipboard::StopWatching() { inner_->StopWatching(); }

void FocusOnlyClipboard::SetText(std::string_view utf8) { inner_->SetText(utf8); }

}  // namespace tellavox
