// The one owner of the word label's caption and tooltip. Three kinds of caption share the
// label: the copied word, a command's caption (the update check's, a failed restart's) and
// notices about this desktop. The word and a command's caption replace each other, the
// newer showing; notices show only while neither has shown anything, or what they showed
// was empty, and stay in the tooltip from then on.
#pragma once

#include <QString>
#include <QStringList>

#include "app/window/text_label.h"
#include "text/text.h"

namespace tellavox {

class WordCaption {
 public:
  /// label outlives the caption's owner; its tooltip until the first notice is kept.
  explicit WordCaption(TextLabel& label);

  /// The copied word (code page 936), at once.
  void ShowCopy(const Text& word);
  /// A command's caption (code page 936).
  void ShowCommand(const Text& caption);
  /// Adds a notice: "注意：" and every notice so far, joined by "；".
  void AddNotice(const QString& notice);

 private:
  TextLabel& label_;
  QStringList notices_;
  bool othersShown_ = false;  // a word or a command's caption shows, not empty
};

}  // namespace tellavox
