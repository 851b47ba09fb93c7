// A transcription the program proposes where the dictionary gave none, per accent, marked by
// how it came about: made by app/copy/phrase_lookup.h, shown by the transcription menu and
// the note (app/window/). A proposal never stands for the dictionary's own answer.
#pragma once

#include <array>
#include <string>

#include "wordlist/word_list.h"

namespace tellavox {

/// How a proposed transcription came about.
enum class ProposalKind {
  kNone,                   // nothing could be proposed
  kWordByWord,             // the dictionary's transcriptions of the phrase's words, joined
  kPartlySynthesised,      // word by word, some words synthesised
  kSynthesised,            // the synthesiser's alone
  kPronouncingDictionary,  // the installed US pronouncing dictionary's, for every word
  kWordByWordWithEntries,  // word by word, some words from the pronouncing dictionary
};

struct ProposedTranscription {
  ProposalKind kind = ProposalKind::kNone;
  std::string transcription;  // "[…]", UTF-8; empty with kNone
};

/// One proposal per accent, in Accent order.
using Proposal = std::array<ProposedTranscription, 2>;

/// The word list's name for where a proposal came from.
inline RowSource RowSourceOf(ProposalKind kind) {
  switch (kind) {
    case ProposalKind::kNone:
      return RowSource::kNone;
    case ProposalKind::kWordByWord:
      return RowSource::kWordByWord;
    case ProposalKind::kPartlySynthesised:
      return RowSource::kPartlySynthesised;
    case ProposalKind::kSynthesised:
      return RowSource::kSynthesised;
    case ProposalKind::kPronouncingDictionary:
      return RowSource::kPronouncingDictionary;
    case ProposalKind::kWordByWordWithEntries:
      return RowSource::kWordByWordWithEntries;
  }
  return RowSource::kNone;
}

}  // namespace tellavox
