#include "app/window/word_caption.h"

#include "app/texts.h"
#include "platform/codepage.h"

namespace tellavox {

WordCaption::WordCaption(TextLabel& label) : label_(label) {}

void WordCaption::ShowCopy(const Text& word) {
  othersShown_ = !word.IsEmpty();
  label_.SetCaption(word);
}

void WordCaption::ShowCommand(const Text& caption) {
  othersShown_ = !caption.IsEmpty();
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
