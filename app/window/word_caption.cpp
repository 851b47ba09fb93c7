#include "app/window/word_caption.h"

#include <QFontMetrics>

#include "app/texts.h"
#include "platform/codepage.h"

namespace tellavox {

namespace {

// The beginning of a huge copy, as much of it as the label's line holds with the ellipsis
// after it. Only the first bytes are laid out: no line holds more than a few hundred.
Text Beginning(const Text& word, const TextLabel& label) {
  std::string_view v = word.View();
  size_t end = 0;
  while (end < static_cast<size_t>(WordCaption::kWholeBytes)) {
    end += static_cast<unsigned char>(v[end]) >= 0x80 ? 2 : 1;  // a two-byte character whole
  }
  QString shown = QString::fromStdString(Cp936ToUtf8(Text(v.substr(0, end))));
  shown.replace(QLatin1Char('\r'), QLatin1Char(' '));
  shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
  shown = label.fontMetrics().elidedText(shown + QStringLiteral("…"), Qt::ElideRight,
                                         label.contentsRect().width());
  return Utf8ToCp936(shown.toStdString());
}

}  // namespace

WordCaption::WordCaption(TextLabel& label) : label_(label) {}

void WordCaption::ShowCopy(const Text& word) {
  othersShown_ = !word.IsEmpty();
  copyShown_ = true;
  label_.SetCaption(word.Length() > kWholeBytes ? Beginning(word, label_) : word);
}

void WordCaption::ShowCommand(const Text& caption) {
  othersShown_ = !caption.IsEmpty();
  copyShown_ = false;
  label_.SetCaption(caption);
}

void WordCaption::AddNotice(const QString& notice) {
  notices_.append(notice);
  const QString shown = texts::kNoticePrefix + notices_.join(texts::kNoticeSeparator);
  label_.setToolTip(shown);
  // A word or a command's caption owns the label once shown, unless it left it empty.
  if (othersShown_) return;
  label_.SetCaption(Utf8ToCp936(shown.toStdString()));
}

}  // namespace tellavox
