#include "platform/linux/posix_process.h"

#include <unistd.h>
#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QThread>

#include <climits>
#include <cstdlib>
#include <memory>

namespace tellavox {

namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// Whether a viewable top-level window of process `pid` is on screen. Without a window
// manager the program's windows are the root's children; with one, its frames are, and the
// program's windows are their children.
bool HasViewableWindow(xcb_connection_t* c, xcb_window_t root, xcb_atom_t pidAtom, uint32_t pid,
                       int depth) {
  Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr),
                                     &std::free);
  if (!tree) return false;
  xcb_window_t* children = xcb_query_tree_children(tree.get());
  int n = xcb_query_tree_children_length(tree.get());
  for (int i = 0; i < n; ++i) {
    Reply<xcb_get_property_reply_t> prop(
        xcb_get_property_reply(
            c, xcb_get_property(c, 0, children[i], pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr),
        &std::free);
    if (prop && xcb_get_property_value_length(prop.get()) == 4 &&
        *static_cast<uint32_t*>(xcb_get_property_value(prop.get())) == pid) {
      Reply<xcb_get_window_attributes_reply_t> attrs(
          xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr),
          &std::free);
      if (attrs && attrs->map_state == XCB_MAP_STATE_VIEWABLE) return true;
    }
    if (depth > 0 && HasViewableWindow(c, children[i], pidAtom, pid, depth - 1)) return true;
  }
  return false;
}

// Waits, at most `ms`, until process `pid` shows a window: the nearest thing on X11 to being
// ready for input. Without an X11 connection there is nothing to watch and no wait.
void WaitForWindowOf(qint64 pid, int ms) {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* c = x11 ? x11->connection() : nullptr;
  if (c == nullptr || ms <= 0) return;
  const char kName[] = "_NET_WM_PID";
  Reply<xcb_intern_atom_reply_t> atom(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof(kName) - 1, kName), nullptr),
      &std::free);
  if (!atom || atom->atom == XCB_ATOM_NONE) return;
  xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) {
    if (HasViewableWindow(c, root, atom->atom, static_cast<uint32_t>(pid), 1)) return;
    QThread::msleep(20);
  }
}

}  // namespace

PosixProcess::PosixProcess() {
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
  if (n > 0) executablePath_.assign(path, static_cast<size_t>(n));
}

bool PosixProcess::StartInstance(const std::string& path, int readyWaitMs) {
  // Detached: the new instance is not our child and outlives us.
  qint64 pid = 0;
  if (!QProcess::startDetached(QString::fromStdString(path), {}, QString(), &pid)) return false;
  WaitForWindowOf(pid, readyWaitMs);
  return true;
}

void PosixProcess::Exit(int code) { std::_Exit(code); }

}  // namespace tellavox
