// Cutting UTF-8 pages between ASCII markers. The stepping scans of text.h assume two-byte
// characters and can step over a marker that follows a three-byte UTF-8 character; a plain
// byte search is exact for UTF-8, where ASCII bytes never occur inside a multi-byte character.
#pragma once

#include <string_view>

#include "text/text.h"

namespace tellavox {

/// The bytes strictly between the first start and the first end after it, as a view into
/// source; empty when either is missing or end is empty.
std::string_view ExactBetweenView(std::string_view source, std::string_view start,
                                  std::string_view end);

/// The bytes strictly between the first startMarker and the first endMarker after it,
/// compared byte for byte; empty when either is missing or the end marker is empty.
Text ExactBetween(const Text& source, const Text& startMarker, const Text& endMarker);

}  // namespace tellavox
