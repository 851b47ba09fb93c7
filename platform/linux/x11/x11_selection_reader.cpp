#include "platform/linux/x11/x11_selection_reader.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "text/utf8.h"

namespace tellavox {

namespace {

using Clock = std::chrono::steady_clock;

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> Take(T* reply) {
  return Reply<T>(reply, &std::free);
}

// ISO 8859-1, the encoding of the STRING target, as UTF-8.
std::string Latin1ToUtf8(std::string_view latin1) {
  std::string utf8;
  utf8.reserve(latin1.size());
  for (char ch : latin1) AppendUtf8(utf8, static_cast<unsigned char>(ch));
  return utf8;
}

}  // namespace

struct X11SelectionReader::State {
  xcb_connection_t* c = nullptr;
  int stopFd = -1;
  xcb_window_t root = XCB_NONE;
  xcb_window_t listener = XCB_NONE;
  uint8_t xfixesFirstEvent = 0;
  xcb_atom_t clipboard = XCB_NONE, targets = XCB_NONE, utf8String = XCB_NONE,
             textPlainUtf8 = XCB_NONE, incr = XCB_NONE, property = XCB_NONE, marker = XCB_NONE;
  SelectionLimits limits;

  // The read of the newest change, while it runs.
  struct Read {
    // A requestor window of its own: late answers meant for an ended read find nobody.
    xcb_window_t window = XCB_NONE;
    xcb_timestamp_t time = XCB_CURRENT_TIME;
    Clock::time_point deadline;
    enum class Stage { kTargets, kText, kIncr } stage = Stage::kTargets;
    std::vector<xcb_atom_t> candidates;  // text targets still to try, best first
    xcb_atom_t target = XCB_NONE;        // the text target asked for
    bool own = false;
    std::string data;
  };
  std::optional<Read> read;
  const std::function<void(SelectionRead)>* report = nullptr;

  ~State() {
    if (c != nullptr) xcb_disconnect(c);
    if (stopFd >= 0) close(stopFd);
  }

  void Handle(const xcb_generic_event_t* ev) {
    uint8_t type = ev->response_type & 0x7F;
    if (type == xfixesFirstEvent + XCB_XFIXES_SELECTION_NOTIFY) {
      auto* e = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(ev);
      if (e->selection == clipboard) OwnerChanged(e->owner, e->timestamp);
    } else if (type == XCB_SELECTION_NOTIFY) {
      auto* e = reinterpret_cast<const xcb_selection_notify_event_t*>(ev);
      if (read && e->requestor == read->window && e->selection == clipboard) Answered(e->property);
    } else if (type == XCB_PROPERTY_NOTIFY) {
      auto* e = reinterpret_cast<const xcb_property_notify_event_t*>(ev);
      if (read && read->stage == Read::Stage::kIncr && e->window == read->window &&
          e->atom == property && e->state == XCB_PROPERTY_NEW_VALUE) {
        IncrChunk();
      }
    }
  }

  void OwnerChanged(xcb_window_t owner, xcb_timestamp_t time) {
    Abandon();
    if (owner == XCB_NONE) {  // the owner went away and took its content along
      (*report)(SelectionRead{});
      return;
    }
    Read r;
    r.window = xcb_generate_id(c);
    uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, 0, r.window, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    r.time = time;
    r.deadline = Clock::now() + limits.time;
    read = std::move(r);
    Ask(targets);
  }

  void Ask(xcb_atom_t target) {
    xcb_convert_selection(c, read->window, clipboard, target, property, read->time);
  }

  // The owner answered the read's request; `answer` is where it put the data, or none.
  void Answered(xcb_atom_t answer) {
    if (read->stage == Read::Stage::kIncr) return;  // pieces come as property changes
    if (answer == XCB_NONE) {
      if (read->stage == Read::Stage::kTargets) AssumeCommonTargets();
      AskNextText();
      return;
    }
    bool tooBig = false;
    xcb_atom_t type = XCB_NONE;
    std::string bytes = TakeProperty(limits.bytes, &type, &tooBig);
    if (type == incr && read->stage == Read::Stage::kText) {
      // The first four bytes announce a lower bound of the size; taking the property off
      // told the owner to start.
      uint32_t announced = 0;
      if (bytes.size() >= 4) std::copy_n(bytes.data(), 4, reinterpret_cast<char*>(&announced));
      if (announced > limits.bytes) return Finish("");
      read->stage = Read::Stage::kIncr;
      return;
    }
    if (read->stage == Read::Stage::kTargets) {
      if (tooBig || type == incr || bytes.size() % 4 != 0) {
        AssumeCommonTargets();
      } else {
        std::vector<xcb_atom_t> offered(bytes.size() / 4);
        std::copy_n(bytes.data(), bytes.size(), reinterpret_cast<char*>(offered.data()));
        auto has = [&](xcb_atom_t a) {
          return std::find(offered.begin(), offered.end(), a) != offered.end();
        };
        read->own = has(marker);
        for (xcb_atom_t a : TextTargets()) {
          if (has(a)) read->candidates.push_back(a);
        }
      }
      AskNextText();
      return;
    }
    Finish(tooBig ? std::string() : std::move(bytes));
  }

  // The text targets asked for, best first.
  std::vector<xcb_atom_t> TextTargets() const {
    return {utf8String, textPlainUtf8, XCB_ATOM_STRING};
  }
  // Owners that cannot list their targets may still hand out text.
  void AssumeCommonTargets() { read->candidates = TextTargets(); }

  void AskNextText() {
    if (read->candidates.empty()) return Finish("");
    read->target = read->candidates.front();
    read->candidates.erase(read->candidates.begin());
    read->stage = Read::Stage::kText;
    Ask(read->target);
  }

  // An incremental transfer put its next piece; an empty one ends it.
  void IncrChunk() {
    bool tooBig = false;
    xcb_atom_t type = XCB_NONE;
    std::string piece = TakeProperty(limits.bytes - read->data.size(), &type, &tooBig);
    if (tooBig) return Finish("");
    if (piece.empty()) return Finish(std::move(read->data));
    read->data += piece;
  }

  // Reads and deletes the read's property; `tooBig` when it holds more than `maxBytes`.
  std::string TakeProperty(size_t maxBytes, xcb_atom_t* type, bool* tooBig) {
    // One word past the bound tells a property that fits from one that does not.
    auto words = static_cast<uint32_t>(std::min<size_t>(maxBytes / 4 + 1, UINT32_MAX / 4));
    auto reply = Take(xcb_get_property_reply(
        c, xcb_get_property(c, 1, read->window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, words),
        nullptr));
    if (!reply) return {};
    *type = reply->type;
    auto length = static_cast<size_t>(xcb_get_property_value_length(reply.get()));
    *tooBig = reply->bytes_after > 0 || length > maxBytes;
    if (*tooBig) return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())), length);
  }

  void Finish(std::string bytes) {
    SelectionRead result;
    result.utf8 = read->target == XCB_ATOM_STRING ? Latin1ToUtf8(bytes) : std::move(bytes);
    result.own = read->own;
    Abandon();
    (*report)(std::move(result));
  }

  void Abandon() {
    if (!read) return;
    xcb_destroy_window(c, read->window);
    read.reset();
  }
};

X11SelectionReader::X11SelectionReader(std::unique_ptr<State> state) : state_(std::move(state)) {}

X11SelectionReader::~X11SelectionReader() = default;

std::unique_ptr<X11SelectionReader> X11SelectionReader::Open(const std::string& display,
                                                             const std::string& ownMarker,
                                                             SelectionLimits limits) {
  auto s = std::make_unique<State>();
  s->limits = limits;
  int screen = 0;
  s->c = xcb_connect(display.empty() ? nullptr : display.c_str(), &screen);
  if (xcb_connection_has_error(s->c)) return nullptr;
  const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(s->c, &xcb_xfixes_id);
  if (xfixes == nullptr || !xfixes->present) return nullptr;
  s->xfixesFirstEvent = xfixes->first_event;
  // XFixes answers requests only after its version has been asked.
  if (!Take(xcb_xfixes_query_version_reply(s->c, xcb_xfixes_query_version(s->c, 2, 0), nullptr))) {
    return nullptr;
  }
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(s->c));
  for (int i = 0; i < screen && it.rem > 0; ++i) xcb_screen_next(&it);
  if (it.rem == 0) return nullptr;
  s->root = it.data->root;

  const std::string names[] = {
      "CLIPBOARD",           "TARGETS", "UTF8_STRING", "text/plain;charset=utf-8", "INCR",
      "_TELLAVOX_SELECTION", ownMarker};
  xcb_atom_t* atoms[] = {&s->clipboard, &s->targets,  &s->utf8String, &s->textPlainUtf8,
                         &s->incr,      &s->property, &s->marker};
  xcb_intern_atom_cookie_t cookies[std::size(names)];
  for (size_t i = 0; i < std::size(names); ++i) {
    cookies[i] = xcb_intern_atom(s->c, 0, static_cast<uint16_t>(names[i].size()), names[i].data());
  }
  for (size_t i = 0; i < std::size(names); ++i) {
    auto reply = Take(xcb_intern_atom_reply(s->c, cookies[i], nullptr));
    if (!reply) return nullptr;
    *atoms[i] = reply->atom;
  }

  s->listener = xcb_generate_id(s->c);
  xcb_create_window(s->c, 0, s->listener, s->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
  xcb_xfixes_select_selection_input(s->c, s->listener, s->clipboard,
                                    XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                        XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                        XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
  // A round trip: once it is back, the server tells us of every later change.
  if (!Take(xcb_get_input_focus_reply(s->c, xcb_get_input_focus(s->c), nullptr))) return nullptr;

  s->stopFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (s->stopFd < 0) return nullptr;
  return std::unique_ptr<X11SelectionReader>(new X11SelectionReader(std::move(s)));
}

void X11SelectionReader::Run(const std::function<void(SelectionRead)>& report) {
  State& s = *state_;
  s.report = &report;
  int fd = xcb_get_file_descriptor(s.c);
  for (;;) {
    while (xcb_generic_event_t* ev = xcb_poll_for_event(s.c)) {
      s.Handle(ev);
      std::free(ev);
    }
    if (xcb_connection_has_error(s.c)) break;
    if (s.read && Clock::now() >= s.read->deadline) {
      s.Finish("");  // the owner did not finish in time: a change of no text
      continue;
    }
    xcb_flush(s.c);
    // A flush can read too, queuing events that poll() would not see.
    if (xcb_generic_event_t* ev = xcb_poll_for_queued_event(s.c)) {
      s.Handle(ev);
      std::free(ev);
      continue;
    }
    int timeout = -1;
    if (s.read) {
      auto left = std::chrono::ceil<std::chrono::milliseconds>(s.read->deadline - Clock::now());
      timeout = static_cast<int>(std::max<int64_t>(1, left.count()));
    }
    pollfd fds[] = {{fd, POLLIN, 0}, {s.stopFd, POLLIN, 0}};
    int n = poll(fds, 2, timeout);
    if (n < 0 && errno != EINTR) break;
    if (fds[1].revents != 0) break;
  }
  s.Abandon();
  xcb_flush(s.c);
  s.report = nullptr;
}

void X11SelectionReader::Stop() {
  uint64_t one = 1;
  [[maybe_unused]] ssize_t n = write(state_->stopFd, &one, sizeof one);
}

}  // namespace tellavox
