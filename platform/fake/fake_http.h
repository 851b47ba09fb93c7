// A recording fake of the HTTP exchange, for tests of the code that drives it: every request
// is kept whole, and each is answered with the next scripted response, or with `unscripted`
// once the script is used up. Exchanges may come from any thread; read the record once they
// have ended.
#pragma once

#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "platform/http.h"

namespace tellavox {

class FakeHttp : public Http {
 public:
  Result<HttpResponse> Exchange(HttpRequest request) override;
  bool HasNetwork() override;

  /// A response that came back: status, body, and a header block ("HTTP/1.1 <status>" and
  /// an empty line when none is given).
  static HttpResponse Answer(std::string body, long status = 200, std::string headers = {});
  /// No answer came back, for the reason why.
  static Status NoAnswer(std::string why = "no answer");

  // ---- Script ----
  std::deque<Result<HttpResponse>> responses;
  Result<HttpResponse> unscripted = Answer("");  // NoAnswer() makes every further one a failure
  bool network = true;

  // ---- Record ----
  std::vector<HttpRequest> requests;
  int networkQueries = 0;

 private:
  std::mutex mutex_;
};

}  // namespace tellavox
