// Cutting a piece out of a larger Text between two markers, under the rules of text.h.
#pragma once

#include <cstdint>

#include "text/text.h"

namespace tellavox {

struct BetweenOptions {
  int32_t startPosition = 0;  // where the start marker is searched from; 0 and 1: the start
  bool ignoreCase = false;    // ASCII folding for both searches
};

/// The bytes strictly between the first startMarker and the first endMarker after it;
/// empty when either is missing. "#引号" in a marker stands for one double quote.
Text TextBetween(const Text& source, const Text& startMarker, const Text& endMarker,
                 BetweenOptions options = {});

/// Everything after the first ':' of source, trimmed of spaces at both ends; empty when
/// there is no ':'.
Text TextAfterColon(const Text& source);

}  // namespace tellavox
