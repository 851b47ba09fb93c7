#include "app/copy/clipboard_watcher.h"

#include <string_view>
#include <utility>

#include "lookup/voice.h"

namespace tellavox {

namespace {

// Without the spaces, tabs and line breaks around it (a double-click may take a space along).
std::string_view Trimmed(const Text& text) {
  constexpr std::string_view kGaps = " \t\r\n";
  const std::string_view bytes = text.View();
  const size_t first = bytes.find_first_not_of(kGaps);
  if (first == std::string_view::npos) return {};
  return bytes.substr(first, bytes.find_last_not_of(kGaps) - first + 1);
}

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
  selectionPause_.setSingleShot(true);
  selectionPause_.setInterval(pauseMs);
  selectionPause_.setTimerType(Qt::PreciseTimer);
  connect(&selectionPause_, &QTimer::timeout, this, [this] {
    buttonChecks_ = 0;
    SelectionStayed();
  });
  // Only runs while a button is held: no timer turns while nothing is pending.
  buttonCheck_.setSingleShot(true);
  buttonCheck_.setInterval(kButtonCheckMs);
  connect(&buttonCheck_, &QTimer::timeout, this, [this] { SelectionStayed(); });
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
  clipboard_.WatchSelection(selectionOn_);
}

void ClipboardWatcher::WatchSelection(bool on) {
  selectionOn_ = on;
  if (!on) DropSelection();
  if (watching_) clipboard_.WatchSelection(on);
}

void ClipboardWatcher::Stop() {
  if (!watching_) return;
  watching_ = false;
  clipboard_.StopWatching();
  pause_.stop();
  Replace(newest_, ClipboardChange());
  DropSelection();
}

void ClipboardWatcher::OnChange(const ClipboardChange& change) {
  // A selection takes the same way once it has stayed.
  if (change.selection) return OnSelected(change);
  // What the program copied itself is the user's result going out, not a word to look up.
  if (change.own) return;
  // Emptied, the clipboard holds nothing to look up; the copy before it still counts.
  if (change.noText || change.text.IsEmpty()) {
    emit emptied(change);
    return;
  }
  if (isHeld_ && isHeld_(change.text)) return;
  // Every other change counts, repeated texts included.
  DropSelection();
  Replace(newest_, change);
  pause_.start();  // a change during the pause starts it again
  shown_ = IsWordOrShortPhrase(change.text) ? Text(Trimmed(change.text)) : Text();
  emit copied(newest_);
}

void ClipboardWatcher::OnSelected(const ClipboardChange& change) {
  // Whatever was selected before is no longer the selection.
  DropSelection();
  if (!selectionOn_ || change.own || change.noText) return;
  if (!IsWordOrShortPhrase(change.text)) return;
  if (!shown_.IsEmpty() && Trimmed(change.text) == shown_.View()) return;
  if (isHeld_ && isHeld_(change.text)) return;
  selected_ = change;
  selectionPause_.start();
}

void ClipboardWatcher::SelectionStayed() {
  if (clipboard_.PointerButtonHeld()) {
    if (++buttonChecks_ <= kMostButtonChecks) {
      buttonCheck_.start();
    } else {
      DropSelection();
    }
    return;
  }
  const ClipboardChange change = std::exchange(selected_, ClipboardChange());
  // Already settled: the selection's pause is the copy's.
  pause_.stop();
  Replace(newest_, ClipboardChange());
  shown_ = Text(Trimmed(change.text));
  emit copied(change);
  emit settled(change);
}

void ClipboardWatcher::DropSelection() {
  selectionPause_.stop();
  buttonCheck_.stop();
  selected_ = ClipboardChange();
}

}  // namespace tellavox
