// The clipboard through QClipboard (on X11: the CLIPBOARD selection). Qt reports every change
// of the selection's owner, and reads the text from the owner on the GUI thread when asked.
// The program's own content carries a private format beside its text, so a later change can
// tell it apart from a copy made by anyone else, one of the program's own panes included.
#pragma once

#include <QMetaObject>

#include <string_view>

#include "platform/clipboard.h"
#include "platform/secret_memory.h"

namespace tellavox {

/// Puts UTF-8 text on the clipboard through Qt, marked as the program's own.
void PutOwnText(std::string_view utf8);

class QtClipboard : public Clipboard {
 public:
  QtClipboard() = default;
  ~QtClipboard() override;
  QtClipboard(const QtClipboard&) = delete;
  QtClipboard& operator=(const QtClipboard&) = delete;

  void Watch(std::function<void(const ClipboardChange&)> changed) override;
  void StopWatching() override;
  void SetText(std::string_view utf8) override;

 private:
  QMetaObject::Connection connection_;
  SecretMemory secrets_;
};

}  // namespace tellavox
