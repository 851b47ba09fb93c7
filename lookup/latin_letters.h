// Latin letters as users copy them: ASCII letters and the Latin letters with diacritics of
// European names and loan words ("café", "Zürich", "Dvořák") and full-width letters ("ｆｏｘ"),
// and their plain forms.
#pragma once

#include <string>
#include <string_view>

namespace tellavox {

/// Whether c is a Latin letter: a-z, A-Z, one of U+00C0–U+024F but × and ÷, or a full-width
/// a-z or A-Z.
bool IsLatinLetter(char32_t c);

/// The letter in lower case without its diacritics ("é" → "e", "Ø" → "o", "ß" → "ss",
/// "Æ" → "ae"); "" for a code point that is no Latin letter.
std::string_view PlainLowerLetter(char32_t c);

/// UTF-8 text with every Latin letter written plain and in lower case ("Dvořák" → "dvorak");
/// other characters stay as they are.
std::string PlainLowerLatin(std::string_view utf8);

}  // namespace tellavox
