#include "app/connectivity.h"

namespace tellavox {

int CheckInternetConnection(Http& http, const Text& testUrl) {
  if (!http.HasNetwork() || testUrl.IsEmpty()) return 0;
  HttpRequest request;
  request.url = testUrl.Bytes();
  request.userAgent = "test";
  request.proxyMode = ProxyMode::kEnvironment;
  return http.Exchange(request).responded ? 1 : 0;
}

}  // namespace tellavox
