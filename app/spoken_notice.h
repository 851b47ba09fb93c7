// A notice a screen reader says from any window, without the user moving there: an empty,
// focusless widget whose accessible role is a notification and whose name is the text said.
// A notification that starts showing is the one thing Orca presents whichever window has the
// focus (a text, name or description change is presented only for the focused control).
#pragma once

#include <QString>
#include <QWidget>

namespace tellavox {

class SpokenNotice : public QWidget {
  Q_OBJECT

 public:
  /// Made inside parent (a window's client area), which owns it.
  explicit SpokenNotice(QWidget* parent);
  /// Shows it anew with text as its name, which a screen reader then says.
  void Say(const QString& text);
};

}  // namespace tellavox
