// A clipboard owner that misbehaves on purpose, for the tests of reading the clipboard:
//
//   x11_test_owner hung SECONDS                         owns CLIPBOARD and never answers
//   x11_test_owner incr BYTES CHUNK INTERVAL_MS SECONDS offers UTF8_STRING only incrementally:
//                                                       BYTES of a known pattern, CHUNK bytes
//                                                       a piece, INTERVAL_MS before each piece;
//                                                       prints "done" once the last (empty)
//                                                       piece went out, "error CODE" for each
//                                                       X error it receives
//   x11_test_owner string TEXT SECONDS                  lists no targets and hands out TEXT as
//                                                       STRING (ISO 8859-1) only
//   x11_test_owner offer SECONDS DELAY_MS [TARGET TYPE VALUE]...
//                                                       lists the TARGETs and hands each out
//                                                       as its TYPE with its VALUE, DELAY_MS
//                                                       after the request; prints "request
//                                                       TARGET" as one comes, "answered" per
//                                                       answer, "error CODE" for each X error
//                                                       it receives; once it has lost the
//                                                       clipboard it still answers what it
//                                                       was asked before, then ends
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
#include <vector>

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

struct Offered {
  xcb_atom_t target, type;
  std::string value;
};

struct Pending {
  xcb_selection_request_event_t request;
  Clock::time_point due;
};

// The offer mode: a well-behaved owner that answers slowly, and says whether answering ever
// cost it an X error.
int RunOffer(int argc, char** argv, xcb_atom_t targets, Clock::time_point end) {
  auto delay = std::chrono::milliseconds(std::atoi(argv[3]));
  std::vector<Offered> offered;
  for (int i = 4; i + 2 < argc; i += 3) {
    offered.push_back({Atom(argv[i]), Atom(argv[i + 1]), argv[i + 2]});
  }
  std::vector<Pending> pending;
  bool lost = false;
  auto handle = [&](xcb_generic_event_t* ev) {
    uint8_t type = ev->response_type & 0x7F;
    if (ev->response_type == 0) {
      std::printf("error %d\n", reinterpret_cast<xcb_generic_error_t*>(ev)->error_code);
    } else if (type == XCB_SELECTION_CLEAR) {
      lost = true;
    } else if (type == XCB_SELECTION_REQUEST) {
      auto* req = reinterpret_cast<xcb_selection_request_event_t*>(ev);
      xcb_get_atom_name_reply_t* name =
          xcb_get_atom_name_reply(c, xcb_get_atom_name(c, req->target), nullptr);
      std::printf("request %.*s\n", name ? xcb_get_atom_name_name_length(name) : 0,
                  name ? xcb_get_atom_name_name(name) : "");
      std::free(name);
      pending.push_back({*req, Clock::now() + delay});
    }
    std::fflush(stdout);
    std::free(ev);
  };
  for (;;) {
    while (xcb_generic_event_t* ev = xcb_poll_for_event(c)) handle(ev);
    if (xcb_connection_has_error(c)) return 1;
    auto now = Clock::now();
    for (size_t i = 0; i < pending.size();) {
      if (pending[i].due > now) {
        ++i;
        continue;
      }
      const xcb_selection_request_event_t& req = pending[i].request;
      xcb_atom_t property = req.property == XCB_NONE ? req.target : req.property;
      xcb_atom_t answer = XCB_NONE;
      if (req.target == targets) {
        std::vector<xcb_atom_t> list{targets};
        for (const Offered& o : offered) list.push_back(o.target);
        Put(req.requestor, property, XCB_ATOM_ATOM, 32, list.size(), list.data());
        answer = property;
      } else {
        for (const Offered& o : offered) {
          if (o.target != req.target) continue;
          Put(req.requestor, property, o.type, 8, o.value.size(), o.value.data());
          answer = property;
        }
      }
      Notify(req, answer);
      // A round trip: an error the answer caused has come back once it returns.
      std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
      while (xcb_generic_event_t* ev = xcb_poll_for_queued_event(c)) handle(ev);
      std::printf("answered\n");
      std::fflush(stdout);
      pending.erase(pending.begin() + static_cast<long>(i));
    }
    if ((lost && pending.empty()) || now >= end) return 0;
    xcb_flush(c);
    pollfd fds{xcb_get_file_descriptor(c), POLLIN, 0};
    poll(&fds, 1, pending.empty() ? 50 : 5);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "";
  bool ok = (mode == "hung" && argc == 3) || (mode == "incr" && argc == 6) ||
            (mode == "string" && argc == 4) || (mode == "offer" && argc >= 4 && argc % 3 == 1);
  if (!ok) {
    std::fprintf(stderr,
                 "usage: %s hung SECONDS | incr BYTES CHUNK INTERVAL_MS SECONDS | string TEXT "
                 "SECONDS | offer SECONDS DELAY_MS [TARGET TYPE VALUE]...\n",
                 argv[0]);
    return 2;
  }
  int seconds = std::atoi(mode == "offer" ? argv[2] : argv[argc - 1]);
  auto end = Clock::now() + std::chrono::seconds(seconds);

  c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) return 1;
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  self = xcb_generate_id(c);
  xcb_create_window(c, 0, self, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
  // X11_TEST_SELECTION=PRIMARY: it owns the primary selection instead.
  const char* selection = std::getenv("X11_TEST_SELECTION");
  xcb_atom_t clipboard = Atom(selection != nullptr ? selection : "CLIPBOARD"), targets = Atom("TARGETS"), utf8 = Atom("UTF8_STRING"),
             incr = Atom("INCR");
  xcb_set_selection_owner(c, self, clipboard, XCB_CURRENT_TIME);
  xcb_get_selection_owner_reply_t* owner =
      xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, clipboard), nullptr);
  if (owner == nullptr || owner->owner != self) return 1;
  std::free(owner);
  std::printf("owner\n");
  std::fflush(stdout);

  if (mode == "offer") return RunOffer(argc, argv, targets, end);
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
      if (ev->response_type == 0) {
        std::printf("error %d\n", reinterpret_cast<xcb_generic_error_t*>(ev)->error_code);
        std::fflush(stdout);
      }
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
      if (n == 0) {  // the empty piece ends the transfer
        to = XCB_NONE;
        std::printf("done\n");
        std::fflush(stdout);
      }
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
