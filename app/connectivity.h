// The start-up test of whether the machine can reach the web.
#pragma once

#include "platform/internet.h"
#include "text/text.h"

namespace tellavox {

/// 1 when the machine reports a connection and `testUrl` answers, else 0.
int CheckInternetConnection(Internet& internet, const Text& testUrl);

}  // namespace tellavox
