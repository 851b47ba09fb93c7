// The CMU Pronouncing Dictionary's ARPAbet written in the dictionary's IPA: the US dictionary
// file is built with it, and the benchmarks read the CMU dictionary's words with it.
#pragma once

#include <string>
#include <string_view>

namespace tellavox {

/// ARPAbet phonemes separated by spaces, vowels carrying their stress digit ("HH AH0 L OW1"),
/// as the dictionary writes the word for the US accent, without brackets ("həˈloʊ"): the same
/// symbols and stress placement as DictionaryStyleIpa's, one primary stress from two syllables
/// on. "" when
/// a phoneme is not ARPAbet.
std::string ArpabetToDictionaryIpa(std::string_view arpabet);

}  // namespace tellavox
