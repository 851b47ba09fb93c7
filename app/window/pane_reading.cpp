#include "app/window/pane_reading.h"

#include <QAccessible>
#include <QEvent>
#include <QStringList>
#include <QTimer>

#include <algorithm>

#include "app/texts.h"
#include "app/window/result_pane.h"

namespace tellavox {

namespace {
using Sci = QsciScintillaBase;
// A lookup changes the panes several times within a few milliseconds (cleared, inserted,
// noted); they are said once, together, when they have settled.
constexpr int kSettleMs = 150;
}  // namespace

NoteAsDescription::NoteAsDescription(ResultPane& pane, const QString& description)
    : QObject(&pane), pane_(pane), description_(description) {
  pane_.setAccessibleDescription(description_);
  // Every change of the text or of the note comes through here.
  connect(&pane_, &QsciScintillaBase::SCN_MODIFIED, this, [this] { Follow(); });
}

QString NoteAsDescription::Describe(const QString& description, const QString& note) {
  return note.isEmpty() ? description : description + texts::kSubjectJoin + note;
}

void NoteAsDescription::Follow() {
  const QString note = pane_.Note();
  if (note == note_) return;
  note_ = note;
  // The widget tells the accessibility bridge of the change itself, once; another event
  // here would only repeat it.
  pane_.setAccessibleDescription(Describe(description_, note_));
}

ResultInSight::ResultInSight(ResultPane& pane) : QObject(&pane), pane_(pane) {
  connect(&pane_, &QsciScintillaBase::SCN_MODIFIED, this, [this] { ScrollSoon(); });
  pane_.installEventFilter(this);
}

bool ResultInSight::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &pane_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show ||
                            event->type() == QEvent::FontChange)) {
    ScrollSoon();
  }
  return false;
}

void ResultInSight::ScrollSoon() {
  // Inside a change notification the pane has not finished with the change yet.
  if (pending_) return;
  pending_ = true;
  QTimer::singleShot(0, this, [this] {
    pending_ = false;
    Scroll();
  });
}

void ResultInSight::Scroll() {
  auto send = [this](unsigned int msg, unsigned long wParam = 0) {
    return pane_.SendScintilla(msg, wParam, 0L);
  };
  // Someone typing in the pane moves the caret off its start; the pane then follows the
  // caret as usual.
  if (pane_.hasFocus() && send(Sci::SCI_GETCURRENTPOS) != 0) return;
  // The last display line (wrapped lines and a note's lines count as lines) of the last
  // thing shown: where a result or a note wraps, its end carries the most (the meaning after
  // its part of speech, the transcription after a proposal's mark).
  // Scintilla wraps lines when it paints; this has it wrap them all now (it scrolls
  // nothing), or the lines below would be counted unwrapped.
  send(Sci::SCI_ENSUREVISIBLE, 0);
  long wanted = 0;
  for (long line = send(Sci::SCI_GETLINECOUNT) - 1; line >= 0; --line) {
    const auto l = static_cast<unsigned long>(line);
    const long top = send(Sci::SCI_VISIBLEFROMDOCLINE, l);
    const long wrapped = std::max(1L, send(Sci::SCI_WRAPCOUNT, l));
    if (send(Sci::SCI_GETLINEENDPOSITION, l) > send(Sci::SCI_POSITIONFROMLINE, l)) {
      wanted = top + wrapped - 1;
      break;
    }
    if (const long noteLines = send(Sci::SCI_ANNOTATIONGETLINES, l); noteLines > 0) {
      wanted = top + wrapped - 1 + noteLines;
      break;
    }
  }
  // As much as fits above it stays in sight too; at the usual font sizes that is all, and
  // what does not fit is a turn of the wheel away.
  const long onScreen = std::max(1L, send(Sci::SCI_LINESONSCREEN));
  const long first = std::max(0L, wanted + 1 - onScreen);
  if (send(Sci::SCI_GETFIRSTVISIBLELINE) != first) {
    send(Sci::SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(first));
  }
}

}  // namespace tellavox

namespace tellavox {

SpokenResults::SpokenResults(QWidget& client)
    : QObject(&client), notice_(new SpokenNotice(&client)) {
  settle_.setSingleShot(true);
  settle_.setInterval(kSettleMs);
  connect(&settle_, &QTimer::timeout, this, [this] {
    const QString now = Now();
    // Emptied panes (a new copy) have nothing to say; the same text is said once.
    if (now.isEmpty() || now == said_) return;
    said_ = now;
    if (QAccessible::isActive()) notice_->Say(now);
  });
}

void SpokenResults::Watch(ResultPane& pane) {
  panes_.push_back(&pane);
  connect(&pane, &ResultPane::shownChanged, this, [this] { settle_.start(); });
}

QString SpokenResults::Now() const {
  QStringList parts;
  for (ResultPane* pane : panes_) {
    const QString text = QString::fromStdString(pane->Bytes()).trimmed();
    if (!text.isEmpty()) parts << text;
    if (!pane->Note().isEmpty()) parts << pane->Note();
  }
  return parts.join(texts::kResultsJoin);
}

}  // namespace tellavox
