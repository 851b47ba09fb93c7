// Where a transcription came from: the online dictionary's page, or how the program made it.
// The window marks each but the page's, the word list keeps it with each row, and its store
// keeps the numbers: new sources go at the end.
#pragma once

namespace tellavox {

enum class TranscriptionSource {
  kNone,                   // no transcription
  kOnlineDictionary,       // the online dictionary's own answer
  kPronouncingDictionary,  // the US pronouncing dictionary's, for every word (or an inflection)
  kWordByWord,             // a phrase: the online dictionary's transcriptions of its words
  kPartlySynthesised,      // word by word, some words synthesised
  kSynthesised,            // the synthesiser's alone
  kWordByWordWithEntries,  // word by word, some words from the pronouncing dictionary
};

}  // namespace tellavox
