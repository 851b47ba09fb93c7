// What keeps a result pane readable for everyone, attached to a pane from outside:
// - NoteAsDescription: the pane's grey note is not in its text, so a screen reader would
//   never hear it; it becomes part of the pane's accessible description, which screen
//   readers announce when it changes.
// - ResultInSight: with a large font only one line fits into the pane, and the result sits
//   on the second line (behind the line break the lookup puts in front of it); the pane is
//   scrolled so that its last line with something on it (the result, else the note) shows,
//   its end where it wraps onto more lines than fit. Text and caret stay as they are.
// - SpokenResults: what the program puts into the panes (a result, a proposal, a failure in
//   the note) is said to a screen reader as it arrives, whichever window has the focus,
//   through a notification that shows: the one thing Orca presents from any window without
//   the user moving there (a text insertion, a caret move or a name or description change
//   is presented only for the control with the focus, and Qt 6.4 gives the latter two
//   without their new text).
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <vector>

#include "app/spoken_notice.h"

namespace tellavox {

class ResultPane;

class NoteAsDescription : public QObject {
 public:
  /// description: the accessible description saying what the pane holds; the note, when
  /// there is one, follows it. Owned by the pane.
  NoteAsDescription(ResultPane& pane, const QString& description);

  /// The pane's accessible description with the note after it (an empty note: none).
  static QString Describe(const QString& description, const QString& note);

 private:
  void Follow();

  ResultPane& pane_;
  const QString description_;
  QString note_;
};

class ResultInSight : public QObject {
 public:
  /// Owned by the pane.
  explicit ResultInSight(ResultPane& pane);

  /// Scrolls now (it otherwise happens after each change, once the pane has laid it out).
  void Scroll();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ScrollSoon();

  ResultPane& pane_;
  bool pending_ = false;
};

class SpokenResults : public QObject {
 public:
  /// The notice is made inside client (a window's client area); owned by it.
  explicit SpokenResults(QWidget& client);

  /// Says what pane shows, after each change the program makes to it; panes are said in the
  /// order they were watched, one notice for changes that come together.
  void Watch(ResultPane& pane);
  /// What would be said now: each watched pane's text (trimmed) and note, joined.
  QString Now() const;
  SpokenNotice& notice() { return *notice_; }

 private:
  std::vector<ResultPane*> panes_;
  SpokenNotice* notice_;
  QTimer settle_;
  QString said_;
};

}  // namespace tellavox
