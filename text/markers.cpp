/*
 * Cuts text between markers using the searches of text.h, after turning the quote placeholder in
 * each marker into a double quote. It also takes the trimmed tail after the first colon.
 */
#include "text/markers.h"

namespace tellavox {

namespace {

// "#引号" in code page 936: a way to write a double quote inside a marker.
constexpr const char* kQuotePlaceholder = "#\xD2\xFD\xBA\xC5";

Text WithQuotes(const Text& marker) {
  return ReplaceSubtext(marker, kQuotePlaceholder, "\"", {.caseSensitive = true});
}

}  // namespace

Text TextBetween(const Text& source, const Text& startMarker, const Text& endMarker,
                 BetweenOptions options) {
  // Both markers are rewritten before the search, so the length added to first is that of the
  // rewritten start marker, not of the one passed in.
  Text start = WithQuotes(startMarker);
  Text end = WithQuotes(endMarker);
  int32_t first =
      FindText(source, start, {.start = options.startPosition, .ignoreCase = options.ignoreCase});
  if (first == -1) return Text();
  int32_t contentStart = first + TextLength(start);
  int32_t last = FindText(source, end, {.start = contentStart, .ignoreCase = options.ignoreCase});
  if (last == -1) return Text();
  return TextMid(source, contentStart, last - contentStart);
}

Text TextAfterColon(const Text& source) {
  int32_t pos = FindText(source, ":");
  if (pos == -1) return Text();
  return TrimBothEnds(TextRight(source, TextLength(source) - pos));
}

}  // namespace tellavox
