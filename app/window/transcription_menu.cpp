/*
 * Keeps, per accent, what the pane offers to copy and how it is labelled. ShowResults fills both
 * arrays from the dictionary, ShowProposal fills only the accents still empty and gives the first
 * one it fills to the note, and Reset empties everything. The adder registered on the pane reads
 * these arrays each time the menu opens. Each of these three calls rebuilds the tooltip lines,
 * which the note owner shows.
 */
#include "app/window/transcription_menu.h"

#include <QMenu>

#include "app/texts.h"

namespace tellavox {

namespace {

QString Utf8(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TranscriptionMenu::TranscriptionMenu(ResultPane& pane, TranscriptionNote& note,
                                     Clipboard& clipboard)
    : pane_(pane), note_(note), clipboard_(clipboard) {
  // The adder runs at every menu opening, so its entries show the offers as they are at that
  // moment.
  pane_.AddMenuEntries([this](QMenu& menu) { AddEntries(menu); });
}

void TranscriptionMenu::Reset() {
  offered_ = {};
  labels_ = {};
  sources_ = {};
  noteProposal_.clear();
  noteLabel_.clear();
  dataNote_.clear();
  UpdateToolTip();
}

void TranscriptionMenu::ShowResults(const WordResults& results) {
  // Reads results.accents at each index of offered_, so accents needs at least two entries; the
  // dictionary's result replaces whatever was offered before.
  for (size_t i = 0; i < offered_.size(); ++i) {
    offered_[i] = results.accents[i];
    labels_[i] = Utf8(results.accents[i]);
  }
  UpdateToolTip();
}

QString TranscriptionMenu::Labelled(size_t i) const {
  return texts::kAccentNames[i] + QLatin1Char(' ') + labels_[i];
}

QString TranscriptionMenu::Marked(const SourcedTranscription& proposal) {
  if (proposal.source == TranscriptionSource::kNone) return QString();
  return texts::SourceMark(proposal.source) + QStringLiteral(": ") + Utf8(proposal.transcription);
}

void TranscriptionMenu::ShowProposal(const Proposal& proposal, const QString& dataNote) {
  // Cleared first: when no accent takes a proposal, noteLabel_ stays empty and the note is left as
  // it was.
  noteProposal_.clear();
  noteLabel_.clear();
  dataNote_ = dataNote;
  for (size_t i = 0; i < proposal.size(); ++i) {
    // The dictionary's own transcription of an accent is never replaced by a proposal.
    if (!offered_[i].empty() || proposal[i].source == TranscriptionSource::kNone) continue;
    offered_[i] = proposal[i].transcription;
    labels_[i] = Marked(proposal[i]);
    sources_[i] = proposal[i].source;
    // If accent 0 came from the dictionary and accent 1 from a proposal, the note gets
    // Labelled(1): the accent name, a space, then the marked proposal.
    if (noteProposal_.empty()) {
      noteProposal_ = offered_[i];
      // The note names the accent only when it is not the first.
      noteLabel_ = i == 0 ? labels_[i] : Labelled(i);
    }
  }
  if (!noteLabel_.isEmpty()) note_.SetProposal(noteLabel_);
  UpdateToolTip();
}

void TranscriptionMenu::CopyNoteProposal() {
  if (!noteProposal_.empty()) Copy(noteProposal_, noteLabel_);
}

void TranscriptionMenu::AddEntries(QMenu& menu) {
  for (size_t i = 0; i < offered_.size(); ++i) {
    if (offered_[i].empty()) continue;
    const QString what = Labelled(i);
    QAction* entry = menu.addAction(texts::kCopyEntry.arg(texts::kAccentNames[i], labels_[i]));
    // The text and label are captured when the menu is built, so a later proposal does not change
    // an entry that is already shown.
    QObject::connect(entry, &QAction::triggered, &pane_,
                     [this, text = offered_[i], what] { Copy(text, what); });
  }
}

void TranscriptionMenu::Copy(const std::string& transcription, const QString& what) {
  clipboard_.SetText(transcription);
  pane_.ShowTip(texts::kCopiedWhatTip.arg(what));
}

void TranscriptionMenu::UpdateToolTip() {
  QStringList lines;
  for (size_t i = 0; i < offered_.size(); ++i) {
    if (!offered_[i].empty()) lines << Labelled(i);
  }
  // A mark users have not met before says what it means.
  for (TranscriptionSource kind : sources_) {
    // The break keeps the explanation to one line even when both accents carry such a mark.
    if (kind == TranscriptionSource::kPronouncingDictionary ||
        kind == TranscriptionSource::kWordByWordWithEntries) {
      lines << texts::kPronouncingDictionaryExplained;
      break;
    }
  }
  if (!dataNote_.isEmpty()) lines << dataNote_;
  note_.SetOffers(lines);
}

}  // namespace tellavox
