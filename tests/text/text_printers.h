// Readable GoogleTest output for Text values: bytes outside printable ASCII as \xNN, and the
// absent Text marked as such, so a failing row shows what differed.
#pragma once

#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "text/text.h"

namespace tellavox {

inline std::string Escaped(std::string_view bytes) {
  std::string out = "\"";
  for (char ch : bytes) {
    auto c = static_cast<unsigned char>(ch);
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
      out += ch;
    } else {
      char buf[5];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    }
  }
  return out + "\"";
}

inline void PrintTo(const Text& t, std::ostream* os) {
  *os << (t.IsAbsent() ? "(absent)" : Escaped(t.View()));
}

inline void PrintTo(const ByteString& b, std::ostream* os) { *os << "bytes " << Escaped(b.View()); }

/// The items of a list as plain strings, for comparing a split against a table row.
inline std::vector<std::string> ItemsOf(const TextList& list) {
  std::vector<std::string> out;
  for (const Text& t : list.Items()) out.emplace_back(t.View());
  return out;
}

}  // namespace tellavox
