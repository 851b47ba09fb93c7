#include "app/text_label.h"

#include "platform/codepage.h"

namespace tellavox {

TextLabel::TextLabel(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setAlignment(Qt::AlignCenter);
  setWordWrap(false);
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::NoFocus);
}

void TextLabel::SetCaption(const Text& caption) {
  caption_ = caption;
  // One line: a copied text with line breaks still shows on the label's single line.
  QString shown = QString::fromStdString(Cp936ToUtf8(caption));
  shown.replace(QLatin1String("\r\n"), QLatin1String(" "));
  shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
  shown.replace(QLatin1Char('\r'), QLatin1Char(' '));
  setText(shown);
}

}  // namespace tellavox
