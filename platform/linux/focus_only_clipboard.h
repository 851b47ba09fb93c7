// The clipboard as a native Wayland client without data-control hears it: the compositor
// tells the client the selection only while one of its windows has the keyboard focus, and
// announces it again at every focus change. Those announcements are not copies: an empty
// selection announced on a focus change, the same text announced again, and what was there
// before the window first had the focus are not passed on.
#pragma once

#include <functional>
#include <memory>

#include "platform/clipboard.h"

namespace tellavox {

class FocusOnlyClipboard : public Clipboard {
 public:
  /// `inner` reports every announcement; `windowHasFocus` says whether one of the program's
  /// windows has the keyboard focus now.
  FocusOnlyClipboard(std::unique_ptr<Clipboard> inner, std::function<bool()> windowHasFocus);

  /// Passes on the changes that are copies: not empty, not the text passed on last, and not
  /// the first announcement when no window had the focus at this call (it shows what was
  /// there before). Changes of the program's own content always pass.
  void Watch(std::function<void(const ClipboardChange&)> changed) override;
  void StopWatching() override;
  void SetText(std::string_view utf8) override;

 private:
  std::unique_ptr<Clipboard> inner_;
  std::function<bool()> windowHasFocus_;
  Text last_;
  bool firstIsOld_ = false;
};

}  // namespace tellavox
