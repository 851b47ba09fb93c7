// Addresses opened through QDesktopServices, which runs the desktop's default browser
// (xdg-open).
#pragma once

#include "platform/url_opener.h"

namespace tellavox {

class QtUrlOpener : public UrlOpener {
 public:
  bool OpenUrl(const Text& address) override;
};

}  // namespace tellavox
