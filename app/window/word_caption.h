// The one owner of the word label's caption and tooltip. Three kinds of caption share the
// label: the copied word, a command's caption (the update check's, a failed restart's) and
// notices about this desktop. The word and a command's caption replace each other, the
// newer showing; notices show only while neither has shown anything, or what they showed
// was empty, and stay in the tooltip from then on. The label has room for one notice on its
// line: several take turns there, each whole, while the tooltip lists them all. A huge copy
// shows as its beginning and an ellipsis, all of it on the label's line; the label keeps no
// more of it than it shows. While watching is paused the label says so over all three, and
// what they would show comes back on resume.
#pragma once

#include <QString>
#include <QStringList>
#include <QTimer>

#include "app/window/text_label.h"
#include "text/text.h"

namespace tellavox {

class WordCaption {
 public:
  /// A copy longer than this (in bytes) is huge.
  static constexpr int kWholeBytes = 1024;
  /// How long each of several notices shows before the next takes its turn.
  static constexpr int kNoticeTurnMs = 4000;

  /// label outlives the caption's owner; its tooltip until the first notice is kept.
  explicit WordCaption(TextLabel& label, int noticeTurnMs = kNoticeTurnMs);

  /// The copied word (code page 936), at once.
  void ShowCopy(const Text& word);
  /// A command's caption (code page 936).
  void ShowCommand(const Text& caption);
  /// Adds a notice. The label shows "注意：" and the newest notice, then each notice so far
  /// in turn; the tooltip has them all, one a line, each after "注意：".
  void AddNotice(const QString& notice);
  /// Whether the label shows a copied word (rather than a command's caption or notices).
  bool ShowsCopy() const { return copyShown_ && othersShown_; }
  /// On: the label says "注意：已暂停取词" until it is turned off, whatever is shown meanwhile.
  void SetPaused(bool paused);

 private:
  void ShowNotice(qsizetype index);
  /// What the label shows when not paused.
  void Put(const Text& caption);

  Text underneath_;  // the caption the pause covers
  bool paused_ = false;

  TextLabel& label_;
  QStringList notices_;
  qsizetype shownNotice_ = 0;
  QTimer noticeTurn_;
  bool othersShown_ = false;  // a word or a command's caption shows, not empty
  bool copyShown_ = false;    // of the two, the word was the newer
};

}  // namespace tellavox
