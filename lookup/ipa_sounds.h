// A bare dictionary-style transcription ("həˈləʊ", no brackets) cut into its sounds, for the
// rules that rewrite a transcription sound by sound.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tellavox {

inline constexpr char32_t kPrimaryStress = U'ˈ';
inline constexpr char32_t kSecondaryStress = U'ˌ';

/// A stress mark, a vowel (with its length mark, or a diphthong) or a consonant (tʃ and dʒ
/// are one).
struct Sound {
  std::u32string symbol;
  bool vowel = false;
  bool stress() const {
    return symbol.size() == 1 && (symbol[0] == kPrimaryStress || symbol[0] == kSecondaryStress);
  }
};

/// The sounds of a bare transcription of one word, in order.
std::vector<Sound> Sounds(std::string_view bare);

/// The sounds written back (UTF-8).
std::string Written(const std::vector<Sound>& sounds);

/// How many vowels (syllable nuclei) the sounds hold.
size_t Nuclei(const std::vector<Sound>& sounds);

}  // namespace tellavox
