#include "platform/linux/wayland/wayland_session.h"

#include <cstdlib>

namespace tellavox {

namespace {

bool IsSet(const char* value) { return value != nullptr && *value != '\0'; }

}  // namespace

bool ShouldPreferXWayland(const char* waylandDisplay, const char* x11Display,
                          const char* qpaPlatform) {
  return IsSet(waylandDisplay) && IsSet(x11Display) && !IsSet(qpaPlatform);
}

bool PreferXWaylandInWaylandSession() {
  if (!ShouldPreferXWayland(std::getenv("WAYLAND_DISPLAY"), std::getenv("DISPLAY"),
                            std::getenv("QT_QPA_PLATFORM"))) {
    return false;
  }
  return setenv("QT_QPA_PLATFORM", "xcb", 1) == 0;
}

}  // namespace tellavox
