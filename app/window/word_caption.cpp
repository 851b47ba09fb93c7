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

WordCaption::WordCaption(TextLabel& label, int noticeTurnMs) : label_(label) {
  noticeTurn_.setInterval(noticeTurnMs);
  QObject::connect(&noticeTurn_, &QTimer::timeout, &noticeTurn_,
                   [this] { ShowNotice((shownNotice_ + 1) % notices_.size()); });
}

void WordCaption::ShowCopy(const Text& word) {
  noticeTurn_.stop();
  othersShown_ = !word.IsEmpty();
  copyShown_ = true;
  Put(word.Length() > kWholeBytes ? Beginning(word, label_) : word);
}

void WordCaption::ShowCommand(const Text& caption) {
  noticeTurn_.stop();
  othersShown_ = !caption.IsEmpty();
  copyShown_ = false;
  Put(caption);
}

void WordCaption::AddNotice(const QString& notice) {
  notices_.append(notice);
  QStringList lines;
  for (const QString& each : notices_) lines << texts::kNoticePrefix + each;
  label_.setToolTip(lines.join(QLatin1Char('\n')));
  // A word or a command's caption owns the label once shown, unless it left it empty.
  if (othersShown_) return;
  ShowNotice(notices_.size() - 1);
  if (notices_.size() > 1) noticeTurn_.start();
}

void WordCaption::ShowNotice(qsizetype index) {
  shownNotice_ = index;
  Put(Utf8ToCp936((texts::kNoticePrefix + notices_[index]).toStdString()));
}

void WordCaption::SetPaused(bool paused) {
  paused_ = paused;
  label_.SetCaption(paused
                        ? Utf8ToCp936((texts::kNoticePrefix + texts::kPausedNotice).toStdString())
                        : underneath_);
}

void WordCaption::Put(const Text& caption) {
  underneath_ = caption;
  if (!paused_) label_.SetCaption(caption);
}

}  // namespace tellavox
