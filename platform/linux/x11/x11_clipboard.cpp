#include "platform/linux/x11/x11_clipboard.h"

#include <QMetaObject>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/codepage.h"
#include "platform/linux/qt_clipboard.h"

namespace tellavox {

namespace {

// How long StopWatching waits for the thread. It only ever waits in poll(), which Stop wakes,
// or on a reply of the X server; a thread that is not back by then is left to end by itself.
constexpr auto kJoinBound = std::chrono::seconds(1);

}  // namespace

// Shared by the object and its thread, so a thread left behind still has what it uses.
struct X11Clipboard::Worker {
  std::unique_ptr<X11SelectionReader> reader;
  std::thread thread;
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;
  std::function<void(ClipboardChange)> post;  // hands a change to the GUI thread; null once stopped
};

X11Clipboard::X11Clipboard(SelectionLimits limits, std::string display)
    : limits_(limits), display_(std::move(display)) {}

X11Clipboard::~X11Clipboard() { StopWatching(); }

void X11Clipboard::Watch(std::function<void(const ClipboardChange&)> changed) {
  changed_ = std::move(changed);
  if (worker_) return;
  auto reader = X11SelectionReader::Open(display_, kOwnContentType, limits_);
  if (!reader) return;
  auto worker = std::make_shared<Worker>();
  worker->reader = std::move(reader);
  uint64_t session = ++session_;
  worker->post = [this, session](ClipboardChange change) {
    QMetaObject::invokeMethod(
        &receiver_, [this, session, change = std::move(change)] { Deliver(session, change); },
        Qt::QueuedConnection);
  };
  worker->thread = std::thread([w = worker] {
    w->reader->Run([&w](SelectionRead read) {
      // Converted here: a large text costs the GUI thread nothing.
      ClipboardChange change{Utf8ToCp936(read.utf8), read.own, read.noText};
      std::lock_guard lock(w->mutex);
      if (w->post) w->post(std::move(change));
    });
    std::lock_guard lock(w->mutex);
    w->done = true;
    w->ended.notify_all();
  });
  worker_ = std::move(worker);
}

void X11Clipboard::StopWatching() {
  ++session_;  // results already queued are dropped
  changed_ = nullptr;
  if (!worker_) return;
  std::shared_ptr<Worker> w = std::move(worker_);
  {
    std::lock_guard lock(w->mutex);
    w->post = nullptr;
  }
  w->reader->Stop();
  std::unique_lock lock(w->mutex);
  bool ended = w->ended.wait_for(lock, kJoinBound, [&] { return w->done; });
  lock.unlock();
  if (ended) {
    w->thread.join();
  } else {
    w->thread.detach();  // it holds its own share of the worker
  }
}

void X11Clipboard::SetText(std::string_view utf8) { PutOwnText(utf8); }

void X11Clipboard::Deliver(uint64_t session, const ClipboardChange& change) {
  if (session != session_ || !changed_) return;
  auto changed = changed_;  // the listener may stop or replace itself
  changed(change);
}

}  // namespace tellavox
