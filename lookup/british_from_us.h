// British transcriptions helped by the US pronouncing dictionary. A US entry is first written
// as the British accent says it (no r before a consonant or at the end, ɜː and ə for the
// r-coloured vowels, eə ɪə ʊə before a lost r, əʊ, e), then merged with the synthesiser's
// British transcription of the word: the entry gives the consonants and the syllables, which
// a dictionary knows better than letter rules; the synthesiser gives the vowels the two
// accents split differently (the US ɑː is ɒ or ɑː, æ may be ɑː, the reduced vowels). Where
// the two still disagree in more than one vowel the entry is another reading of the
// spelling, and where they put the primary stress on different syllables (but for compounds,
// where both stress both) the accents differ in stress: then the synthesiser's transcription
// stands.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tellavox {

/// A US entry (bare, "ˈfɑːðər") written as the British accent says it, before any merging
/// ("ˈfɑːðə").
std::string UsEntryInBritishStyle(std::string_view usEntry);

/// The British transcription of a word from its US entries (bare, the usual one first) and
/// the synthesiser's British transcription ("[…]", in the British style); spelling is the
/// word in plain lower-case letters. Of the entries, the one nearest the synthesiser's is
/// merged. Gives synthesised unchanged when there is no entry, none is near enough, or
/// synthesised is empty or more than one word.
std::string BritishFromUsEntries(std::string_view synthesised,
                                 const std::vector<std::string>& usEntries,
                                 std::string_view spelling);

}  // namespace tellavox
