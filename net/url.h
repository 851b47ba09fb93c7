// Taking a URL apart into the pieces an HTTP connection needs. Pure text functions: no
// decoding or encoding, no failure; odd input gives odd but well-defined pieces.
#pragma once

#include <cstdint>
#include <optional>

#include "text/text.h"

namespace tellavox {

struct UrlHostOptions {
  bool domainOnly = false;  // reduce the host to its last labels
  bool keepPort = false;    // leave ":port" on the host
  std::optional<int32_t> suffixDots =
      std::nullopt;  // given: count dots instead (its value: suffix dots)
};

/// The host of url, lower-cased; user information before an "@" is not part of it.
Text UrlHost(const Text& url, UrlHostOptions options = {});
/// The port written in url, else 443 for https and 80 for anything else; -1 when the number
/// written is outside 0..65535 (no port at all).
int32_t UrlPort(const Text& url);
/// The path with query and fragment, in url's letter case; "/" when there is none.
Text UrlPath(const Text& url);
/// Where UrlPath's path begins in url (from 1); -1 when UrlPath gives "/" for want of one.
int32_t UrlPathStart(const Text& url);

}  // namespace tellavox
