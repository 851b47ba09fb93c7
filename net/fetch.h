// The page fetch every other part of the program reads pages through: one complete,
// blocking HTTP or HTTPS exchange with fixed default header lines, over the Http interface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/http.h"
#include "text/status.h"
#include "text/text.h"

namespace tellavox {

/// The nine optional parameters of FetchPage, in their order; written with designated
/// initializers, e.g. FetchPage(net, url, {.method = 1, .postText = "a=1"}). An omitted
/// out-parameter (null pointer) is not written.
struct FetchOptions {
  int32_t method = 0;      // 0 GET, 1 POST, 2 HEAD; anything else is GET
  Text postText = Text();  // POST/HEAD body when postBytes is empty
  // Given, even empty: the client's own cookie store is neither read nor filled.
  std::optional<Text> sendCookies = std::nullopt;
  Text* receivedCookies = nullptr;  // out: "name=value; name=value" of the response
  Text* extraHeaders = nullptr;     // in and out: caller's lines; on return the lines sent
  Text* responseHeaders = nullptr;  // out: raw response header block
  bool noRedirect = false;          // true: redirects are not followed
  ByteString* postBytes = nullptr;  // in and out: POST/HEAD body; on return the body sent
  Text proxy = Text();              // proxy server; empty: the environment's, if any
  // Beyond the nine: read from the exchange itself, so a header block too large for
  // responseHeaders still gives them.
  int32_t* status = nullptr;    // out: the final response's status; 0 when none came
  Text* contentType = nullptr;  // out: the final response's Content-Type value; empty: none
  // out: ok when a response came; else why none did (kBadAddress, or kNoResponse with
  // curl's words for it).
  Status* outcome = nullptr;
  // Not 0: at most this many bytes of the body are read, and the body is their start
  // (HttpRequest::keepBodyBytes); 0: a body past the client's bound is no answer.
  size_t keepBodyBytes = 0;
};

/// The response body of url, whatever its status; empty when nothing was read. A URL that
/// names no host or no valid port makes no exchange, and then no out-parameter but outcome
/// is written. url is taken over (moved in, it is let go before the exchange starts).
ByteString FetchPage(Http& http, Text url, const FetchOptions& options = {});

/// The body of a GET of url with every option omitted, up to its first NUL byte.
Text FetchPageText(Http& http, const Text& url);

}  // namespace tellavox
