// What the program does with a copy the watcher reports: at once its text in the word label,
// both panes and the note emptied; once it settles, its word looked up on a worker, the
// result applied on the GUI thread, its state shown in the transcription pane's note; each
// accent's transcription and, where the dictionary gave none, a marked proposal
// (app/copy/phrase_lookup.h, app/window/transcription_menu.h), which says so when it was made
// because the dictionary did not answer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "app/background_work.h"
#include "app/copy/current_copy.h"
#include "app/copy/phrase_lookup.h"
#include "app/window/main_window.h"
#include "app/window/transcription_menu.h"
#include "app/window/transcription_note.h"
#include "app/window/word_caption.h"
#include "platform/clipboard.h"
#include "platform/http.h"
#include "platform/phonemiser.h"
#include "text/text.h"
#include "wordlist/word_list.h"

namespace tellavox {

struct WordResults;

class WordLookup {
 public:
  /// searchUrl: the dictionary's search address, ending in "q=". Every reference outlives
  /// the lookup; copy is the one it begins and settles.
  WordLookup(MainWindow& window, TranscriptionNote& note, WordCaption& caption,
             TranscriptionMenu& menu, CurrentCopy& copy, Http& http, Phonemiser& phonemiser,
             const PronouncingDictionary& usDictionary, const Text& searchUrl);

  /// A change came: its text in the word label, both panes and the note emptied, and
  /// nothing started for an older copy is applied any more. Gives false, and does none of
  /// this, while paused: the change is not the window's business.
  bool OnCopied(const ClipboardChange& change);
  /// The change settled: it becomes the current copy's, and its text is looked up on a
  /// worker, the transcription pane's note saying so meanwhile. Unless a newer copy came
  /// when its results arrive, "\r\n" + the transcription and "\r\n" + the meaning are
  /// inserted at the caret of their panes, even when a result is empty, and the note says
  /// whether the dictionary found nothing or did not answer (none: a result). No answer is
  /// written to stderr in one line, naming the word (its first 64 characters and "…" when it
  /// is longer) and why, and why is in the pane's tooltip. Without a transcription, a copy
  /// of words gets a proposal in the note (PhraseLookup). Nothing happens while paused, nor
  /// for a change that came while paused (it may settle after the resume).
  void OnSettled(const ClipboardChange& change);
  /// The clipboard was emptied, or holds no text: the label, the panes and what the menu
  /// offers stay, the note says so for a while. Not while paused.
  void OnEmptied();
  /// Paused, every change is let pass unseen; what a lookup started before brings is still
  /// shown. Resuming looks nothing up: the next change is the first seen again.
  void SetPaused(bool paused) { paused_ = paused; }
  bool Paused() const { return paused_; }
  /// Whether text, spaces and line breaks around it aside, is what the window holds whole: a
  /// pane's text (a blank copy, when a pane holds nothing but its line break), or the word of
  /// the label once the dictionary has answered it (copied again after no answer, it is asked
  /// again). A part of it is not.
  bool Holds(const Text& text) const;

  /// finished runs on the GUI thread with every lookup of the current copy that has come to
  /// an end: once with the dictionary's answer, and again when a proposal completes it.
  void OnFinished(std::function<void(const FinishedLookup&)> finished) {
    finished_ = std::move(finished);
  }

  /// From now on no result is applied and no fetch starts; fetches still out are left to
  /// finish.
  void Shutdown() { work_.Stop(); }
  /// Whether a fetch is still out.
  bool Busy() const { return work_.Busy(); }

 private:
  void LookUpShared(std::shared_ptr<const Text> word);
  void ShowResults(uint64_t copy, const std::shared_ptr<const Text>& word,
                   const WordResults& results);
  void Finished(const Text& word, const WordResults& results, const Proposal* proposal);

  /// The tooltip's line for a US proposal made without the US dictionary's file (said once a
  /// run on stderr too); empty when it was read or the proposal has no US accent.
  QString NoUsDictionaryNote(const Proposal& proposal);

  MainWindow& window_;
  TranscriptionNote& note_;
  WordCaption& caption_;
  TranscriptionMenu& menu_;
  CurrentCopy& copy_;
  Http& http_;
  const PronouncingDictionary& usDictionary_;
  bool toldNoUsDictionary_ = false;  // stderr has said the US dictionary cannot be read
  const Text searchUrl_;
  BackgroundWork work_;
  PhraseLookup phrases_;
  std::function<void(const FinishedLookup&)> finished_;
  bool answered_ = false;  // the dictionary answered the current copy's lookup
  bool paused_ = false;
  bool newestUnseen_ = false;  // the newest change came while paused
};

}  // namespace tellavox
