// Shared by the fuzz targets: the input layout, the trap-on-failure checks and the literal
// marker cut built from tests/text/reference_text.h.
//
// Input layout: four control bytes, then up to three pieces separated by zero bytes (a Text
// cannot hold one): text, sub (also the delimiter, start marker and second operand) and
// replacement (also the end marker).
//   byte 0  flags: 1 start given, 2 count given, 4 fold case, 8 extreme start and length,
//           16 absent pieces instead of empty ones
//   byte 1  start (signed), byte 2 count or length (signed), byte 3 suffixDots (signed, % 8)
#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/text/reference_text.h"
#include "text/text.h"

// Included by one source file per fuzz target, so this definition is made once per program.
// Allocation stacks of a few frames are enough to place a report in these small functions,
// and recording the default 30 costs a third of the executions.
extern "C" const char* __asan_default_options() { return "malloc_context_size=5"; }

namespace tellavox::fuzz {

namespace ref = reference;

inline void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// A result of one of the operations: no zero byte, C string of the same length, empty means absent.
inline void CheckResult(const Text& t) {
  Check(std::memchr(t.View().data(), 0, t.View().size()) == nullptr);
  if (t.IsEmpty()) {
    Check(t.IsAbsent());
    Check(t.CStr() == nullptr);
  } else {
    Check(t.CStr() != nullptr && std::strlen(t.CStr()) == t.View().size());
  }
}

inline void CheckIs(const Text& got, std::string_view want) {
  CheckResult(got);
  Check(got.View() == want);
}

struct Input {
  Text text, sub, replacement;
  std::string_view raw;  // everything after the control bytes, zero bytes included
  std::optional<int32_t> start;
  std::optional<int32_t> count;
  int32_t n = 0;
  bool fold = false;
  int32_t suffixDots = 0;
};

inline Input Parse(const uint8_t* data, size_t size) {
  Input in;
  uint8_t flags = data[0];
  auto start = static_cast<int8_t>(data[1]);
  auto count = static_cast<int8_t>(data[2]);
  in.raw = std::string_view(reinterpret_cast<const char*>(data) + 4, size - 4);
  std::string_view pieces[3];
  std::string_view rest = in.raw;
  for (int i = 0; i < 3; ++i) {
    size_t nul = rest.find('\0');
    pieces[i] = rest.substr(0, nul);
    if (nul == std::string_view::npos) break;
    rest.remove_prefix(nul + 1);
  }
  auto make = [&](std::string_view p) { return (flags & 16) && p.empty() ? Text() : Text(p); };
  in.text = make(pieces[0]);
  in.sub = make(pieces[1]);
  in.replacement = make(pieces[2]);
  if (flags & 1) {
    in.start = (flags & 8) ? (start < 0 ? INT32_MIN - start : INT32_MAX - start) : start;
  }
  if (flags & 2) in.count = count;
  in.n = (flags & 8) ? (count < 0 ? INT32_MIN - count : INT32_MAX - count) : count;
  in.fold = (flags & 4) != 0;
  // -7..7: beyond the number of labels a larger count changes nothing, only costs time.
  in.suffixDots = static_cast<int8_t>(data[3]) % 8;
  return in;
}

/// TextBetween from the literal scans.
inline std::string RefBetween(std::string_view source, std::string_view startMarker,
                              std::string_view endMarker, int32_t startPosition, bool fold) {
  const char* kPlaceholder = "#\xD2\xFD\xBA\xC5";
  std::string sm = ref::ReplaceSubtext(startMarker, kPlaceholder, "\"", {}, {}, true);
  std::string em = ref::ReplaceSubtext(endMarker, kPlaceholder, "\"", {}, {}, true);
  int32_t first = ref::FindText(source, sm, startPosition, fold);
  if (first == -1) return "";
  int64_t content = int64_t{first} + static_cast<int64_t>(sm.size());
  int32_t last = ref::FindText(source, em, static_cast<int32_t>(content), fold);
  if (last == -1 || last <= content) return "";
  // clang-format off
  return std::string(source.substr(static_cast<size_t>(content) - 1,
                                   static_cast<size_t>(last - content)));
  // clang-format on
}

}  // namespace tellavox::fuzz
