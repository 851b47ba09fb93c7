// The real services of a Linux desktop, made in one place: the HTTP client, the clipboard
// for this desktop, the dialogs, the process, the browser opener, the synthesiser and the
// sound output. Once the Qt application exists; they live as long as this object.
// libespeak-ng is loaded only when a transcription is first synthesised or a word first
// spoken, the audio libraries on the first play: making them maps none of them.
#pragma once

#include <memory>

#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "platform/http.h"
#include "platform/phonemiser.h"
#include "platform/process.h"
#include "platform/sound.h"
#include "platform/url_opener.h"

namespace tellavox {

class LinuxServices {
 public:
  LinuxServices();
  ~LinuxServices();
  LinuxServices(const LinuxServices&) = delete;
  LinuxServices& operator=(const LinuxServices&) = delete;

  Http& http();
  Clipboard& clipboard();
  /// False where a copy made while no window of the program has the focus goes unheard.
  bool HearsUnfocusedCopies() const;
  /// True where a copy made in another program may be heard only when the focus next changes.
  bool HearsCopiesLate() const;
  Dialogs& dialogs();
  Process& process();
  UrlOpener& urlOpener();
  Phonemiser& phonemiser();
  SoundOutput& sound();

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace tellavox
