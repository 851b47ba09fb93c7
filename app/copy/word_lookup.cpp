#include "app/copy/word_lookup.h"

#include <cstdio>

#include "app/texts.h"
#include "lookup/html.h"
#include "lookup/lookup.h"
#include "lookup/phrase.h"
#include "platform/codepage.h"

namespace tellavox {

WordLookup::WordLookup(MainWindow& window, TranscriptionNote& note, WordCaption& caption,
                       TranscriptionMenu& menu, CurrentCopy& copy, Http& http,
                       Phonemiser& phonemiser, const PronouncingDictionary& usDictionary,
                       const Text& searchUrl)
    : window_(window),
      note_(note),
      caption_(caption),
      menu_(menu),
      copy_(copy),
      http_(http),
      searchUrl_(searchUrl),
      phrases_(http, phonemiser, usDictionary, work_) {}

void WordLookup::OnCopied(const ClipboardChange& change) {
  copy_.Begin();
  caption_.ShowCopy(change.text);
  window_.transcriptionPane().Clear();
  window_.meaningPane().Clear();
  note_.Reset();
  phrases_.Cancel();
  menu_.Reset();
}

void WordLookup::OnSettled(const ClipboardChange& change) {
  copy_.Settle(change.text, change.noText);
  LookUp(change.text);
}

void WordLookup::LookUp(const Text& word) {
  phrases_.Cancel();
  menu_.Reset();
  note_.SetState(texts::kLookingUpNote);
  Http& http = http_;
  work_.Run([&http, url = searchUrl_, word] { return FetchWordResults(http, url, word); },
            [this, copy = copy_.Generation(), word](const WordResults& results) {
              ShowResults(copy, word, results);
            });
}

void WordLookup::ShowResults(uint64_t copy, const Text& word, const WordResults& results) {
  if (!copy_.IsCurrent(copy)) return;  // a newer copy has emptied the panes since
  window_.transcriptionPane().InsertAtCaret("\r\n" + results.transcription);
  window_.meaningPane().InsertAtCaret("\r\n" + results.meaning);
  switch (results.state) {
    case LookupState::kFound:
      note_.SetState(QString());
      break;
    case LookupState::kFoundNothing:
      note_.SetState(texts::kFoundNothingNote);
      break;
    case LookupState::kNoAnswer:
      // One line per failed lookup: the word and why, never the page.
      std::fprintf(stderr, "TELLAVOX: no answer from the dictionary for \"%s\": %s\n",
                   Cp936ToUtf8(word).c_str(), results.failure.c_str());
      note_.SetState(texts::kNoAnswerNote, QString::fromStdString(results.failure));
      break;
  }
  // The empty word was looked up because the copy held no text; that, not the dictionary, is
  // why there is nothing to show.
  if (copy_.HeldNoText()) note_.SetState(texts::kNoTextNote);
  menu_.ShowResults(results);
  Finished(word, results, nullptr);
  if (!html::TrimSpace(results.transcription).empty()) return;
  // The note keeps saying what the dictionary did until a proposal replaces it. A newer copy
  // cancels the phrase lookup, so a proposal that comes is always this lookup's.
  phrases_.Start(searchUrl_, CopiedWords(word), [this, word, results](const Proposal& proposal) {
    menu_.ShowProposal(proposal);
    Finished(word, results, &proposal);
  });
}

namespace {
RowSource RowSourceOf(ProposalKind kind) {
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
}  // namespace

void WordLookup::Finished(const Text& word, const WordResults& results, const Proposal* proposal) {
  if (!finished_) return;
  FinishedLookup lookup;
  lookup.copied = Cp936ToUtf8(word);
  lookup.noText = copy_.HeldNoText();
  lookup.meaning = std::string(html::TrimSpace(results.meaning));
  for (size_t i = 0; i < lookup.transcriptions.size(); ++i) {
    if (!results.accents[i].empty()) {
      lookup.transcriptions[i] = results.accents[i];
      lookup.sources[i] = RowSource::kDictionary;
    } else if (proposal && (*proposal)[i].kind != ProposalKind::kNone) {
      lookup.transcriptions[i] = (*proposal)[i].transcription;
      lookup.sources[i] = RowSourceOf((*proposal)[i].kind);
    }
  }
  finished_(lookup);
}

}  // namespace tellavox
