#include "platform/linux/x11/x11_clipboard.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <QGuiApplication>
#include <QMetaObject>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "platform/codepage.h"
#include "platform/linux/qt_clipboard.h"
#include "platform/secret_memory.h"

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

X11Clipboard::X11Clipboard(SelectionLimits limits, std::string display, bool offersSelection)
    : limits_(limits),
      display_(std::move(display)),
      offersSelection_(offersSelection),
      secrets_(std::make_shared<SharedSecretMemory>()) {}

X11Clipboard::~X11Clipboard() { StopWatching(); }

void X11Clipboard::Watch(std::function<void(const ClipboardChange&)> changed) {
  changed_ = std::move(changed);
  if (!clipboard_.worker) Start(clipboard_, {"CLIPBOARD", 0, 0, secrets_}, false);
  if (selectionWanted_) WatchSelection(true);
}

void X11Clipboard::StopWatching() {
  changed_ = nullptr;
  Stop(clipboard_);
  Stop(primary_);
}

void X11Clipboard::WatchSelection(bool on) {
  selectionWanted_ = on;
  if (!on) return Stop(primary_);
  if (!offersSelection_ || !changed_ || primary_.worker) return;
  // What the program's own windows select belongs to Qt's connection: its windows' ids
  // share that connection's resource id base.
  SelectionSource source{"PRIMARY", 0, 0, secrets_};
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (x11 != nullptr && x11->connection() != nullptr) {
    const xcb_setup_t* setup = xcb_get_setup(x11->connection());
    source.ownClientBase = setup->resource_id_base;
    source.ownClientMask = setup->resource_id_mask;
  }
  Start(primary_, std::move(source), true);
}

bool X11Clipboard::PointerButtonHeld() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (x11 == nullptr || x11->connection() == nullptr) return false;
  xcb_connection_t* c = x11->connection();
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  if (screen == nullptr) return false;
  xcb_query_pointer_reply_t* reply =
      xcb_query_pointer_reply(c, xcb_query_pointer(c, screen->root), nullptr);
  if (reply == nullptr) return false;
  constexpr uint16_t kButtons = XCB_KEY_BUT_MASK_BUTTON_1 | XCB_KEY_BUT_MASK_BUTTON_2 |
                                XCB_KEY_BUT_MASK_BUTTON_3 | XCB_KEY_BUT_MASK_BUTTON_4 |
                                XCB_KEY_BUT_MASK_BUTTON_5;
  const bool held = (reply->mask & kButtons) != 0;
  std::free(reply);
  return held;
}

void X11Clipboard::Start(Channel& channel, SelectionSource source, bool selection) {
  auto reader = X11SelectionReader::Open(display_, kOwnContentType, limits_, std::move(source));
  if (!reader) return;
  auto worker = std::make_shared<Worker>();
  worker->reader = std::move(reader);
  uint64_t session = ++channel.session;
  worker->post = [this, &channel, session](ClipboardChange change) {
    QMetaObject::invokeMethod(
        &receiver_,
        [this, &channel, session, change = std::move(change)] {
          Deliver(channel, session, change);
        },
        Qt::QueuedConnection);
  };
  worker->thread = std::thread([w = worker, selection] {
    w->reader->Run([&w, selection](SelectionRead read) {
      // Converted here: a large text costs the GUI thread nothing.
      ClipboardChange change{Utf8ToCp936(read.utf8), read.own, read.noText, selection};
      std::lock_guard lock(w->mutex);
      if (w->post) w->post(std::move(change));
    });
    std::lock_guard lock(w->mutex);
    w->done = true;
    w->ended.notify_all();
  });
  channel.worker = std::move(worker);
}

void X11Clipboard::Stop(Channel& channel) {
  ++channel.session;  // results already queued are dropped
  if (!channel.worker) return;
  std::shared_ptr<Worker> w = std::move(channel.worker);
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

void X11Clipboard::Deliver(const Channel& channel, uint64_t session,
                           const ClipboardChange& change) {
  if (session != channel.session || !changed_) return;
  auto changed = changed_;  // the listener may stop or replace itself
  changed(change);
}

}  // namespace tellavox
