// Reading the transcription and the first meaning out of the dictionary's result page, in
// either of the shapes it serves.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

constexpr std::string_view kBritishLabel = "英";
constexpr std::string_view kAmericanLabel = "美";
// How far before its span a classic page's label may stand ("<span class=\"pronounce\">美\n  ").
constexpr size_t kLabelReach = 256;

// The accent a label in text names, by the last label in it; -1 when it holds none.
int LabelledAccent(std::string_view text) {
  const size_t british = text.rfind(kBritishLabel);
  const size_t american = text.rfind(kAmericanLabel);
  if (british == std::string_view::npos && american == std::string_view::npos) return -1;
  if (american == std::string_view::npos) return 0;
  if (british == std::string_view::npos) return 1;
  return british > american ? 0 : 1;
}

// Each accent's transcription from the page's pieces in order, each with the label in front
// of it (-1 for none): by the labels where the page writes any (a page with only 美 gives only
// 美), else by their order (英 first).
std::array<std::string, 2> ByLabels(const std::vector<std::pair<int, std::string>>& pieces) {
  std::array<std::string, 2> accents;
  const bool labelled =
      std::any_of(pieces.begin(), pieces.end(), [](const auto& piece) { return piece.first >= 0; });
  for (size_t i = 0; i < pieces.size(); ++i) {
    const int accent = labelled ? pieces[i].first : static_cast<int>(i);
    if (accent < 0 || accent > 1 || !accents[static_cast<size_t>(accent)].empty()) continue;
    accents[static_cast<size_t>(accent)] = pieces[i].second;
  }
  return accents;
}

// The classic page's first two exact phonetic spans (the second when it starts close enough
// behind the first one's end), each with the label just in front of it.
std::array<std::string, 2> ClassicAccents(std::string_view page) {
  std::vector<std::pair<int, std::string>> pieces;
  size_t from = 0;      // where the window for the next span's label starts
  size_t searched = 0;  // where the next span is looked for
  for (int k = 0; k < 2; ++k) {
    const size_t start = page.find(kClassicPhoneticStart, searched);
    if (start == std::string_view::npos) break;
    if (k == 1 && start - searched > kAccentSpanReach) break;
    const size_t contentStart = start + kClassicPhoneticStart.size();
    const size_t end = page.find(kClassicPhoneticEnd, contentStart);
    if (end == std::string_view::npos) break;
    const size_t windowStart = std::max(from, start > kLabelReach ? start - kLabelReach : 0);
    const int label = LabelledAccent(page.substr(windowStart, start - windowStart));
    pieces.emplace_back(
        label, Trimmed(html::PlainText(page.substr(contentStart, end - contentStart), false,
                                       kPaneTextLimit)));
    from = searched = end + kClassicPhoneticEnd.size();
  }
  return ByLabels(pieces);
}

WordResults CutClassic(std::string_view page) {
  WordResults results =
      WithState(html::PlainText(ExactBetweenView(page, kClassicPhoneticStart, kClassicPhoneticEnd),
                                false, kPaneTextLimit),
                html::PlainText(ExactBetweenView(page, kClassicMeaningStart, kClassicMeaningEnd),
                                true, kPaneTextLimit));
  results.accents = ClassicAccents(page);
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

// The phonetic span of each per-phone block, by the block's label (英, 美), else in the
// page's order.
std::array<std::string, 2> NewerAccents(std::string_view page) {
  std::vector<std::pair<int, std::string>> pieces;
  size_t from = 0;
  for (int k = 0; k < 2; ++k) {
    const std::optional<std::string_view> block =
        html::ElementContent(page, "div", "per-phone", from);
    if (!block) break;
    const std::string_view content = *block;
    const size_t span = content.find("class=\"phonetic\"");
    pieces.emplace_back(LabelledAccent(content.substr(0, span)),
                        Trimmed(NewerTranscription(content)));
    from = static_cast<size_t>(block->data() - page.data()) + block->size();
  }
  return ByLabels(pieces);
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
