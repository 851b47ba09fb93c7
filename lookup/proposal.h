// The program's own transcription of a copy the online dictionary gave none for, and where
// each came from, so that the window can mark it: the US pronouncing dictionary's entry (or an
// inflection built from one) first, the synthesiser for what no entry covers, brought into the
// dictionary's conventions and, for the British accent, into the style British learners'
// dictionaries print, its consonants and syllables taken from the US entries where they agree. A
// phrase is proposed word by word. Nothing here is ever the online dictionary's answer for the
// copy.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lookup/pronouncing_dictionary.h"
#include "lookup/transcription_source.h"
#include "platform/accent.h"
#include "platform/phonemiser.h"

namespace tellavox {

/// A transcription and where it came from.
struct SourcedTranscription {
  TranscriptionSource source = TranscriptionSource::kNone;
  std::string transcription;  // "[…]", UTF-8; empty with kNone

  bool operator==(const SourcedTranscription&) const = default;
};

/// The online dictionary's transcription of a word ("" gives kNone).
SourcedTranscription FromOnlineDictionary(std::string transcription);

/// The program's transcription of one copied word (a word of CopiedWords: code page 936
/// bytes) in the accent: for the US accent the pronouncing dictionary's entry or an
/// inflection built from one, else the synthesiser's; for the British accent the
/// synthesiser's with the British rules, merged with the word's US entries where they are
/// near it (BritishFromUsEntries). One primary stress at most. kNone when neither gives
/// anything. Blocks on the synthesiser; call it off the GUI thread.
SourcedTranscription ProposeTranscription(std::string_view copiedWord, Accent accent,
                                          const PronouncingDictionary& usDictionary,
                                          Phonemiser& phonemiser);

/// A phrase's words' transcriptions, in its order, joined into one proposal whose source says
/// where its words came from: kSynthesised or kPronouncingDictionary when every word did,
/// else kPartlySynthesised when some were synthesised, kWordByWordWithEntries when some came
/// from the pronouncing dictionary, kWordByWord when all are the online dictionary's. One
/// word is its own source. kNone when any word has none, or there is none.
SourcedTranscription JoinWordByWord(const std::vector<SourcedTranscription>& words);

/// The British rules, each on by default; the benchmark measures them one by one.
struct BritishRules {
  bool bathVowel = true;         // the BATH set's ɑː (lookup/bath_vowel.h)
  bool unstressedPrefix = true;  // en-, em-, ex- before the stress: ɪ
  bool happyVowel = true;        // a final unstressed i
  bool weakEndings = false;      // -ed, -es: ɪd, ɪz (measures worse: off)
  bool weakSuffixes = true;      // -ity, -ness, -less, unstressed -ate: ɪ
  bool usStress = false;         // the US entry's stress where only stress differs (no better)
  bool reducedVowels = true;     // unstressed uː → ʊ, a first unstressed ɒ → ə
};

/// The synthesiser's British transcription (already in the dictionary's style, "[…]") with
/// the British rules applied: the BATH vowel, unstressed prefixes, final happY, weak endings
/// and suffixes, and usEntry's primary stress (bare, "" for none) where the two disagree only in
/// stress. spelling is the word in plain lower-case letters.
std::string BritishStyle(std::string_view styled, std::string_view spelling,
                         std::string_view usEntry, const BritishRules& rules = {});

}  // namespace tellavox
