// The one owner of the transcription pane's grey note and of the pane's tooltip. The note
// shows one of three layers: a note that stands for a while (a sound's) over everything
// until its time is up or a lower layer is written again; else a proposal for a copy the
// dictionary gave no transcription, with why where that matters; else the lookup's state. A
// proposal takes as many lines as the pane shows at once, and ends in "…" where even those
// do not hold it; the pane's note (which a screen reader is given), the tooltip and the menu
// have it whole. The tooltip lists what the transcription menu offers, then why the
// dictionary did not answer, when it did not.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include "app/window/result_pane.h"

namespace tellavox {

class TranscriptionNote : public QObject {
 public:
  /// How long a transient note stands when no other time is given.
  static constexpr int kTransientMs = 4000;

  /// pane outlives the note's owner.
  explicit TranscriptionNote(ResultPane& pane, int transientMs = kTransientMs);

  /// A newer copy: every layer and the tooltip go.
  void Reset();
  /// The lookup's state ("查询中…", "词典未响应"; empty: none); why goes into the tooltip,
  /// empty: nothing more to say. Ends a transient note.
  void SetState(const QString& state, const QString& why = QString());
  /// The proposal as the note shows it ("逐词: […]"); it stands over the state. Ends a
  /// transient note.
  void SetProposal(const QString& proposal);
  /// Why the proposal was made, where the user must know it ("词典未响应"): shown before the
  /// proposal while it stands ("词典未响应 · 合成: […]"); empty: the proposal alone.
  void SetProposalReason(const QString& reason);
  /// note over every other layer for the transient time, then the layer below comes back.
  void ShowTransient(const QString& note);
  /// The lines the tooltip starts with (what the menu offers).
  void SetOffers(const QStringList& offers);

 private:
  void Show();
  void ShowToolTip();

  ResultPane& pane_;
  QTimer transientTimer_;
  QString state_;
  QString why_;
  QString proposal_;
  QString reason_;
  QString transient_;
  QStringList offers_;
};

}  // namespace tellavox
