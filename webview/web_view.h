// The update area's web view as the update check uses it: an address to show. An interface
// so tests can see where the view was sent; the real one is WebViewHost (webview/web_view_host.h).
#pragma once

#include "text/text.h"

namespace tellavox {

class WebView {
 public:
  virtual ~WebView() = default;

  /// Makes the view navigate to address at once.
  virtual void Navigate(const Text& address) = 0;
};

}  // namespace tellavox
