/*
 * Cuts a bare transcription into Sound values in one pass over its code points: a length mark
 * joins the sound before it, a vowel letter starts a vowel that takes the next letter too when the
 * pair is a listed diphthong, t or d before ʃ or ʒ make one consonant, and any other code point, a
 * stress mark included, is a one-letter non-vowel sound.
 */
#include "lookup/ipa_sounds.h"

#include <algorithm>
#include <array>

#include "text/utf8.h"

namespace tellavox {

namespace {

bool IsVowelLetter(char32_t c) {
  static constexpr std::u32string_view kVowels = U"aeiouæɑɒɔəɛɜɪʊʌ";
  return kVowels.find(c) != std::u32string_view::npos;
}

bool IsDiphthong(char32_t first, char32_t second) {
  static constexpr std::array<std::u32string_view, 10> kDiphthongs = {
      U"aɪ", U"aʊ", U"eɪ", U"ɔɪ", U"oʊ", U"əʊ", U"ɪə", U"eə", U"ʊə", U"ɛə"};
  const std::u32string pair{first, second};
  return std::find(kDiphthongs.begin(), kDiphthongs.end(), pair) != kDiphthongs.end();
}

}  // namespace

std::vector<Sound> Sounds(std::string_view bare) {
  const std::u32string text = Utf8ToCodePoints(bare);
  std::vector<Sound> sounds;
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    // At the end next is 0, which pairs with nothing, so no diphthong or affricate reads past the
    // text.
    const char32_t next = i + 1 < text.size() ? text[i + 1] : 0;
    // A ː with no sound before it falls through to the last branch as a sound of its own.
    if (c == U'ː' && !sounds.empty()) {
      sounds.back().symbol += c;
    } else if (IsVowelLetter(c)) {
      // In "həˈləʊ" the second ə sees ʊ next, so "əʊ" is one vowel and i skips the ʊ.
      const bool diphthong = IsDiphthong(c, next);
      sounds.push_back({diphthong ? std::u32string{c, next} : std::u32string(1, c), true});
      if (diphthong) ++i;
    } else if ((c == U't' && next == U'ʃ') || (c == U'd' && next == U'ʒ')) {
      sounds.push_back({std::u32string{c, next}, false});
      ++i;
    } else {
      sounds.push_back({std::u32string(1, c), false});
    }
  }
  return sounds;
}

std::string Written(const std::vector<Sound>& sounds) {
  std::string out;
  for (const Sound& s : sounds) {
    for (char32_t c : s.symbol) AppendUtf8(out, c);
  }
  return out;
}

size_t Nuclei(const std::vector<Sound>& sounds) {
  return static_cast<size_t>(
      std::count_if(sounds.begin(), sounds.end(), [](const Sound& s) { return s.vowel; }));
}

}  // namespace tellavox
