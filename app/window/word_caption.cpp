#include "app/window/word_caption.h"

#include "app/texts.h"
#include "platform/codepage.h"

namespace tellavox {

WordCaption::WordCaption(TextLabel& label, int noticeTurnMs) : label_(label) {
  noticeTurn_.setInterval(noticeTurnMs);
  QObject::connect(&noticeTurn_, &QTimer::timeout, &noticeTurn_,
                   [this] { ShowNotice((shownNotice_ + 1) % notices_.size()); });
}

void WordCaption::ShowCopy(const Text& word) {
  noticeTurn_.stop();
  othersShown_ = !word.IsEmpty();
  label_.SetCaption(word);
}

void WordCaption::ShowCommand(const Text& caption) {
  noticeTurn_.stop();
  othersShown_ = !caption.IsEmpty();
  label_.SetCaption(caption);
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
  label_.SetCaption(Utf8ToCp936((texts::kNoticePrefix + notices_[index]).toStdString()));
}

}  // namespace tellavox
