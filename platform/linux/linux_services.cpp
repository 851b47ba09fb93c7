#include "platform/linux/linux_services.h"

#include <QGuiApplication>

#include "platform/linux/audio/pulse_sound.h"
#include "platform/linux/curl_http.h"
#include "platform/linux/desktop_clipboard.h"
#include "platform/linux/espeak/espeak_engine.h"
#include "platform/linux/posix_process.h"
#include "platform/linux/qt_dialogs.h"
#include "platform/linux/qt_url_opener.h"
#include "platform/linux/wayland/wayland_window_frame.h"
#include "platform/linux/x11/x11_window_frame.h"
#include "platform/window_frame.h"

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
Dialogs& LinuxServices::dialogs() { return parts_->dialogs; }
Process& LinuxServices::process() { return parts_->process; }
UrlOpener& LinuxServices::urlOpener() { return parts_->urlOpener; }
Phonemiser& LinuxServices::phonemiser() { return parts_->synthesiser; }
SoundOutput& LinuxServices::sound() { return parts_->sound; }

WindowFrame* WindowFrameFor(QWidget& window) {
  // A native Wayland window; else X11 (which, off X11 altogether, says and watches nothing).
  if (QGuiApplication::platformName() == QLatin1String("wayland")) {
    return new WaylandWindowFrame(window);
  }
  return new X11WindowFrame(window);
}

}  // namespace tellavox
