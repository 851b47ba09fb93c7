// The HTTP exchange on libcurl. Each exchange runs on its own curl easy handle, freed when it
// ends. Cookies live in one in-memory store per CurlHttp (the program makes one, so one per
// process), shared by every exchange that asks for it, under locks, since exchanges run on
// worker threads. TLS certificates and host names are always verified, a redirect never goes
// from https down to http, and every wait is bounded by the limits below.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "platform/http.h"

namespace tellavox {

/// Bounds on every wait and on what an answer may make us hold. The defaults keep a dead or
/// crawling server from holding a lookup for long; tests lower them.
struct CurlLimits {
  std::chrono::milliseconds connect{10'000};  // name lookup and TCP/TLS connect
  // A stall ends the exchange: fewer than stallBytesPerSecond for stallTime on end, waiting
  // for the answer included.
  std::chrono::seconds stallTime{10};
  long stallBytesPerSecond = 100;
  std::chrono::milliseconds total{20'000};  // the whole exchange, redirects included
  // A body longer than this (announced or arriving) ends the exchange as a failure, far
  // above any page the program reads (the dictionary page is about 300 KB); a request with
  // a smaller keepBodyBytes is cut there instead.
  size_t maxBody = 16 << 20;
  // So do header lines past this many bytes in all, interim answers, redirects and the
  // trailers after a chunked body included.
  size_t maxHeaders = 64 << 10;
};

class CurlHttp : public Http {
 public:
  /// caFile: a PEM file of certificates trusted instead of the system's store (tests give
  /// their loopback server's own); empty: the system's store.
  explicit CurlHttp(CurlLimits limits = {}, std::string caFile = {});
  ~CurlHttp() override;
  CurlHttp(const CurlHttp&) = delete;
  CurlHttp& operator=(const CurlHttp&) = delete;

  Result<HttpResponse> Exchange(HttpRequest request) override;
  /// True when a non-loopback interface is up and has an IPv4 or IPv6 address.
  bool HasNetwork() override;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace tellavox
