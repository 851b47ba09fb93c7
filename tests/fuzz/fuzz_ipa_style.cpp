// libFuzzer target for the dictionary-style transcription (lookup/ipa_style.h): any bytes as
// the synthesiser's IPA, in both accents. The result is empty or one bracketed, valid UTF-8
// text with single spaces between words and none of the symbols the style maps away; it is
// at most three times as long as its input; and, given back, it comes out unchanged (unless
// the input marks a syllabic consonant, whose mark the style drops). Any difference traps.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "lookup/ipa_style.h"
#include "text/utf8.h"

namespace tellavox::fuzz {
namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// Whether every byte of text belongs to a well-formed UTF-8 sequence.
bool IsUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const size_t length = ReadUtf8(text, i).length;
    if (length == 0) return false;
    i += length;
  }
  return true;
}

void CheckStyle(std::string_view input, Accent accent) {
  const std::string out = DictionaryStyleIpa(input, accent);
  Check(out.size() <= 3 * input.size() + 2);
  if (out.empty()) return;
  Check(out.size() >= 3 && out.front() == '[' && out.back() == ']');
  const std::string_view inner = std::string_view(out).substr(1, out.size() - 2);
  Check(IsUtf8(inner));
  Check(inner.front() != ' ' && inner.back() != ' ' && inner.find("  ") == std::string_view::npos);
  for (std::string_view gone : {"ɹ", "ɾ", "ɚ", "ɝ", "ᵻ", "ɐ", "ʔ", "ˑ", "\u0361", "\u035C",
                                "\u0329", "(", ")", "[", "]", "_", "\t", "\n", "\r"}) {
    Check(inner.find(gone) == std::string_view::npos);
  }
  if (input.find("\u0329") == std::string_view::npos) {
    Check(DictionaryStyleIpa(inner, accent) == out);
  }
}

}  // namespace
}  // namespace tellavox::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tellavox;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzz::CheckStyle(bytes, Accent::kBritish);
  fuzz::CheckStyle(bytes, Accent::kAmerican);
  return 0;
}
