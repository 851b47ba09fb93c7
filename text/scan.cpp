#include "text/scan.h"

#include <cstring>

namespace tellavox::scan {

namespace {

inline unsigned char Fold(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 0x20 : c; }

// Exact search: a fast byte search proposes candidates and each is checked locally. A
// position right after a byte below 0x80 is always a character start, so only candidates
// inside a run of high-bit bytes need the run's parity.
size_t FindExact(std::string_view s, size_t from, std::string_view needle) {
  size_t pos = from;  // a known character start
  while (pos <= s.size() && s.size() - pos >= needle.size()) {
    const void* hit = memmem(s.data() + pos, s.size() - pos, needle.data(), needle.size());
    if (hit == nullptr) return kNone;
    size_t at = static_cast<const char*>(hit) - s.data();
    if (IsCharStart(s, pos, at)) return at;
    pos = at + 1;  // `at` is a second byte, so the next byte starts a character
  }
  return kNone;
}

size_t FindFolded(std::string_view s, size_t from, std::string_view needle) {
  for (size_t i = from; i < s.size(); i += CharWidth(s, i)) {
    if (s.size() - i < needle.size()) return kNone;
    if (EqualFolded(s.data() + i, needle.data(), needle.size())) return i;
  }
  return kNone;
}

}  // namespace

bool IsCharStart(std::string_view s, size_t from, size_t at) {
  if (at == from || !HighBit(s[at - 1])) return true;
  size_t run = at - 1;  // walk back to the start of the high-bit run, a character start
  while (run > from && HighBit(s[run - 1])) --run;
  return (at - run) % 2 == 0;
}

size_t Find(std::string_view s, size_t from, std::string_view needle, bool fold) {
  return fold ? FindFolded(s, from, needle) : FindExact(s, from, needle);
}

bool EqualFolded(const char* a, const char* b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (Fold(static_cast<unsigned char>(a[i])) != Fold(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace tellavox::scan
