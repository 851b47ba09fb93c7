// A clipboard owner that misbehaves on purpose, for the tests of reading the clipboard:
//
//   x11_test_owner hung SECONDS                         owns CLIPBOARD and never answers
//   x11_test_owner incr BYTES CHUNK INTERVAL_MS SECONDS offers UTF8_STRING only incrementally:
//                                                       BYTES of a known pattern, CHUNK bytes
//                                                       a piece, INTERVAL_MS before each piece
//   x11_test_owner string TEXT SECONDS                  lists no targets and hands out TEXT as
//                                                       STRING (ISO 8859-1) only
//
// Prints "owner" once it owns the clipboard; ends after SECONDS at the latest, or when it
// loses the clipboard.
#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

xcb_connection_t* c;
xcb_window_t self;

xcb_atom_t Atom(const char* name) {
  xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
  xcb_atom_t a = r ? r->atom : XCB_NONE;
  std::free(r);
  return a;
}

// The text the incr mode hands out: a pattern a reader can check byte for byte.
std::string Pattern(size_t bytes) {
  std::string s(bytes, ' ');
  for (size_t i = 0; i < bytes; ++i) s[i] = static_cast<char>('a' + (i * 7 + i / 26) % 26);
  return s;
}

void Notify(const xcb_selection_request_event_t& req, xcb_atom_t property) {
  xcb_selection_notify_event_t ev{};
  ev.response_type = XCB_SELECTION_NOTIFY;
  ev.time = req.time;
  ev.requestor = req.requestor;
  ev.selection = req.selection;
  ev.target = req.target;
  ev.property = property;
  xcb_send_event(c, 0, req.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<char*>(&ev));
}

void Put(xcb_window_t w, xcb_atom_t property, xcb_atom_t type, uint8_t format, size_t units,
         const void* data) {
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, property, type, format,
                      static_cast<uint32_t>(units), data);
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "";
  bool ok = (mode == "hung" && argc == 3) || (mode == "incr" && argc == 6) ||
            (mode == "string" && argc == 4);
  if (!ok) {
    std::fprintf(stderr,
                 "usage: %s hung SECONDS | incr BYTES CHUNK INTERVAL_MS SECONDS | string TEXT "
                 "SECONDS\n",
                 argv[0]);
    return 2;
  }
  int seconds = std::atoi(argv[argc - 1]);
  auto end = Clock::now() + std::chrono::seconds(seconds);

  c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) return 1;
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  self = xcb_generate_id(c);
  xcb_create_window(c, 0, self, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
  xcb_atom_t clipboard = Atom("CLIPBOARD"), targets = Atom("TARGETS"), utf8 = Atom("UTF8_STRING"),
             incr = Atom("INCR");
  xcb_set_selection_owner(c, self, clipboard, XCB_CURRENT_TIME);
  xcb_get_selection_owner_reply_t* owner =
      xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, clipboard), nullptr);
  if (owner == nullptr || owner->owner != self) return 1;
  std::free(owner);
  std::printf("owner\n");
  std::fflush(stdout);

  if (mode == "hung") {  // holds the connection and reads nothing
    std::this_thread::sleep_until(end);
    return 0;
  }

  std::string text = mode == "incr" ? Pattern(std::strtoul(argv[2], nullptr, 10)) : argv[2];
  size_t chunk = mode == "incr" ? std::strtoul(argv[3], nullptr, 10) : 0;
  auto interval = std::chrono::milliseconds(mode == "incr" ? std::atoi(argv[4]) : 0);

  // The one incremental transfer under way: where it goes and how far it got.
  xcb_window_t to = XCB_NONE;
  xcb_atom_t toProperty = XCB_NONE;
  size_t sent = 0;
  bool finished = false;
  Clock::time_point nextPiece = Clock::time_point::max();

  for (;;) {
    // Events first: a reply read earlier may have queued some, which poll() would not see.
    while (xcb_generic_event_t* ev = xcb_poll_for_event(c)) {
      uint8_t type = ev->response_type & 0x7F;
      if (type == XCB_SELECTION_CLEAR) return 0;
      if (type == XCB_PROPERTY_NOTIFY) {
        auto* e = reinterpret_cast<xcb_property_notify_event_t*>(ev);
        if (e->window == to && e->atom == toProperty && e->state == XCB_PROPERTY_DELETE) {
          nextPiece = Clock::now() + interval;  // the reader took the last piece
        }
      } else if (type == XCB_SELECTION_REQUEST) {
        auto* req = reinterpret_cast<xcb_selection_request_event_t*>(ev);
        xcb_atom_t property = req->property == XCB_NONE ? req->target : req->property;
        if (mode == "string" && req->target == XCB_ATOM_STRING) {
          Put(req->requestor, property, XCB_ATOM_STRING, 8, text.size(), text.data());
          Notify(*req, property);
        } else if (mode == "incr" && req->target == targets) {
          xcb_atom_t offered[] = {targets, utf8};
          Put(req->requestor, property, XCB_ATOM_ATOM, 32, 2, offered);
          Notify(*req, property);
        } else if (mode == "incr" && req->target == utf8) {
          to = req->requestor;
          toProperty = property;
          sent = 0;
          finished = false;
          nextPiece = Clock::time_point::max();
          uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
          xcb_change_window_attributes(c, to, XCB_CW_EVENT_MASK, &mask);
          auto size = static_cast<uint32_t>(text.size());
          Put(to, toProperty, incr, 32, 1, &size);
          Notify(*req, property);
        } else {
          Notify(*req, XCB_NONE);
        }
      }
      std::free(ev);
    }
    if (xcb_connection_has_error(c)) return 1;
    xcb_flush(c);
    auto now = Clock::now();
    if (now >= end) return 0;
    if (to != XCB_NONE && now >= nextPiece) {
      size_t n = finished ? 0 : std::min(chunk, text.size() - sent);
      Put(to, toProperty, utf8, 8, n, text.data() + sent);
      sent += n;
      if (n == 0) to = XCB_NONE;  // the empty piece ends the transfer
      finished = sent == text.size();
      nextPiece = Clock::time_point::max();
      continue;
    }
    auto until = std::min(end, nextPiece);
    auto wait = std::chrono::ceil<std::chrono::milliseconds>(until - now).count();
    pollfd fds{xcb_get_file_descriptor(c), POLLIN, 0};
    poll(&fds, 1, static_cast<int>(std::max<long long>(1, wait)));
  }
}
