// One HTTP or HTTPS exchange: a request goes out, the final response (or why none came)
// comes back. Everything the program fetches goes through this interface, so tests can hand in a
// recording fake (platform/fake/fake_http.h) and the real client (libcurl,
// platform/linux/curl_http.h) stays out of net/. Exchange may be called from any thread.
#pragma once

#include <cstddef>
#include <string>

#include "text/status.h"

namespace tellavox {

/// Where an exchange goes through.
enum class ProxyMode {
  kDirect,       // never a proxy, whatever the environment says
  kEnvironment,  // the proxy the environment names (http_proxy, https_proxy, no_proxy)
  kExplicit,     // HttpRequest::proxy and HttpRequest::proxyBypass
};

struct HttpRequest {
  std::string method = "GET";  // "GET", "POST" or "HEAD"
  std::string url;             // absolute: http://host:port/path or https://…
  std::string headers;         // header lines separated by CR LF, sent as they stand
  std::string body;            // sent as the request body when not empty
  std::string userAgent;       // the User-Agent line; empty: none
  ProxyMode proxyMode = ProxyMode::kDirect;
  // kExplicit only: one server for every scheme ("host:port") or one per scheme
  // ("http=host:port https=host:port"); a scheme without one goes direct.
  std::string proxy;
  std::string proxyBypass;      // kExplicit only: hosts reached directly ("a.example;<local>")
  bool useCookieStore = true;   // false: the program's cookie store is neither sent nor filled
  bool followRedirects = true;  // never from https down to http
  bool allowRedirectToHttps = false;  // an http request may be redirected to https
  // Not 0: no more than this many bytes of the body are read; the exchange ends there, and
  // the answer keeps them (HttpResponse::cut). 0: the client's own bound, past which an
  // answer is a failure.
  size_t keepBodyBytes = 0;
};

/// An answer that came back, whatever its status.
struct HttpResponse {
  long status = 0;
  std::string headers;  // the final response's raw header block, every line ended by CR LF
  std::string body;     // what arrived; an answer cut short keeps its start
  bool cut = false;     // the body went on past HttpRequest::keepBodyBytes; body is its start
};

class Http {
 public:
  virtual ~Http() = default;

  /// Runs one whole exchange; blocks the calling thread until it ends. Every wait is bounded.
  /// The request is taken over, so that what it holds (an address of megabytes) can be let
  /// go as soon as the client has its own. No answer (refused, timed out, too large) is
  /// Status::Code::kNoResponse, its detail why in one line ("Connection refused").
  virtual Result<HttpResponse> Exchange(HttpRequest request) = 0;
  /// Whether the machine has a network interface up that could reach the web.
  virtual bool HasNetwork() = 0;
};

}  // namespace tellavox
