#include "platform/linux/desktop_clipboard.h"

#include <QGuiApplication>

#include <malloc.h>

#include <cstdio>
#include <string>

#include "platform/linux/focus_only_clipboard.h"
#include "platform/linux/qt_clipboard.h"
#include "platform/linux/wayland/wayland_clipboard.h"
#include "platform/linux/x11/x11_clipboard.h"

namespace tellavox {

namespace {
constexpr int kOwnMappingBytes = 256 * 1024;
}  // namespace

ClipboardPath ChooseClipboardPath(bool dataControl, std::string_view qtPlatform,
                                  bool passesCopiesLate) {
  if (dataControl) return ClipboardPath::kDataControl;
  if (qtPlatform.substr(0, 7) == "wayland") return ClipboardPath::kFocusOnly;
  if (qtPlatform == "xcb" && passesCopiesLate) return ClipboardPath::kX11Late;
  return ClipboardPath::kX11;
}

DesktopClipboard MakeDesktopClipboard() {
  // A copy may be megabytes, passed on as several buffers (the read, its conversion, the
  // copies of those who take it). glibc serves blocks from this size on with mappings of
  // their own, handed back to the system when freed; left to itself it raises the size to
  // that of the largest block freed, and a huge copy's blocks then stay in the heap for good.
  mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
  DesktopClipboard desktop;
  WaylandCompositor compositor;
  std::unique_ptr<WaylandClipboard> dataControl = WaylandClipboard::Connect(2000, &compositor);
  const std::string qtPlatform = QGuiApplication::platformName().toStdString();
  desktop.path = ChooseClipboardPath(dataControl != nullptr, qtPlatform,
                                     compositor.answered && !compositor.gnome);
  switch (desktop.path) {
    case ClipboardPath::kDataControl:
      desktop.clipboard = std::move(dataControl);
      break;
    case ClipboardPath::kX11Late:
      std::fprintf(stderr,
                   "TELLAVOX: through XWayland, and the compositor offers no data-control: "
                   "copies made in native Wayland programs are heard only at the next focus "
                   "change\n");
      [[fallthrough]];
    case ClipboardPath::kX11:
      if (qtPlatform == "xcb") {
        // In a Wayland session without data-control (GNOME, weston), XWayland's PRIMARY is
        // not the selection of the native programs the user works in.
        desktop.clipboard =
            std::make_unique<X11Clipboard>(SelectionLimits{}, std::string(), !compositor.answered);
      } else {
        desktop.clipboard = std::make_unique<QtClipboard>();
      }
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
