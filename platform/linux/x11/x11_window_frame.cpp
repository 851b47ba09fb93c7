#include "platform/linux/x11/x11_window_frame.h"

#include <QtGui/qguiapplication_platform.h>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace tellavox {

namespace {

// The Motif hints: five 32-bit values of the property's own type.
constexpr uint32_t kHasFunctions = 1u << 0;
constexpr uint32_t kHasDecorations = 1u << 1;
constexpr uint32_t kFuncResize = 1u << 1;
constexpr uint32_t kFuncMove = 1u << 2;
constexpr uint32_t kFuncMinimize = 1u << 3;
constexpr uint32_t kFuncMaximize = 1u << 4;
constexpr uint32_t kFuncClose = 1u << 5;
constexpr uint32_t kDecorBorder = 1u << 1;
constexpr uint32_t kDecorTitle = 1u << 3;  // no resize handle (bit 2)
constexpr uint32_t kDecorMenu = 1u << 4;
constexpr uint32_t kDecorMinimize = 1u << 5;
constexpr uint32_t kDecorMaximize = 1u << 6;
using MotifHints = std::array<uint32_t, 5>;

// A size step larger than any screen: a drag of the edge never reaches the next size.
constexpr int kNoSizeStep = 32767;
// How long after the last resize of a drag the window returns to its size: a drag sends
// many, and one answered mid-drag would only be undone by the next.
constexpr int kReturnAfterMs = 300;
constexpr int kMostUnansweredReturns = 3;

xcb_atom_t Intern(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
  xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return atom;
}

MotifHints HintsWith(uint32_t functions) {
  return {kHasFunctions | kHasDecorations, functions,
          kDecorBorder | kDecorTitle | kDecorMenu | kDecorMinimize | kDecorMaximize, 0, 0};
}

// The 32-bit values (atoms, windows, numbers) of a property of the given type.
std::vector<uint32_t> Read32(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                             xcb_atom_t type) {
  xcb_get_property_reply_t* reply =
      xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 1024), nullptr);
  std::vector<uint32_t> values;
  if (reply != nullptr && reply->format == 32 && reply->type == type) {
    auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
    values.assign(data, data + xcb_get_property_value_length(reply) / 4);
  }
  std::free(reply);
  return values;
}

}  // namespace

// The display connection (Qt's) and the names used on it.
struct X11WindowFrame::Connection {
  xcb_connection_t* c;
  xcb_window_t root = XCB_WINDOW_NONE;
  xcb_atom_t motifHints;
  xcb_atom_t allowedActions;
  xcb_atom_t maximizeHorz;
  xcb_atom_t maximizeVert;
  xcb_atom_t resize;
  xcb_atom_t wmState;
  xcb_atom_t stateMaximizedHorz;
  xcb_atom_t stateMaximizedVert;
  xcb_atom_t stateFullscreen;
  xcb_atom_t supportingWmCheck;
  xcb_atom_t netSupported;
  xcb_atom_t stateAbove;
  xcb_atom_t netWmName;
  xcb_atom_t utf8String;
};

X11WindowFrame::X11WindowFrame(QWidget& window) : QObject(&window), window_(window) {
  window_.installEventFilter(this);  // the first Show, for CheckKeepsAbove
  auto* x11 =
      qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (x11 == nullptr || x11->connection() == nullptr) return;
  xcb_connection_t* c = x11->connection();
  x_ = new Connection{c,
                      XCB_WINDOW_NONE,
                      Intern(c, "_MOTIF_WM_HINTS"),
                      Intern(c, "_NET_WM_ALLOWED_ACTIONS"),
                      Intern(c, "_NET_WM_ACTION_MAXIMIZE_HORZ"),
                      Intern(c, "_NET_WM_ACTION_MAXIMIZE_VERT"),
                      Intern(c, "_NET_WM_ACTION_RESIZE"),
                      Intern(c, "_NET_WM_STATE"),
                      Intern(c, "_NET_WM_STATE_MAXIMIZED_HORZ"),
                      Intern(c, "_NET_WM_STATE_MAXIMIZED_VERT"),
                      Intern(c, "_NET_WM_STATE_FULLSCREEN"),
                      Intern(c, "_NET_SUPPORTING_WM_CHECK"),
                      Intern(c, "_NET_SUPPORTED"),
                      Intern(c, "_NET_WM_STATE_ABOVE"),
                      Intern(c, "_NET_WM_NAME"),
                      Intern(c, "UTF8_STRING")};
  // The first screen's root, until the window's own is known: the window manager is asked
  // about sizes before the window exists.
  if (xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data) {
    x_->root = screen->root;
  }
  // The hints go on each native window the widget gets, as soon as it has one: before it is
  // first mapped, when the window manager reads them.
  Apply();
  returnToSize_ = new QTimer(this);
  returnToSize_->setSingleShot(true);
  returnToSize_->setInterval(kReturnAfterMs);
  connect(returnToSize_, &QTimer::timeout, this, [this] { ReturnToNormalSize(); });
  // Qt writes its own hints (resizable) whenever the window's flags change; they are put
  // right again when that shows, as is the window manager's answer about maximizing.
  QCoreApplication::instance()->installNativeEventFilter(this);
}

X11WindowFrame::~X11WindowFrame() {
  if (x_ == nullptr) return;
  if (QCoreApplication::instance() != nullptr) {
    QCoreApplication::instance()->removeNativeEventFilter(this);
  }
  delete x_;
}

uint32_t X11WindowFrame::Functions() const {
  return kFuncMove | kFuncMinimize | kFuncMaximize | kFuncClose |
         (resizeForMaximize_ ? kFuncResize : 0);
}

bool X11WindowFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &window_) return false;
  if (event->type() == QEvent::WinIdChange) Apply();
  if (event->type() == QEvent::Show) CheckKeepsAbove();
  // Checked once the drag (or the window manager's own adjusting) has settled.
  if (event->type() == QEvent::Resize && x_ != nullptr && normalSize_.isValid()) {
    if (window_.size() == normalSize_) {
      unansweredReturns_ = 0;
    } else {
      returnToSize_->start();
    }
  }
  return false;
}

void X11WindowFrame::OnCannotKeepAbove(std::function<void()> said) {
  cannotKeepAbove_ = std::move(said);
}

void X11WindowFrame::CheckKeepsAbove() {
  if (keepAboveChecked_) return;
  // Off X11 another display system's frame says it (platform/window_frame.h).
  if (x_ == nullptr) return;
  if (!WindowManagerRuns()) return;  // no manager yet: asked again when one announces itself
  std::vector<uint32_t> supported = Read32(x_->c, x_->root, x_->netSupported, XCB_ATOM_ATOM);
  if (std::find(supported.begin(), supported.end(), x_->stateAbove) != supported.end()) {
    keepAboveChecked_ = true;
    return;
  }
  const std::string manager = "the window manager (" + WindowManagerName() + ")";
  keepAboveChecked_ = true;
  std::fprintf(stderr, "TELLAVOX: %s cannot keep the window above others\n", manager.c_str());
  if (cannotKeepAbove_) cannotKeepAbove_();
}

std::string X11WindowFrame::WindowManagerName() const {
  const xcb_window_t check = WindowManagerWindow();
  if (check == XCB_WINDOW_NONE) return {};
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      x_->c, xcb_get_property(x_->c, 0, check, x_->netWmName, x_->utf8String, 0, 256), nullptr);
  std::string name;
  if (reply != nullptr && reply->format == 8) {
    name.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                static_cast<size_t>(xcb_get_property_value_length(reply)));
  }
  std::free(reply);
  return name;
}

bool X11WindowFrame::FixesSizeToFloat() const {
  // The X11 window manager of every wlroots compositor names itself so.
  return x_ != nullptr && WindowManagerName() == "wlroots wm";
}

uint32_t X11WindowFrame::NativeWindow() const {
  QWindow* native = window_.windowHandle();
  if (native == nullptr || native->handle() == nullptr) return XCB_WINDOW_NONE;
  return static_cast<xcb_window_t>(native->winId());
}

void X11WindowFrame::Apply() {
  const xcb_window_t id = NativeWindow();
  if (x_ == nullptr || id == XCB_WINDOW_NONE) return;
  if (xcb_query_tree_reply_t* tree =
          xcb_query_tree_reply(x_->c, xcb_query_tree(x_->c, id), nullptr)) {
    x_->root = tree->root;
    std::free(tree);
  }
  const MotifHints hints = HintsWith(Functions());
  xcb_change_property(x_->c, XCB_PROP_MODE_REPLACE, id, x_->motifHints, x_->motifHints, 32,
                      hints.size(), hints.data());
  xcb_flush(x_->c);
}

void X11WindowFrame::SetNormalSize(WindowSize wanted) {
  const QSize size(wanted.width, wanted.height);
  normalSize_ = size;
  if (resizeForMaximize_) window_.setBaseSize(size);
  // Tiled, the window would be stretched over half the screen or all of it; floated, it
  // keeps its size (the compositor offers no maximize to a floating window anyway).
  if (sizeByHints_ || FixesSizeToFloat()) window_.setFixedSize(size);
}

bool X11WindowFrame::MaximizedOrFullScreen() const {
  const xcb_window_t id = NativeWindow();
  if (id == XCB_WINDOW_NONE) return false;
  const std::vector<uint32_t> states = Read32(x_->c, id, x_->wmState, XCB_ATOM_ATOM);
  return std::any_of(states.begin(), states.end(), [this](uint32_t s) {
    return s == x_->stateMaximizedHorz || s == x_->stateMaximizedVert || s == x_->stateFullscreen;
  });
}

void X11WindowFrame::ReturnToNormalSize() {
  // Without a window manager only the program sizes its window; maximized (also in one
  // direction only) or full screen, the size is the window manager's until it restores.
  if (!normalSize_.isValid() || window_.size() == normalSize_ || window_.isMinimized() ||
      !WindowManagerRuns() || MaximizedOrFullScreen()) {
    return;
  }
  // A manager that keeps the window from its size (a screen too small for it) is not asked
  // forever.
  if (unansweredReturns_ >= kMostUnansweredReturns) return;
  ++unansweredReturns_;
  std::fprintf(stderr, "TELLAVOX: the window was resized to %dx%d; back to %dx%d\n",
               window_.width(), window_.height(), normalSize_.width(), normalSize_.height());
  Resize({normalSize_.width(), normalSize_.height()});
}

bool X11WindowFrame::Resize(WindowSize size) {
  const xcb_window_t id = NativeWindow();
  if (x_ == nullptr || id == XCB_WINDOW_NONE || !window_.windowHandle()->isVisible()) return false;
  const uint32_t values[] = {static_cast<uint32_t>(std::max(1, size.width)),
                             static_cast<uint32_t>(std::max(1, size.height))};
  xcb_configure_window(x_->c, id, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
  xcb_flush(x_->c);
  return true;
}

void X11WindowFrame::UseSizeSteps() {
  // The window manager keeps the size at base + n steps; the base is the fixed size. A
  // maximized window is sized to the work area regardless of steps.
  window_.setBaseSize(normalSize_.isValid() ? normalSize_ : window_.size());
  window_.setSizeIncrement(kNoSizeStep, kNoSizeStep);
}

void X11WindowFrame::CheckAllowedActions() {
  if (resizeForMaximize_) return;
  const xcb_window_t id = NativeWindow();
  if (id == XCB_WINDOW_NONE) return;
  std::vector<uint32_t> actions = Read32(x_->c, id, x_->allowedActions, XCB_ATOM_ATOM);
  if (actions.empty()) return;  // no answer (yet), or a manager that does not give one
  auto has = [&](xcb_atom_t a) {
    return std::find(actions.begin(), actions.end(), a) != actions.end();
  };
  if (sizeByHints_) return;  // such managers withdraw maximize along with resize
  if (has(x_->maximizeHorz) || has(x_->maximizeVert)) {
    // A manager that lets the window be resized although the Motif hints say no (mutter,
    // KWin) honours a minimum size equal to the maximum; it then takes maximize away too.
    if (has(x_->resize)) {
      sizeByHints_ = true;
      if (normalSize_.isValid()) window_.setFixedSize(normalSize_);
    }
    return;
  }
  resizeForMaximize_ = true;
  UseSizeSteps();  // before the manager is told it may resize, so no drag gets in between
  Apply();
}

bool X11WindowFrame::WindowManagerRuns() const { return WindowManagerWindow() != XCB_WINDOW_NONE; }

uint32_t X11WindowFrame::WindowManagerWindow() const {
  if (x_ == nullptr || x_->root == XCB_WINDOW_NONE) return XCB_WINDOW_NONE;
  // A running manager names a window of its own on the root, which names itself back.
  std::vector<uint32_t> check = Read32(x_->c, x_->root, x_->supportingWmCheck, XCB_ATOM_WINDOW);
  if (check.empty()) return XCB_WINDOW_NONE;
  std::vector<uint32_t> back = Read32(x_->c, check[0], x_->supportingWmCheck, XCB_ATOM_WINDOW);
  if (back.empty() || back[0] != check[0]) return XCB_WINDOW_NONE;
  return check[0];
}

bool X11WindowFrame::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (x_ == nullptr || eventType != "xcb_generic_event_t") return false;
  auto* event = static_cast<xcb_generic_event_t*>(message);
  if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
  auto* notify = reinterpret_cast<xcb_property_notify_event_t*>(event);
  // A window manager that announces itself after the window was made (Qt watches the root's
  // properties), as XWayland's may when it starts with its first client.
  if (notify->window == x_->root && notify->atom == x_->supportingWmCheck) {
    if (normalSize_.isValid()) SetNormalSize({normalSize_.width(), normalSize_.height()});
    if (window_.isVisible()) CheckKeepsAbove();
    return false;
  }
  const xcb_window_t id = NativeWindow();
  if (id == XCB_WINDOW_NONE || notify->window != id) return false;
  if (notify->atom == x_->motifHints) {
    const MotifHints hints = HintsWith(Functions());
    if (Read32(x_->c, notify->window, x_->motifHints, x_->motifHints) !=
        std::vector<uint32_t>(hints.begin(), hints.end())) {
      Apply();
    }
  } else if (notify->atom == x_->allowedActions) {
    CheckAllowedActions();
  }
  return false;  // Qt sees the event as well
}

}  // namespace tellavox
