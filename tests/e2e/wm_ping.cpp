// Measures how quickly a window's GUI thread answers, the way a window manager does: it sends
// _NET_WM_PING client messages to the window and times each answer (the client sends the
// message back to the root window).
//
//   wm_ping WINDOW_ID DURATION_MS [INTERVAL_MS]
//
// Pings once every INTERVAL_MS (default 100) for DURATION_MS, a new ping only after the
// previous one was answered or timed out after DURATION_MS. Prints one line,
// "max_ms=<longest answer> pings=<sent> answered=<answered>", where an unanswered ping counts
// with the time it waited. Exit 0 when the display could be used, 2 otherwise.
#include <poll.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

xcb_atom_t Intern(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
  if (reply == nullptr) return XCB_ATOM_NONE;
  xcb_atom_t atom = reply->atom;
  std::free(reply);
  return atom;
}

long long MsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Waits until the answer to ping `serial` comes back or `deadline` passes.
bool AwaitAnswer(xcb_connection_t* c, xcb_atom_t ping, uint32_t serial,
                 Clock::time_point deadline) {
  pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
  for (;;) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
      bool answer = false;
      if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
        auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
        answer = message->data.data32[0] == ping && message->data.data32[1] == serial;
      }
      std::free(event);
      if (answer) return true;
    }
    if (xcb_connection_has_error(c)) return false;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    poll(&fd, 1, static_cast<int>(left.count()));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: wm_ping WINDOW_ID DURATION_MS [INTERVAL_MS]\n");
    return 2;
  }
  const auto window = static_cast<xcb_window_t>(std::stoul(argv[1], nullptr, 0));
  const long duration = std::stol(argv[2]);
  const long interval = argc > 3 ? std::stol(argv[3]) : 100;

  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "wm_ping: cannot open the display\n");
    return 2;
  }
  xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const xcb_atom_t protocols = Intern(c, "WM_PROTOCOLS");
  const xcb_atom_t ping = Intern(c, "_NET_WM_PING");
  // Answers are sent to the root for the structure-notify or substructure-redirect masks
  // (Qt uses both; others the substructure pair). Any client may select the notify masks;
  // redirect belongs to a window manager.
  const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);

  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(duration);
  long long longest = 0;
  int sent = 0;
  int answered = 0;
  uint32_t serial = 0x10000;
  do {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = protocols;
    message.data.data32[0] = ping;
    message.data.data32[1] = ++serial;
    message.data.data32[2] = window;
    const Clock::time_point start = Clock::now();
    xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(c);
    ++sent;
    const Clock::time_point deadline =
        std::max(end, start + std::chrono::milliseconds(std::max(interval, 1000L)));
    if (AwaitAnswer(c, ping, serial, deadline)) ++answered;
    longest = std::max(longest, MsSince(start));
    const Clock::time_point next = start + std::chrono::milliseconds(interval);
    pollfd none{-1, 0, 0};
    const long long wait = -MsSince(next);
    if (wait > 0) poll(&none, 0, static_cast<int>(wait));
  } while (Clock::now() < end && !xcb_connection_has_error(c));

  std::printf("max_ms=%lld pings=%d answered=%d\n", longest, sent, answered);
  xcb_disconnect(c);
  return 0;
}
