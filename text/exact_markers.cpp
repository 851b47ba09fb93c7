/*
 * Finds the bytes between two markers by plain byte search. One form returns a view into the
 * source and the other copies that view into a new string. A missing marker and two adjacent
 * markers both give empty content.
 */
#include "text/exact_markers.h"

namespace tellavox {

std::string_view ExactBetweenView(std::string_view source, std::string_view start,
                                  std::string_view end) {
  if (end.empty()) return {};  // as TextBetween: never found behind the start
  const size_t first = source.find(start);
  if (first == std::string_view::npos) return {};
  const size_t contentStart = first + start.size();
  const size_t last = source.find(end, contentStart);
  if (last == std::string_view::npos) return {};
  // For "a<b>c</b>" with "<b>" and "</b>": first is 1, contentStart is 4 and last is 5, giving
  // "c".
  return source.substr(contentStart, last - contentStart);
}

Text ExactBetween(const Text& source, const Text& startMarker, const Text& endMarker) {
  return Text::OrAbsent(
      std::string(ExactBetweenView(source.View(), startMarker.View(), endMarker.View())));
}

}  // namespace tellavox
