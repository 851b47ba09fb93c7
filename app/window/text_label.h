// A label that shows a code page 936 Text as plain text and gives the same bytes back. Its
// box is fixed, so its one line is drawn in its font made as small as it takes to fit the
// box: never taller than the box (a large system font would cut the letters' tops and
// bottoms), and no wider than the box down to a least size (past the box's ends a centred
// line loses both, notices included). Below that size a long line shows its middle, as any
// centred label does.
#pragma once

#include <QFont>
#include <QLabel>
#include <QSize>

#include "text/text.h"

namespace tellavox {

class TextLabel : public QLabel {
 public:
  /// The least pixel size a line is made smaller to for its width (its height is fitted
  /// whatever it takes); a label's own font smaller than that stays as it is.
  static constexpr int kLeastFittedPixels = 12;

  explicit TextLabel(QWidget* parent);

  /// Replaces the caption; copied text is never taken for markup.
  void SetCaption(const Text& caption);
  /// The caption exactly as last set (Unicode round trips could change its bytes).
  const Text& Caption() const { return caption_; }

  /// What the label is for ("复制的文字"): its accessible name is that, followed by the
  /// caption as shown when there is one, so a screen reader says both.
  void SetAccessibleSubject(const QString& subject);

  /// The font the caption is drawn in: the label's own, fitted to its box.
  QFont ShownFont() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void NameAfterCaption();

  // ShownFont() for the text, font and box it was last worked out for.
  mutable QFont shownFont_;
  mutable QString shownFor_;
  mutable QFont shownFrom_;
  mutable QSize shownIn_;

  Text caption_;
  QString subject_;
};

}  // namespace tellavox
