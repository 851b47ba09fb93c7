// libFuzzer target for reading result pages (lookup/): any bytes as a page. Whatever the
// page, no piece passes the pane limit or holds a zero byte, the state agrees with the shape
// and the pieces, the HTML text never grows past its input, and a shorter limit gives a
// prefix of what a longer one gives. Any difference traps.
#include "lookup/html.h"
#include "lookup/lookup.h"
#include "tests/fuzz/fuzz_input.h"

namespace tellavox::fuzz {
namespace {

void CheckPage(const Text& page) {
  const WordResults r = CutWordResults(page);
  CheckResult(r.transcription);
  CheckResult(r.meaning);
  Check(static_cast<size_t>(r.transcription.Length()) <= kPaneTextLimit);
  Check(static_cast<size_t>(r.meaning.Length()) <= kPaneTextLimit);
  if (RecognisePage(page) == PageShape::kNeither) {
    Check(r.state == LookupState::kNoAnswer && r.transcription.IsEmpty() && r.meaning.IsEmpty());
  } else {
    Check(r.state != LookupState::kNoAnswer);
    if (r.state == LookupState::kFoundNothing) {
      Check(html::TrimSpace(r.transcription).empty());
      Check(html::TrimSpace(r.meaning).empty());
    }
  }
}

void CheckPlainText(std::string_view piece, bool stripTags) {
  const std::string whole = html::PlainText(piece, stripTags, piece.size() + 8);
  Check(whole.size() <= piece.size());  // decoding and removing only ever shorten
  for (size_t limit : {size_t{0}, size_t{1}, size_t{3}, piece.size() / 2}) {
    const std::string cut = html::PlainText(piece, stripTags, limit);
    Check(cut.size() <= limit);
    Check(std::string_view(whole).substr(0, cut.size()) == cut);
  }
}

void CheckElement(std::string_view page) {
  for (const char* tag : {"span", "li"}) {
    const std::optional<std::string_view> content = html::ElementContent(page, tag, "a");
    if (!content) continue;
    // A view into the page itself, after a start tag.
    Check(content->data() > page.data() &&
          content->data() + content->size() <= page.data() + page.size());
  }
}

}  // namespace
}  // namespace tellavox::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tellavox;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzz::CheckPage(Text(bytes));
  fuzz::CheckPlainText(bytes, false);
  fuzz::CheckPlainText(bytes, true);
  fuzz::CheckElement(bytes);
  return 0;
}
