#include "app/copy/clipboard_watcher.h"

namespace tellavox {

ClipboardWatcher::ClipboardWatcher(Clipboard& clipboard, int pauseMs) : clipboard_(clipboard) {
  pause_.setSingleShot(true);
  pause_.setInterval(pauseMs);
  // A coarse timer may fire up to 5 % early or late; the pause is measured from the change.
  pause_.setTimerType(Qt::PreciseTimer);
  connect(&pause_, &QTimer::timeout, this, [this] { emit settled(newest_); });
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
}

void ClipboardWatcher::OnChange(const ClipboardChange& change) {
  // What the program copied itself is the user's result going out, not a word to look up.
  if (change.own) return;
  // Every other change counts, empty or repeated texts included.
  newest_ = change;
  pause_.start();  // a change during the pause starts it again
  emit copied(newest_);
}

}  // namespace tellavox
