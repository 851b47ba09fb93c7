// What the tests that go over the wire through the real libcurl exchange share: limits short
// enough that a fault case ends in seconds, and a fixture holding a loopback server and a
// client with those limits.
#pragma once

#include <gtest/gtest.h>

#include <chrono>

#include "platform/linux/curl_http.h"
#include "tests/support/loopback_server.h"

namespace tellavox::testing {

/// The bounds a test asserts follow from these (a whole exchange ends within 6 s); they are
/// what a user would meet with such limits, not a speed goal.
inline constexpr CurlLimits kLoopbackLimits{.connect = std::chrono::milliseconds(2000),
                                            .stallTime = std::chrono::seconds(2),
                                            .stallBytesPerSecond = 100,
                                            .total = std::chrono::milliseconds(6000)};

struct WireTest : ::testing::Test {
  LoopbackServer server;
  CurlHttp http{kLoopbackLimits};
};

}  // namespace tellavox::testing
