// Cutting UTF-8 pages between ASCII markers. The stepping scans of text.h assume two-byte
// characters and can step over a marker that follows a three-byte UTF-8 character; a plain
// byte search is exact for UTF-8, where ASCII bytes never occur inside a multi-byte character.
#pragma once

#include "text/text.h"

namespace tellavox {

/// The bytes strictly between the first startMarker and the first endMarker after it,
/// compared byte for byte; empty when either is missing or the end marker is empty.
Text ExactBetween(const Text& source, const Text& startMarker, const Text& endMarker);

}  // namespace tellavox
