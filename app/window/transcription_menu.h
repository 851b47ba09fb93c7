// What the transcription pane offers to copy besides its text: each accent's transcription,
// at the head of its context menu ("复制 英 [həˈləʊ]", "复制 美 [həˈloʊ]") and in its
// tooltip; where the dictionary gave none, the proposal, marked as word by word or
// synthesised, in the pane's note, the menu and the tooltip (through the note's owner, which
// owns both). Every copy is the program's own: the watcher neither shows nor looks it up.
#pragma once

#include <QString>

#include <array>
#include <string>

#include "app/proposal.h"
#include "app/window/result_pane.h"
#include "app/window/transcription_note.h"
#include "lookup/lookup.h"
#include "platform/clipboard.h"

class QMenu;

namespace tellavox {

class TranscriptionMenu {
 public:
  /// Adds its entries to pane's context menu; pane, its note and clipboard outlive it.
  TranscriptionMenu(ResultPane& pane, TranscriptionNote& note, Clipboard& clipboard);

  /// A newer copy: nothing is offered and the tooltip goes.
  void Reset();
  /// The dictionary's transcriptions of the copy.
  void ShowResults(const WordResults& results);
  /// The proposal where the dictionary gave none: in the note, the menu and the tooltip;
  /// dataNote, when not empty, is a line the tooltip adds about the data it was made without.
  void ShowProposal(const Proposal& proposal, const QString& dataNote = QString());

  /// Copies the proposal the note shows (what a double-click on an empty pane copies), with a
  /// tip saying what was copied; nothing when the note shows none.
  void CopyNoteProposal();

  /// "逐词: [aɪs kriːm]", "合成: [ˈzɔːbjʊleɪt]": a proposal as the note shows it.
  static QString Marked(const SourcedTranscription& proposal);

 private:
  void AddEntries(QMenu& menu);
  void Copy(const std::string& transcription, const QString& what);
  void UpdateToolTip();
  /// Accent i's name and its label ("美 [həˈloʊ]"), as the menu, the tooltip and the tip say.
  QString Labelled(size_t i) const;

  ResultPane& pane_;
  TranscriptionNote& note_;
  Clipboard& clipboard_;
  // Per accent, in Accent order: what is offered, and how it is labelled after the accent.
  std::array<std::string, 2> offered_;
  std::array<QString, 2> labels_;
  std::array<TranscriptionSource, 2> sources_{};  // of the proposals offered; kNone for the page's
  std::string noteProposal_;
  QString noteLabel_;
  QString dataNote_;
};

}  // namespace tellavox
