// What keeps a result pane readable for everyone, attached to a pane from outside:
// - NoteAsDescription: the pane's grey note is not in its text, so a screen reader would
//   never hear it; it becomes part of the pane's accessible description, which screen
//   readers announce when it changes.
// - ResultInSight: with a large font only one line fits into the pane, and the result sits
//   on the second line (behind the line break the lookup puts in front of it); the pane is
//   scrolled so that its last line with something on it (the result, else the note) shows.
//   Text and caret stay as they are.
#pragma once

#include <QObject>
#include <QString>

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

}  // namespace tellavox
