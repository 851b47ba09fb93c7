#include "platform/fake/fake_http.h"

#include <utility>

namespace tellavox {

HttpResponse FakeHttp::Answer(std::string body, long status, std::string headers) {
  if (headers.empty()) headers = "HTTP/1.1 " + std::to_string(status) + "\r\n\r\n";
  return {.status = status, .headers = std::move(headers), .body = std::move(body)};
}

Status FakeHttp::NoAnswer(std::string why) {
  return Status::Error(Status::Code::kNoResponse, std::move(why));
}

Result<HttpResponse> FakeHttp::Exchange(HttpRequest request) {
  std::lock_guard lock(mutex_);
  requests.push_back(std::move(request));
  if (responses.empty()) return unscripted;
  Result<HttpResponse> next = std::move(responses.front());
  responses.pop_front();
  return next;
}

bool FakeHttp::HasNetwork() {
  std::lock_guard lock(mutex_);
  ++networkQueries;
  return network;
}

}  // namespace tellavox
