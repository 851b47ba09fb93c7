// The start-up test of whether the machine can reach the web.
#pragma once

#include "platform/http.h"
#include "text/text.h"

namespace tellavox {

/// 1 when the machine has a network and a GET of `testUrl` (through the proxy the
/// environment names, if any) gets an answer of any status, else 0.
int CheckInternetConnection(Http& http, const Text& testUrl);

}  // namespace tellavox
