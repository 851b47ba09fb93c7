// Readable GoogleTest output for the lookup's enums, so a failing row names the state.
#pragma once

#include <ostream>

#include "lookup/lookup.h"

namespace tellavox {

inline void PrintTo(LookupState s, std::ostream* os) {
  switch (s) {
    case LookupState::kFound:
      *os << "found";
      return;
    case LookupState::kFoundNothing:
      *os << "found nothing";
      return;
    case LookupState::kNoAnswer:
      *os << "no answer";
      return;
  }
}

inline void PrintTo(PageShape s, std::ostream* os) {
  switch (s) {
    case PageShape::kClassic:
      *os << "classic";
      return;
    case PageShape::kNewer:
      *os << "newer";
      return;
    case PageShape::kNeither:
      *os << "neither";
      return;
  }
}

}  // namespace tellavox
