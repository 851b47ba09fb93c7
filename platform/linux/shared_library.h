// Libraries the program reaches only through dlopen, so that start-up maps none of them.
// They stay loaded for the rest of the process: the pointers resolved from them are handed
// out freely.
#pragma once

#include <dlfcn.h>

namespace tellavox {

/// The library of this soname, loaded now with its symbols kept to itself; null when missing.
inline void* OpenLibrary(const char* soname) { return dlopen(soname, RTLD_NOW | RTLD_LOCAL); }

/// Resolves one symbol into a function pointer; false when it is missing.
template <typename F>
bool Resolve(void* library, const char* name, F& out) {
  out = reinterpret_cast<F>(dlsym(library, name));
  return out != nullptr;
}

}  // namespace tellavox
