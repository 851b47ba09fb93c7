// A synthesiser's IPA brought into the dictionary's conventions, so that a synthesised
// transcription reads like the dictionary's own (it is still always shown marked as
// synthesised).
#pragma once

#include <string>
#include <string_view>

#include "platform/accent.h"

namespace tellavox {

/// espeak-ng's IPA for a word or phrase (UTF-8) written as the dictionary writes a
/// transcription of the accent, in square brackets: "həlˈəʊ" gives "[həˈləʊ]". Input with
/// no phoneme in it (empty, only spaces or marks) gives "".
std::string DictionaryStyleIpa(std::string_view synthesised, Accent accent);

/// The same for what the voice said for one copied word, which may come in pieces ("ˈaɪ
/// fˈəʊn" for "iPhone", "mək dˈɒnəldz" for "McDonald's"): one word, whose syllables do not
/// reach across a piece's start ("ˈaɪs kɹˈiːm" gives "[ˌaɪsˈkriːm]"), with one primary stress.
std::string DictionaryStyleIpaOfOneWord(std::string_view synthesised, Accent accent);

}  // namespace tellavox
