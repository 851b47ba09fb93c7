#include "platform/linux/desktop_clipboard.h"

#include <QGuiApplication>

#include <cstdio>

#include "platform/linux/focus_only_clipboard.h"
#include "platform/linux/qt_clipboard.h"
#include "platform/linux/wayland_clipboard.h"

namespace tellavox {

ClipboardPath ChooseClipboardPath(bool dataControl, std::string_view qtPlatform) {
  if (dataControl) return ClipboardPath::kDataControl;
  if (qtPlatform.substr(0, 7) == "wayland") return ClipboardPath::kFocusOnly;
  return ClipboardPath::kX11;
}

DesktopClipboard MakeDesktopClipboard(const std::function<std::unique_ptr<Clipboard>()>& x11Path) {
  DesktopClipboard desktop;
  std::unique_ptr<WaylandClipboard> dataControl = WaylandClipboard::Connect();
  desktop.path =
      ChooseClipboardPath(dataControl != nullptr, QGuiApplication::platformName().toStdString());
  switch (desktop.path) {
    case ClipboardPath::kDataControl:
      desktop.clipboard = std::move(dataControl);
      break;
    case ClipboardPath::kX11:
      desktop.clipboard = x11Path();
      break;
    case ClipboardPath::kFocusOnly:
      desktop.clipboard = std::make_unique<FocusOnlyClipboard>(std::make_unique<QtClipboard>(), [] {
        return QGuiApplication::focusWindow() != nullptr;
      });
      std::fprintf(stderr,
                   "TELLAVOX: a native Wayland window, and the compositor offers no "
                   "data-control: copies are heard only while its window has the focus\n");
      break;
  }
  return desktop;
}

}  // namespace tellavox
