// Messages to the user. An interface so tests can see what was shown without a box
// appearing; the real one is on Qt Widgets (platform/linux/qt_dialogs.h).
#pragma once

#include "text/text.h"

namespace tellavox {

class Dialogs {
 public:
  virtual ~Dialogs() = default;

  /// Shows text under title (both code page 936) with an OK button and no icon, and returns
  /// once the user has dismissed it (OK, Esc or the close box). Every window of the program
  /// waits for it; the event loop keeps running meanwhile.
  virtual void ShowMessage(const Text& title, const Text& text) = 0;
};

}  // namespace tellavox
