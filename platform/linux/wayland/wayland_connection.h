// The program's own connection to the Wayland compositor, apart from the one Qt may have:
// its events are read when its socket has some (a QSocketNotifier on the GUI thread), never
// by a thread of its own or by polling. Only set-up waits, and that wait is bounded.
#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <functional>
#include <memory>

struct wl_display;

namespace tellavox {

class WaylandConnection : public QObject {
 public:
  /// Connects to the compositor named `name` (as WAYLAND_DISPLAY names it); null when none
  /// answers there.
  static std::unique_ptr<WaylandConnection> Open(const char* name);
  ~WaylandConnection() override;

  wl_display* Display() const { return display_; }

  /// Sends what is queued and handles events until the compositor has answered everything
  /// sent so far; false when it has not within `timeoutMs` or the connection failed.
  /// Blocks the calling thread for at most that long: for set-up only.
  bool Roundtrip(int timeoutMs);
  /// From now on events are handled from the event loop as they arrive; `lost` runs once
  /// when the connection fails (the compositor has gone).
  void HandleEventsFromEventLoop(std::function<void()> lost);
  /// Sends the requests made so far (after the socket drains, when it is full).
  void Flush();

 private:
  explicit WaylandConnection(wl_display* display);
  void ReadAndDispatch();
  void Lose();

  wl_display* display_;
  std::unique_ptr<QSocketNotifier> readable_;
  std::unique_ptr<QSocketNotifier> writable_;
  std::function<void()> onLost_;
  bool lost_ = false;
};

}  // namespace tellavox
