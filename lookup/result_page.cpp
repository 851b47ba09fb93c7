// Reading the transcription and the first meaning out of the dictionary's result page, in
// either of the shapes it serves.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "lookup/html.h"
#include "lookup/lookup.h"
#include "lookup/page_charset.h"
#include "text/exact_markers.h"

namespace tellavox {

namespace {

constexpr std::string_view kClassicPhoneticStart = "<span class=\"phonetic\">";
constexpr std::string_view kClassicPhoneticEnd = "</span>";
constexpr std::string_view kClassicMeaningStart = "<li>";
constexpr std::string_view kClassicMeaningEnd = "</li>";

bool Contains(std::string_view page, std::string_view what) {
  return page.find(what) != std::string_view::npos;
}

WordResults WithState(std::string transcription, std::string meaning) {
  const bool found = !html::TrimSpace(transcription).empty() || !html::TrimSpace(meaning).empty();
  return {std::move(transcription),
          std::move(meaning),
          found ? LookupState::kFound : LookupState::kFoundNothing,
          {},
          {}};
}

std::string Trimmed(const std::string& text) { return std::string(html::TrimSpace(text)); }

// The second accent's span: the next exact phonetic span, when it starts close enough behind
// the first one's end.
std::string ClassicSecondAccent(std::string_view page) {
  const size_t first = page.find(kClassicPhoneticStart);
  if (first == std::string_view::npos) return {};
  const size_t firstEnd = page.find(kClassicPhoneticEnd, first + kClassicPhoneticStart.size());
  if (firstEnd == std::string_view::npos) return {};
  const std::string_view rest = page.substr(firstEnd + kClassicPhoneticEnd.size());
  const size_t second = rest.find(kClassicPhoneticStart);
  if (second == std::string_view::npos || second > kAccentSpanReach) return {};
  return Trimmed(html::PlainText(
      ExactBetweenView(rest.substr(second), kClassicPhoneticStart, kClassicPhoneticEnd), false,
      kPaneTextLimit));
}

WordResults CutClassic(std::string_view page) {
  WordResults results =
      WithState(html::PlainText(ExactBetweenView(page, kClassicPhoneticStart, kClassicPhoneticEnd),
                                false, kPaneTextLimit),
                html::PlainText(ExactBetweenView(page, kClassicMeaningStart, kClassicMeaningEnd),
                                true, kPaneTextLimit));
  results.accents = {Trimmed(results.transcription), ClassicSecondAccent(page)};
  return results;
}

// "/ həˈləʊ /" as the classic page writes it, "[həˈləʊ]"; any other form as it stands.
std::string AsClassicTranscription(std::string text) {
  const std::string_view trimmed = html::TrimSpace(text);
  if (trimmed.size() < 2 || trimmed.front() != '/' || trimmed.back() != '/') return text;
  std::string bracketed = "[";
  bracketed += html::TrimSpace(trimmed.substr(1, trimmed.size() - 2));
  bracketed += "]";
  return bracketed;
}

std::string PlainTrimmed(std::optional<std::string_view> piece) {
  if (!piece) return {};
  return std::string(html::TrimSpace(html::PlainText(*piece, true, kPaneTextLimit)));
}

// The first word-exp item: its part of speech, one space, its translation.
std::string NewerMeaning(std::string_view page) {
  const std::optional<std::string_view> item = html::ElementContent(page, "li", "word-exp");
  if (!item) return {};
  const std::string pos = PlainTrimmed(html::ElementContent(*item, "span", "pos"));
  const std::string trans = PlainTrimmed(html::ElementContent(*item, "span", "trans"));
  if (pos.empty() && trans.empty()) return PlainTrimmed(item);
  std::string meaning = pos;
  if (!pos.empty() && !trans.empty()) meaning += ' ';
  meaning += trans;
  html::CutToLimit(meaning, kPaneTextLimit);
  return meaning;
}

std::string NewerTranscription(std::string_view piece) {
  const std::optional<std::string_view> span = html::ElementContent(piece, "span", "phonetic");
  if (!span) return {};
  return AsClassicTranscription(html::PlainText(*span, false, kPaneTextLimit));
}

// The phonetic span of each per-phone block, in the page's order (英, then 美).
std::array<std::string, 2> NewerAccents(std::string_view page) {
  std::array<std::string, 2> accents;
  size_t from = 0;
  for (std::string& accent : accents) {
    const std::optional<std::string_view> block =
        html::ElementContent(page, "div", "per-phone", from);
    if (!block) break;
    accent = Trimmed(NewerTranscription(*block));
    from = static_cast<size_t>(block->data() - page.data()) + block->size();
  }
  return accents;
}

WordResults CutNewer(std::string_view page) {
  WordResults results = WithState(NewerTranscription(page), NewerMeaning(page));
  results.accents = NewerAccents(page);
  // A page with the span outside any per-phone block still has its first accent.
  if (!html::ElementContent(page, "div", "per-phone")) {
    results.accents[0] = Trimmed(results.transcription);
  }
  return results;
}

}  // namespace

PageShape RecognisePage(const Text& page) {
  const std::string_view p = page.View();
  if (html::HasClass(p, "per-phone") || html::HasClass(p, "word-exp") ||
      Contains(p, "<ul class=\"basic\"")) {
    return PageShape::kNewer;
  }
  if (Contains(p, kClassicPhoneticStart) || Contains(p, kClassicMeaningStart) ||
      html::HasClass(p, "trans-container") || html::HasClass(p, "pronounce")) {
    return PageShape::kClassic;
  }
  return PageShape::kNeither;
}

WordResults CutWordResults(const Text& page) {
  switch (RecognisePage(page)) {
    case PageShape::kClassic:
      return CutClassic(page.View());
    case PageShape::kNewer:
      return CutNewer(page.View());
    case PageShape::kNeither:
      break;
  }
  return {};
}

bool IsErrorStatus(int32_t status) { return status != 0 && (status < 200 || status > 299); }

WordResults ReadAnswer(int status, const Text& page, const Text& contentType) {
  if (IsErrorStatus(status)) return {};
  return CutWordResults(Text::OrAbsent(PageAsUtf8(std::string(page.View()), contentType.View())));
}

const std::string& AccentTranscription(const WordResults& results, Accent accent) {
  return results.accents[accent == Accent::kBritish ? 0 : 1];
}

}  // namespace tellavox
