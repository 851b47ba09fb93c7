// A label that shows a code page 936 Text as plain text and gives the same bytes back.
#pragma once

#include <QLabel>

#include "text/text.h"

namespace tellavox {

class TextLabel : public QLabel {
 public:
  explicit TextLabel(QWidget* parent);

  /// Replaces the caption; copied text is never taken for markup.
  void SetCaption(const Text& caption);
  /// The caption exactly as last set (Unicode round trips could change its bytes).
  const Text& Caption() const { return caption_; }

  /// What the label is for ("复制的文字"): its accessible name is that, followed by the
  /// caption as shown when there is one, so a screen reader says both.
  void SetAccessibleSubject(const QString& subject);

 private:
  void NameAfterCaption();

  Text caption_;
  QString subject_;
};

}  // namespace tellavox
