#include "app/copy/word_lookup.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/texts.h"
#include "lookup/html.h"
#include "lookup/lookup.h"
#include "lookup/phrase.h"
#include "platform/codepage.h"
#include "text/trim.h"
#include "text/utf8.h"

namespace tellavox {

namespace {

// Without the spaces, tabs and line breaks around it; the rest of its bytes are code page 936
// characters, whose second bytes are never these.
std::string_view TrimGaps(std::string_view text) {
  return TrimSpaces(text, {" ", "\t", "\r", "\n"});
}

// The word as a log line names it: its first kLineChars characters (UTF-8) and "…" when it
// has more, so a copy of megabytes makes a line, not a page of the terminal. Only the start
// is converted: a code page 936 character takes at most two bytes.
std::string WordForLine(const Text& word) {
  constexpr size_t kLineChars = 64;
  const std::string_view bytes = word.View();
  const size_t taken = std::min(bytes.size(), 4 * kLineChars);
  const std::string start = Cp936ToUtf8(Text(bytes.substr(0, taken)));
  size_t at = 0;
  for (size_t chars = 0; chars < kLineChars && at < start.size(); ++chars) {
    at += std::max<size_t>(ReadUtf8(start, at).length, 1);
  }
  if (at == start.size() && taken == bytes.size()) return start;
  return start.substr(0, at) + "\u2026";
}

}  // namespace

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
      usDictionary_(usDictionary),
      searchUrl_(searchUrl),
      phrases_(http, phonemiser, usDictionary, work_) {}

bool WordLookup::OnCopied(const ClipboardChange& change) {
  newestUnseen_ = paused_;
  if (paused_) return false;
  copy_.Begin();
  caption_.ShowCopy(change.text);
  window_.transcriptionPane().Clear();
  window_.meaningPane().Clear();
  note_.Reset();
  phrases_.Cancel();
  menu_.Reset();
  answered_ = false;
  return true;
}

void WordLookup::OnSettled(const ClipboardChange& change) {
  if (paused_ || newestUnseen_) return;
  copy_.Settle(change.text);
  LookUpShared(copy_.SharedWord());
}

void WordLookup::OnEmptied() {
  if (paused_) return;
  // What the window shows is the result the user may be about to paste: it stays.
  note_.ShowTransient(texts::kNoTextNote);
}

bool WordLookup::Holds(const Text& text) const {
  const std::string_view copied = TrimGaps(text.View());
  if (copied.empty()) {
    // A pane with no result holds its line break alone; selected whole, it comes back blank.
    for (const ResultPane* pane : {&window_.transcriptionPane(), &window_.meaningPane()}) {
      const std::string held = pane->Bytes();
      if (!held.empty() && TrimGaps(held).empty()) return true;
    }
    return false;
  }
  if (answered_ && caption_.ShowsCopy() && TrimGaps(copy_.Word().View()) == copied) return true;
  for (const ResultPane* pane : {&window_.transcriptionPane(), &window_.meaningPane()}) {
    const std::string held = pane->Bytes();
    // No character takes more bytes in code page 936 than in UTF-8, nor does its closest
    // form: a copy far longer than the pane's text is none of it, and is not converted.
    if (copied.size() > 2 * held.size()) continue;
    if (TrimGaps(Utf8ToCp936(held).View()) == copied) return true;
  }
  return false;
}

void WordLookup::LookUpShared(std::shared_ptr<const Text> word) {
  answered_ = false;
  phrases_.Cancel();
  menu_.Reset();
  note_.SetState(texts::kLookingUpNote);
  Http& http = http_;
  // The worker and the result share the one text: a copy can be megabytes.
  work_.Run([&http, url = searchUrl_, word] { return FetchWordResults(http, url, *word); },
            [this, copy = copy_.Generation(), word](const WordResults& results) {
              ShowResults(copy, word, results);
            });
}

void WordLookup::ShowResults(uint64_t copy, const std::shared_ptr<const Text>& shared,
                             const WordResults& results) {
  const Text& word = *shared;
  if (!copy_.IsCurrent(copy)) return;  // a newer copy has emptied the panes since
  window_.transcriptionPane().InsertAtCaret("\r\n" + results.transcription);
  window_.meaningPane().InsertAtCaret("\r\n" + results.meaning);
  const bool answered = results.state != LookupState::kNoAnswer;
  answered_ = answered;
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
                   WordForLine(word).c_str(), results.failure.detail().c_str());
      note_.SetState(texts::kNoAnswerNote, texts::NoAnswerWhy(results.failure));
      break;
  }
  menu_.ShowResults(results);
  Finished(word, results, nullptr);
  if (!html::TrimSpace(results.transcription).empty()) return;
  // The note keeps saying what the dictionary did until a proposal replaces it, and beside
  // the proposal when it did not answer. A newer copy cancels the phrase lookup, so a
  // proposal that comes is always this lookup's.
  phrases_.Start(searchUrl_, CopiedWords(word), answered,
                 [this, shared, results](const Proposal& proposal, bool unanswered) {
                   if (unanswered) note_.SetProposalReason(texts::kNoAnswerNote);
                   menu_.ShowProposal(proposal, NoUsDictionaryNote(proposal));
                   Finished(*shared, results, &proposal);
                 });
}

QString WordLookup::NoUsDictionaryNote(const Proposal& proposal) {
  const SourcedTranscription& american = proposal[1];
  if (american.source == TranscriptionSource::kNone) return QString();
  const std::string failure = usDictionary_.Failure();
  if (failure.empty()) return QString();
  // Once a run: every US proposal is synthesised until the program is installed again.
  if (!toldNoUsDictionary_) {
    std::fprintf(stderr,
                 "TELLAVOX: the US pronouncing dictionary cannot be read (%s); US proposals "
                 "are synthesised\n",
                 failure.c_str());
    toldNoUsDictionary_ = true;
  }
  return texts::kUsDictionaryMissing.arg(QString::fromStdString(failure));
}

void WordLookup::Finished(const Text& word, const WordResults& results, const Proposal* proposal) {
  if (!finished_) return;
  FinishedLookup lookup;
  lookup.copied = Cp936ToUtf8(word);
  lookup.meaning = std::string(html::TrimSpace(results.meaning));
  for (size_t i = 0; i < lookup.transcriptions.size(); ++i) {
    if (!results.accents[i].empty()) {
      lookup.transcriptions[i] = results.accents[i];
      lookup.sources[i] = TranscriptionSource::kOnlineDictionary;
    } else if (proposal && (*proposal)[i].source != TranscriptionSource::kNone) {
      lookup.transcriptions[i] = (*proposal)[i].transcription;
      lookup.sources[i] = (*proposal)[i].source;
    }
  }
  finished_(lookup);
}

}  // namespace tellavox
