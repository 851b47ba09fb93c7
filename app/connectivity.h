// The start-up test of whether the machine can reach the web.
#pragma once

#include "platform/http.h"
#include "text/status.h"
#include "text/text.h"

namespace tellavox {

/// Ok when the machine has a network and a GET of `testUrl` (through the proxy the
/// environment names, if any) gets an answer of any status; else kNoNetwork, kBadAddress
/// (no address to try) or the exchange's kNoResponse.
Status CheckInternetConnection(Http& http, const Text& testUrl);

}  // namespace tellavox
