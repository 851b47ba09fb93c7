#include "text/exact_markers.h"

namespace tellavox {

Text ExactBetween(const Text& source, const Text& startMarker, const Text& endMarker) {
  std::string_view s = source.View();
  if (endMarker.IsEmpty()) return Text();  // as TextBetween: never found behind the start
  size_t first = s.find(startMarker.View());
  if (first == std::string_view::npos) return Text();
  size_t contentStart = first + startMarker.View().size();
  size_t last = s.find(endMarker.View(), contentStart);
  if (last == std::string_view::npos) return Text();
  return Text::OrAbsent(std::string(s.substr(contentStart, last - contentStart)));
}

}  // namespace tellavox
