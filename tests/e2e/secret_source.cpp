// A password manager's copy on Wayland, for the end-to-end tests: through wlroots'
// data-control it makes a source of TEXT the selection, offering it as UTF-8 text and, when
// HINT is given, the x-kde-passwordManagerHint type with HINT as its value.
//
//   secret_source TEXT SECONDS [HINT]
//
// Prints "owner" once the compositor has the source; prints "sent TYPE" for each type a
// reader takes; ends when another copy replaces it, or after SECONDS.
#include <poll.h>
#include <unistd.h>
#include <wayland-client.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "wlr-data-control-unstable-v1-client.h"

namespace {

struct Globals {
  wl_seat* seat = nullptr;
  zwlr_data_control_manager_v1* manager = nullptr;
};

struct Source {
  std::string text, hint;
  bool hinted = false, cancelled = false;
};

void Send(void* data, zwlr_data_control_source_v1*, const char* mime, int32_t fd) {
  auto* source = static_cast<Source*>(data);
  const std::string& value =
      std::strcmp(mime, "x-kde-passwordManagerHint") == 0 ? source->hint : source->text;
  size_t done = 0;
  while (done < value.size()) {
    ssize_t n = write(fd, value.data() + done, value.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  close(fd);
  std::printf("sent %s\n", mime);
  std::fflush(stdout);
}

void Cancelled(void* data, zwlr_data_control_source_v1*) {
  static_cast<Source*>(data)->cancelled = true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s TEXT SECONDS [HINT]\n", argv[0]);
    return 2;
  }
  Source source{argv[1], argc > 3 ? argv[3] : "", argc > 3, false};
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[2]));
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return 1;
  Globals globals;
  static const wl_registry_listener kRegistry = {
      [](void* data, wl_registry* registry, uint32_t id, const char* interface, uint32_t) {
        auto* g = static_cast<Globals*>(data);
        if (!g->seat && std::strcmp(interface, wl_seat_interface.name) == 0) {
          g->seat = static_cast<wl_seat*>(wl_registry_bind(registry, id, &wl_seat_interface, 1));
        } else if (std::strcmp(interface, zwlr_data_control_manager_v1_interface.name) == 0) {
          g->manager = static_cast<zwlr_data_control_manager_v1*>(
              wl_registry_bind(registry, id, &zwlr_data_control_manager_v1_interface, 1));
        }
      },
      [](void*, wl_registry*, uint32_t) {}};
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistry, &globals);
  wl_display_roundtrip(display);
  if (!globals.seat || !globals.manager) return 3;

  zwlr_data_control_device_v1* device =
      zwlr_data_control_manager_v1_get_data_device(globals.manager, globals.seat);
  // Offers of what others copy: only let go.
  static const zwlr_data_control_device_v1_listener kDevice = {
      [](void*, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offer) {
        zwlr_data_control_offer_v1_destroy(offer);
      },
      [](void*, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1*) {},
      [](void*, zwlr_data_control_device_v1*) {},
      [](void*, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1*) {}};
  zwlr_data_control_device_v1_add_listener(device, &kDevice, nullptr);

  zwlr_data_control_source_v1* proxy =
      zwlr_data_control_manager_v1_create_data_source(globals.manager);
  static const zwlr_data_control_source_v1_listener kSource = {Send, Cancelled};
  zwlr_data_control_source_v1_add_listener(proxy, &kSource, &source);
  for (const char* type : {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain"}) {
    zwlr_data_control_source_v1_offer(proxy, type);
  }
  if (source.hinted) zwlr_data_control_source_v1_offer(proxy, "x-kde-passwordManagerHint");
  zwlr_data_control_device_v1_set_selection(device, proxy);
  wl_display_roundtrip(display);
  std::printf("owner\n");
  std::fflush(stdout);

  while (!source.cancelled && std::chrono::steady_clock::now() < end) {
    wl_display_dispatch_pending(display);
    wl_display_flush(display);
    pollfd fds{wl_display_get_fd(display), POLLIN, 0};
    if (poll(&fds, 1, 100) > 0 && wl_display_dispatch(display) < 0) return 1;
  }
  zwlr_data_control_source_v1_destroy(proxy);
  zwlr_data_control_device_v1_destroy(device);
  wl_display_roundtrip(display);
  wl_display_disconnect(display);
  return 0;
}
