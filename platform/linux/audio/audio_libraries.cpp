#include "platform/linux/audio/audio_libraries.h"

#include <dlfcn.h>

#include <mutex>

namespace tellavox {

namespace {

// Resolves one symbol into a function pointer; false when it is missing.
template <typename F>
bool Resolve(void* library, const char* name, F& out) {
  out = reinterpret_cast<F>(dlsym(library, name));
  return out != nullptr;
}

// The libraries stay loaded for the rest of the process: the pointers are handed out freely.
void* Open(const char* soname) { return dlopen(soname, RTLD_NOW | RTLD_LOCAL); }

}  // namespace

const Mpg123Api* LoadMpg123() {
  static Mpg123Api api;
  static const Mpg123Api* loaded = nullptr;
  static std::once_flag once;
  std::call_once(once, [] {
    void* lib = Open("libmpg123.so.0");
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
    void* lib = Open("libpulse-simple.so.0");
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
