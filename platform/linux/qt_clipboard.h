// The clipboard through QClipboard (on X11: the CLIPBOARD selection). Qt reports every change
// of the selection's owner, and reads the text from the owner on the GUI thread when asked.
// The program's own content carries a private format beside its text, so a later change can
// tell it apart from a copy made by anyone else, one of the program's own panes included.
#pragma once

#include <QMetaObject>

#include "platform/clipboard.h"

namespace tellavox {

class QtClipboard : public Clipboard {
 public:
  QtClipboard() = default;
  ~QtClipboard() override;
  QtClipboard(const QtClipboard&) = delete;
  QtClipboard& operator=(const QtClipboard&) = delete;

  void Watch(std::function<void(const ClipboardChange&)> changed) override;
  void StopWatching() override;
  void SetText(std::string_view utf8) override;

  /// The format that marks content put there by SetText.
  static const char kOwnFormat[];

 private:
  QMetaObject::Connection connection_;
};

}  // namespace tellavox
