#include "app/window/transcription_note.h"

#include "app/texts.h"

namespace tellavox {

TranscriptionNote::TranscriptionNote(ResultPane& pane, int transientMs) : pane_(pane) {
  transientTimer_.setSingleShot(true);
  transientTimer_.setInterval(transientMs);
  connect(&transientTimer_, &QTimer::timeout, this, [this] {
    transient_.clear();
    Show();
  });
}

void TranscriptionNote::Reset() {
  transientTimer_.stop();
  state_.clear();
  why_.clear();
  proposal_.clear();
  reason_.clear();
  transient_.clear();
  offers_.clear();
  Show();
  ShowToolTip();
}

void TranscriptionNote::SetState(const QString& state, const QString& why) {
  transientTimer_.stop();
  transient_.clear();
  state_ = state;
  why_ = why;
  Show();
  ShowToolTip();
}

void TranscriptionNote::SetProposal(const QString& proposal) {
  transientTimer_.stop();
  transient_.clear();
  proposal_ = proposal;
  Show();
}

void TranscriptionNote::SetProposalReason(const QString& reason) {
  reason_ = reason;
  Show();
}

void TranscriptionNote::ShowTransient(const QString& note) {
  transient_ = note;
  transientTimer_.start();  // a newer transient note stands its whole time again
  Show();
}

void TranscriptionNote::SetOffers(const QStringList& offers) {
  offers_ = offers;
  ShowToolTip();
}

void TranscriptionNote::Show() {
  if (!transient_.isEmpty()) {
    pane_.SetNote(transient_);
  } else if (!proposal_.isEmpty()) {
    // What the pane shows at once, so that the wheel can hide none of it; a screen reader is
    // given the note whole.
    pane_.SetNote(reason_.isEmpty() ? proposal_ : reason_ + texts::kReasonJoin + proposal_,
                  ResultPane::NoteFit::kWithinPane);
  } else {
    pane_.SetNote(state_);
  }
}

void TranscriptionNote::ShowToolTip() {
  QStringList lines = offers_;
  if (!why_.isEmpty()) lines << why_;
  pane_.setToolTip(lines.join(QLatin1Char('\n')));
}

}  // namespace tellavox
