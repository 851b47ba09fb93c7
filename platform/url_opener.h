// Opening an address in the user's default browser. An interface so tests can see what was
// opened without starting a browser; the real one is on Qt (platform/linux/qt_url_opener.h).
#pragma once

#include "text/text.h"

namespace tellavox {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;

  /// Hands address (code page 936) to the desktop's default browser, which places and shows
  /// its own window. False when no handler took it.
  virtual bool OpenUrl(const Text& address) = 0;
};

}  // namespace tellavox
