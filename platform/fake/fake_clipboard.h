// A recording fake of the clipboard: tests make changes with Copy and see what the program
// watched and put there itself.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/clipboard.h"

namespace tellavox {

class FakeClipboard : public Clipboard {
 public:
  void Watch(std::function<void(const ClipboardChange&)> changed) override;
  void StopWatching() override;
  /// Reports the change at once, as own content, to a listener that is watching.
  void SetText(std::string_view utf8) override;
  bool OffersSelection() const override { return offersSelection; }
  void WatchSelection(bool on) override { selectionWatched = on && offersSelection; }
  bool PointerButtonHeld() override { return buttonHeld; }

  /// Another program's copy: reported to the listener, if one is watching.
  void Copy(const Text& text);
  /// Another program's copy of content without text (an image, a file list).
  void CopyNoText();
  /// A selection made in another program (own: in the program's window), reported while
  /// the selection is watched.
  void Select(const Text& text, bool own = false);
  bool IsWatched() const { return static_cast<bool>(listener_); }

  // Record.
  int watches = 0;
  int stops = 0;
  std::vector<std::string> setTexts;  // UTF-8
  bool selectionWatched = false;
  // Set by the test.
  bool offersSelection = true;
  bool buttonHeld = false;

 private:
  void Report(const ClipboardChange& change);

  std::function<void(const ClipboardChange&)> listener_;
};

}  // namespace tellavox
