#include "platform/linux/linux_services.h"

#include "platform/linux/audio/pulse_sound.h"
#include "platform/linux/curl_http.h"
#include "platform/linux/desktop_clipboard.h"
#include "platform/linux/espeak/espeak_engine.h"
#include "platform/linux/posix_process.h"
#include "platform/linux/qt_dialogs.h"
#include "platform/linux/qt_url_opener.h"

namespace tellavox {

struct LinuxServices::Parts {
  CurlHttp http;
  // Data-control where the compositor offers it; else on X11 a clipboard read on a connection
  // and thread of its own, so a hung owner cannot freeze the window; else Qt's.
  DesktopClipboard clipboard = MakeDesktopClipboard();
  QtDialogs dialogs;
  PosixProcess process;
  QtUrlOpener urlOpener;
  EspeakEngine synthesiser;
  PulseSound sound{[this](std::string_view utf8, Accent accent, size_t maxSamples) {
    return synthesiser.Speak(utf8, accent, maxSamples);
  }};
};

LinuxServices::LinuxServices() : parts_(std::make_unique<Parts>()) {}
LinuxServices::~LinuxServices() = default;

Http& LinuxServices::http() { return parts_->http; }
Clipboard& LinuxServices::clipboard() { return *parts_->clipboard.clipboard; }
bool LinuxServices::HearsUnfocusedCopies() const {
  return parts_->clipboard.HearsUnfocusedCopies();
}
bool LinuxServices::HearsCopiesLate() const { return parts_->clipboard.HearsCopiesLate(); }
Dialogs& LinuxServices::dialogs() { return parts_->dialogs; }
Process& LinuxServices::process() { return parts_->process; }
UrlOpener& LinuxServices::urlOpener() { return parts_->urlOpener; }
Phonemiser& LinuxServices::phonemiser() { return parts_->synthesiser; }
SoundOutput& LinuxServices::sound() { return parts_->sound; }

}  // namespace tellavox
