#include "platform/linux/audio/audio_libraries.h"

#include <mutex>

#include "platform/linux/shared_library.h"

namespace tellavox {

const Mpg123Api* LoadMpg123() {
  static Mpg123Api api;
  static const Mpg123Api* loaded = nullptr;
  static std::once_flag once;
  std::call_once(once, [] {
    void* lib = OpenLibrary("libmpg123.so.0");
    if (lib == nullptr) return;
    // Before 1.27 the library had to be set up once; later versions keep the call as a no-op.
    using Init = int (*)();
    Init init = nullptr;
    if (Resolve(lib, "mpg123_init", init) && init() != MPG123_OK) return;
    if (Resolve(lib, "mpg123_new", api.newHandle) &&
        Resolve(lib, "mpg123_delete", api.deleteHandle) &&
        Resolve(lib, "mpg123_param", api.param) && Resolve(lib, "mpg123_rates", api.rates) &&
        Resolve(lib, "mpg123_format_none", api.formatNone) &&
        Resolve(lib, "mpg123_format", api.format) &&
        Resolve(lib, "mpg123_open_feed", api.openFeed) && Resolve(lib, "mpg123_feed", api.feed) &&
        Resolve(lib, "mpg123_read", api.read) && Resolve(lib, "mpg123_getformat", api.getFormat)) {
      loaded = &api;
    }
  });
  return loaded;
}

const PulseSimpleApi* LoadPulseSimple() {
  static PulseSimpleApi api;
  static const PulseSimpleApi* loaded = nullptr;
  static std::once_flag once;
  std::call_once(once, [] {
    void* lib = OpenLibrary("libpulse-simple.so.0");
    if (lib == nullptr) return;
    if (Resolve(lib, "pa_simple_new", api.newStream) &&
        Resolve(lib, "pa_simple_free", api.freeStream) &&
        Resolve(lib, "pa_simple_write", api.write) && Resolve(lib, "pa_simple_drain", api.drain) &&
        Resolve(lib, "pa_simple_flush", api.flush)) {
      loaded = &api;
    }
  });
  return loaded;
}

}  // namespace tellavox
