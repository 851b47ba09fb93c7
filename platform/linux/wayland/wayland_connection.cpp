#include "platform/linux/wayland/wayland_connection.h"

#include <poll.h>
#include <wayland-client.h>

#include <cerrno>
#include <chrono>

namespace tellavox {

std::unique_ptr<WaylandConnection> WaylandConnection::Open(const char* name) {
  wl_display* display = wl_display_connect(name);
  if (!display) return nullptr;
  return std::unique_ptr<WaylandConnection>(new WaylandConnection(display));
}

WaylandConnection::WaylandConnection(wl_display* display) : display_(display) {}

WaylandConnection::~WaylandConnection() {
  readable_.reset();
  writable_.reset();
  wl_display_disconnect(display_);
}

bool WaylandConnection::Roundtrip(int timeoutMs) {
  using Clock = std::chrono::steady_clock;
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  bool done = false;
  static const wl_callback_listener kDone = {
      [](void* data, wl_callback*, uint32_t) { *static_cast<bool*>(data) = true; }};
  wl_callback* callback = wl_display_sync(display_);
  wl_callback_add_listener(callback, &kDone, &done);
  int fd = wl_display_get_fd(display_);
  while (!done && wl_display_get_error(display_) == 0) {
    if (wl_display_prepare_read(display_) != 0) {
      wl_display_dispatch_pending(display_);
      continue;
    }
    if (wl_display_flush(display_) < 0 && errno != EAGAIN) {
      wl_display_cancel_read(display_);
      break;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    pollfd p{fd, POLLIN, 0};
    if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) {
      wl_display_cancel_read(display_);
      break;
    }
    if (wl_display_read_events(display_) < 0) break;
    wl_display_dispatch_pending(display_);
  }
  wl_callback_destroy(callback);
  return done;
}

void WaylandConnection::HandleEventsFromEventLoop(std::function<void()> lost) {
  onLost_ = std::move(lost);
  int fd = wl_display_get_fd(display_);
  readable_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
  QObject::connect(readable_.get(), &QSocketNotifier::activated, this,
                   [this] { ReadAndDispatch(); });
  writable_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write);
  writable_->setEnabled(false);
  QObject::connect(writable_.get(), &QSocketNotifier::activated, this, [this] { Flush(); });
  // Events may already wait in the queue from set-up; the socket would not say so.
  wl_display_dispatch_pending(display_);
  Flush();
}

void WaylandConnection::ReadAndDispatch() {
  // The socket is readable, so reading does not wait; when events are queued already,
  // prepare_read refuses and they are handled first.
  if (wl_display_prepare_read(display_) == 0) {
    if (wl_display_read_events(display_) < 0 && wl_display_get_error(display_) != 0) {
      return Lose();
    }
  }
  if (wl_display_dispatch_pending(display_) < 0) return Lose();
  Flush();
}

void WaylandConnection::Flush() {
  if (lost_) return;
  if (wl_display_flush(display_) >= 0) {
    if (writable_) writable_->setEnabled(false);
  } else if (errno == EAGAIN) {
    if (writable_) writable_->setEnabled(true);  // the rest goes when the socket drains
  } else {
    Lose();
  }
}

void WaylandConnection::Lose() {
  if (lost_) return;
  lost_ = true;
  if (readable_) readable_->setEnabled(false);
  if (writable_) writable_->setEnabled(false);
  if (onLost_) onLost_();
}

}  // namespace tellavox
