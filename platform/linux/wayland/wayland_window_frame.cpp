#include "platform/linux/wayland/wayland_window_frame.h"

#include <QEvent>
#include <QWidget>

#include <cstdio>
#include <utility>

namespace tellavox {

WaylandWindowFrame::WaylandWindowFrame(QWidget& window) : QObject(&window), window_(window) {
  window_.installEventFilter(this);
}

void WaylandWindowFrame::SetNormalSize(WindowSize size) {
  window_.setFixedSize(size.width, size.height);
}

void WaylandWindowFrame::OnCannotKeepAbove(std::function<void()> said) {
  cannotKeepAbove_ = std::move(said);
}

bool WaylandWindowFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &window_ || event->type() != QEvent::Show || said_) return false;
  said_ = true;
  std::fprintf(stderr, "TELLAVOX: a Wayland compositor cannot keep the window above others\n");
  if (cannotKeepAbove_) cannotKeepAbove_();
  return false;
}

}  // namespace tellavox
