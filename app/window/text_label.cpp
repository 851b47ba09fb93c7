#include "app/window/text_label.h"

#include "app/texts.h"
#include "platform/codepage.h"

namespace tellavox {

TextLabel::TextLabel(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setAlignment(Qt::AlignCenter);
  setWordWrap(false);
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::NoFocus);
}

namespace {

// More than fits on the label's one line, and little enough that laying out a huge copied
// text never stalls the window.
constexpr size_t kShownBytes = 1024;

// The first bytes of text up to about `limit`, never splitting a two-byte character.
Text Prefix(const Text& text, size_t limit) {
  std::string_view v = text.View();
  if (v.size() <= limit) return text;
  size_t end = 0;
  while (end < limit) end += static_cast<unsigned char>(v[end]) >= 0x80 ? 2 : 1;
  return Text(v.substr(0, std::min(end, v.size())));
}

}  // namespace

void TextLabel::SetCaption(const Text& caption) {
  caption_ = caption;
  // One line: a copied text with line breaks still shows on the label's single line.
  QString shown = QString::fromStdString(Cp936ToUtf8(Prefix(caption, kShownBytes)));
  shown.replace(QLatin1String("\r\n"), QLatin1String(" "));
  shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
  shown.replace(QLatin1Char('\r'), QLatin1Char(' '));
  setText(shown);
  NameAfterCaption();
}

void TextLabel::SetAccessibleSubject(const QString& subject) {
  subject_ = subject;
  NameAfterCaption();
}

void TextLabel::NameAfterCaption() {
  if (subject_.isEmpty()) return;
  setAccessibleName(text().isEmpty() ? subject_ : subject_ + texts::kSubjectJoin + text());
}

}  // namespace tellavox
