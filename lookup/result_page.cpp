// Reading the transcription and the first meaning out of the dictionary's result page, in
// either of the shapes it serves.
#include <optional>
#include <string>
#include <string_view>

#include "lookup/html.h"
#include "lookup/lookup.h"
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

Text ToText(std::string bytes) { return Text::OrAbsent(std::move(bytes)); }

WordResults WithState(std::string transcription, std::string meaning) {
  const bool found = !html::TrimSpace(transcription).empty() || !html::TrimSpace(meaning).empty();
  return {ToText(std::move(transcription)), ToText(std::move(meaning)),
          found ? LookupState::kFound : LookupState::kFoundNothing};
}

WordResults CutClassic(std::string_view page) {
  return WithState(
      html::PlainText(ExactBetweenView(page, kClassicPhoneticStart, kClassicPhoneticEnd), false,
                      kPaneTextLimit),
      html::PlainText(ExactBetweenView(page, kClassicMeaningStart, kClassicMeaningEnd), true,
                      kPaneTextLimit));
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

WordResults CutNewer(std::string_view page) {
  std::string transcription;
  if (auto span = html::ElementContent(page, "span", "phonetic")) {
    transcription = AsClassicTranscription(html::PlainText(*span, false, kPaneTextLimit));
  }
  return WithState(std::move(transcription), NewerMeaning(page));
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

WordResults ReadAnswer(int status, const Text& page) {
  if (status != 0 && (status < 200 || status > 299)) return {};
  return CutWordResults(page);
}

}  // namespace tellavox
