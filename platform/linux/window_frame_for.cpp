#include "platform/linux/window_frame_for.h"

#include <QGuiApplication>

#include "platform/linux/wayland/wayland_window_frame.h"
#include "platform/linux/x11/x11_window_frame.h"

namespace tellavox {

WindowFrame* WindowFrameFor(QWidget& window) {
  // A native Wayland window; else X11 (which, off X11 altogether, says and watches nothing).
  if (QGuiApplication::platformName() == QLatin1String("wayland")) {
    return new WaylandWindowFrame(window);
  }
  return new X11WindowFrame(window);
}

}  // namespace tellavox
