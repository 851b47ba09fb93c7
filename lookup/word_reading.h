// How the voices' reading of one copied word is mended before it becomes a transcription:
// full-width letters read as ASCII, a first consonant letter the voice spells out read as
// its sound, and a hyphenated word's syllables kept inside their parts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lookup/pronouncing_dictionary.h"
#include "platform/accent.h"
#include "platform/phonemiser.h"

namespace tellavox {

/// Full-width ASCII forms ("ｆｏｘ") as the ASCII characters they stand for, which is what the
/// voices read (UTF-8).
std::string HalfWidth(std::string_view utf8);

/// The voice's reading of word (UTF-8) where the voice spelled out a first consonant letter
/// it cannot join to the consonant after it ("Dvořák" "dˈiːvɔːɹˈɑːk", "Pskov" "pˈiːskˈɒv"):
/// the letter's sound, then the voice's reading of the rest. Any other reading as it is.
std::string WithoutLetterName(const std::string& reading, const std::string& word, Accent accent,
                              Phonemiser& phonemiser);

/// The sounds of each part of a hyphenated word (UTF-8), without stress marks: for the US
/// accent its entry where it has one, else the voice's reading. None for a word without a
/// hyphen.
std::vector<std::u32string> PartSounds(std::string_view word, Accent accent,
                                       const PronouncingDictionary& usDictionary,
                                       Phonemiser& phonemiser);

/// A hyphenated word's transcription (bare) with each syllable inside its own part, so that
/// no part's stress mark takes the consonants of the part before ("ice-cream" [ˈaɪsˌkriːm],
/// not [ˈaɪˌskriːm]); parts as PartSounds gives them. A part is found as the end of what is
/// left that sounds as the part alone; from one that is not found on, nothing more is kept.
std::string KeepParts(std::string_view bare, const std::vector<std::u32string>& parts,
                      Accent accent);

}  // namespace tellavox
