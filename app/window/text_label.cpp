#include "app/window/text_label.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

#include <algorithm>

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

QFont TextLabel::ShownFont() const {
  const QSize box = contentsRect().size();
  if (shownFor_ == text() && shownFrom_ == font() && shownIn_ == box) return shownFont_;
  shownFor_ = text();
  shownFrom_ = font();
  shownIn_ = box;
  const int own = QFontInfo(font()).pixelSize();
  const int least = std::min(own, kLeastFittedPixels);
  // Whether the line in that size, centred in the box as it is drawn, keeps a pixel to spare
  // on every side: the glyphs' own ink, which can pass the font's ascent and descent, counts.
  auto fits = [&](int pixels, bool width) {
    QFont candidate = font();
    candidate.setPixelSize(pixels);
    const QFontMetrics metrics(candidate);
    const int baseline = (box.height() - metrics.height()) / 2 + metrics.ascent();
    const QRect ink = metrics.tightBoundingRect(text()).translated(0, baseline);
    return metrics.height() <= box.height() && ink.top() >= 1 && ink.bottom() <= box.height() - 2 &&
           (!width || metrics.horizontalAdvance(text()) <= box.width() - 2);
  };
  // Only made smaller, never larger than the label's own font.
  int pixels = own;
  while (pixels > 1 && !fits(pixels, false)) --pixels;
  while (pixels > least && !fits(pixels, true)) --pixels;
  shownFont_ = font();
  if (pixels != own) shownFont_.setPixelSize(pixels);
  return shownFont_;
}

void TextLabel::paintEvent(QPaintEvent*) {
  // QLabel's own drawing of one line of plain text, in the fitted font.
  QPainter painter(this);
  drawFrame(&painter);
  painter.setFont(ShownFont());
  style()->drawItemText(&painter, contentsRect(),
                        QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                        isEnabled(), text(), foregroundRole());
}

}  // namespace tellavox
