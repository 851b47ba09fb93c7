#include "app/connectivity.h"

namespace tellavox {

Status CheckInternetConnection(Http& http, const Text& testUrl) {
  if (!http.HasNetwork()) return Status::Error(Status::Code::kNoNetwork, "no network");
  if (testUrl.IsEmpty()) return Status::Error(Status::Code::kBadAddress, "no test address");
  HttpRequest request;
  request.url = testUrl.Bytes();
  request.userAgent = "test";
  request.proxyMode = ProxyMode::kEnvironment;
  return http.Exchange(request).status();
}

}  // namespace tellavox
