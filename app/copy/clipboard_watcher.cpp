#include "app/copy/clipboard_watcher.h"

#include <utility>

namespace tellavox {

namespace {

// Replaces what slot holds, its buffer given back: assigning a short text over a long one
// would keep the long one's buffer, megabytes for a huge copy.
void Replace(ClipboardChange& slot, const ClipboardChange& with) {
  { ClipboardChange superseded = std::move(slot); }
  slot = with;
}

}  // namespace

ClipboardWatcher::ClipboardWatcher(Clipboard& clipboard, int pauseMs) : clipboard_(clipboard) {
  pause_.setSingleShot(true);
  pause_.setInterval(pauseMs);
  // A coarse timer may fire up to 5 % early or late; the pause is measured from the change.
  pause_.setTimerType(Qt::PreciseTimer);
  connect(&pause_, &QTimer::timeout, this, &ClipboardWatcher::Settle);
}

void ClipboardWatcher::Settle() {
  // Whoever handles it keeps what they need of the text; the watcher keeps nothing.
  const ClipboardChange settledChange = std::exchange(newest_, ClipboardChange());
  emit settled(settledChange);
}

void ClipboardWatcher::SettleNow() {
  if (!pause_.isActive()) return;
  pause_.stop();
  Settle();
}

ClipboardWatcher::~ClipboardWatcher() { Stop(); }

void ClipboardWatcher::Start() {
  watching_ = true;
  clipboard_.Watch([this](const ClipboardChange& change) { OnChange(change); });
}

void ClipboardWatcher::Stop() {
  if (!watching_) return;
  watching_ = false;
  clipboard_.StopWatching();
  pause_.stop();
  Replace(newest_, ClipboardChange());
}

void ClipboardWatcher::OnChange(const ClipboardChange& change) {
  // What the program copied itself is the user's result going out, not a word to look up.
  if (change.own) return;
  // Emptied, the clipboard holds nothing to look up; the copy before it still counts.
  if (change.noText || change.text.IsEmpty()) {
    emit emptied(change);
    return;
  }
  if (isHeld_ && isHeld_(change.text)) return;
  // Every other change counts, repeated texts included.
  Replace(newest_, change);
  pause_.start();  // a change during the pause starts it again
  emit copied(newest_);
}

}  // namespace tellavox
