// The clipboard as the program needs it: a notification with the text of every change of
// its content, and a way to put text there as the program's own; where the desktop allows,
// the primary selection (what is selected, without a copy) reported to the same listener.
// An interface so tests can drive changes with a fake; real ones are in platform/linux/
// (X11, and Wayland's data-control protocol).
#pragma once

#include <functional>
#include <string_view>

#include "text/text.h"

namespace tellavox {

/// One change of the clipboard's content.
struct ClipboardChange {
  Text text;            // code page 936; empty when it holds no text or could not be read in time
  bool own = false;     // put there by this program's SetText
  bool noText = false;  // the content held no text at all (an image, a file list)
  // A change of the primary selection, not of the clipboard; own: it was selected in one of
  // the program's windows.
  bool selection = false;
};

/// The content type that marks content the program put on the clipboard itself; every
/// clipboard implementation offers it beside the text and looks for it in what comes back.
inline constexpr char kOwnContentType[] = "application/x-tellavox-own";

/// The target (X11) or MIME type (Wayland, toolkits) password managers add to what they copy.
inline constexpr char kSecretHintMimeType[] = "x-kde-passwordManagerHint";

/// Whether that hint's value marks the content secret: its value decides, not its presence
/// ("secret", which some write with a line break).
inline bool IsSecretHint(std::string_view value) {
  return value == "secret" || value == "secret\n";
}

class Clipboard {
 public:
  virtual ~Clipboard() = default;

  /// From now on `changed` runs on the GUI thread once per change of the clipboard's
  /// content, with its text; what was there before the call is not reported. Replaces an
  /// earlier listener. Only a new owner's content is a change: the owner going away is not,
  /// and content its owner marks secret (a password manager's `x-kde-passwordManagerHint`
  /// of `secret`) is never reported.
  virtual void Watch(std::function<void(const ClipboardChange&)> changed) = 0;
  /// The listener is not called any more once this returns.
  virtual void StopWatching() = 0;
  /// Puts UTF-8 text on the clipboard as the program's own content (UTF-8, because what the
  /// program copies, a phonetic transcription, is mostly beyond code page 936); the change it
  /// causes is reported with own = true.
  virtual void SetText(std::string_view utf8) = 0;

  /// Whether this desktop lets the program hear the primary selection.
  virtual bool OffersSelection() const { return false; }
  /// On: from now on, changes of the primary selection are reported to the Watch listener
  /// too, marked `selection` (what was selected before is not). Off: they are not, and the
  /// selection is not watched at all. Off until asked; asking where it is not offered does
  /// nothing.
  virtual void WatchSelection(bool /*on*/) {}
  /// Whether a mouse button is held down now, so a selection may still be growing under a
  /// drag; false where that cannot be known.
  virtual bool PointerButtonHeld() { return false; }
};

}  // namespace tellavox
