// The BATH vowel of the accent British learners' dictionaries print: the lexical set whose
// TRAP vowel (æ) became ɑː ("pass", "after", "dance"), written as the rule the sound change
// followed and the words it passed by, so that the synthesiser's æ can be mended where it
// belongs and kept where it does not ("africa", "plastic", "romance").
#pragma once

#include <string_view>
#include <vector>

#include "lookup/ipa_sounds.h"

namespace tellavox {

/// Rewrites each stressed æ of sounds (a bare British transcription of one word, cut by
/// Sounds) that is in the BATH set as ɑː; spelling is the word in plain lower-case letters.
///
/// Before a voiceless fricative (f θ s) the vowel lengthened where the fricative closed its
/// syllable: at the word's end ("staff", "bath", "grass"), before a voiceless stop ("after",
/// "basket", "clasp") and where a t after s fell silent ("castle", "fasten"), also when a
/// native ending follows ("passing", "grassy") or a compound's second part does ("passport",
/// "bathroom"). It did not where the fricative begins the next syllable ("africa", "classic",
/// "traffic"), before a cluster that a full vowel follows ("aspect", "mascot"), in the learned
/// -astic words ("plastic", "fantastic") and in the words it passed by (gas, mass, maths).
/// Before a nasal and a consonant it reached only a small set of words ("dance", "answer",
/// "aunt", "command", "example", "advantage", "branch"; not "hand", "romance", "ample").
void BathVowel(std::vector<Sound>& sounds, std::string_view spelling);

}  // namespace tellavox
