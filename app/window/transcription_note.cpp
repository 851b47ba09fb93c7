#include "app/window/transcription_note.h"

#include <QEvent>

#include "app/texts.h"

namespace tellavox {

namespace {

// text as wide as fits in the pane's note line: whole when it fits, else its longest start
// that fits with "…" after it. Cut between characters, never inside a surrogate pair.
QString Elided(const ResultPane& pane, const QString& text) {
  const int room = pane.NoteRoom();
  if (pane.NoteWidth(text) <= room) return text;
  static const QString kEllipsis = QStringLiteral("…");
  qsizetype fits = 0, over = text.size();  // the start of length fits fits, of over does not
  while (over - fits > 1) {
    const qsizetype middle = (fits + over) / 2;
    if (pane.NoteWidth(text.left(middle) + kEllipsis) <= room) {
      fits = middle;
    } else {
      over = middle;
    }
  }
  if (fits > 0 && text.at(fits - 1).isHighSurrogate()) --fits;
  return text.left(fits) + kEllipsis;
}

}  // namespace

TranscriptionNote::TranscriptionNote(ResultPane& pane, int transientMs) : pane_(pane) {
  pane_.viewport()->installEventFilter(this);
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
    pane_.SetNote(
        Elided(pane_, reason_.isEmpty() ? proposal_ : reason_ + texts::kReasonJoin + proposal_));
  } else {
    pane_.SetNote(state_);
  }
}

bool TranscriptionNote::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize && transient_.isEmpty() && !proposal_.isEmpty()) Show();
  return QObject::eventFilter(watched, event);
}

void TranscriptionNote::ShowToolTip() {
  QStringList lines = offers_;
  if (!why_.isEmpty()) lines << why_;
  pane_.setToolTip(lines.join(QLatin1Char('\n')));
}

}  // namespace tellavox
