// Dictionary-like page content for the benchmarks of reading and showing a result page.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tellavox {

/// What a hostile page puts between each pair of markers.
inline constexpr size_t kHostileBytes = size_t{20} << 20;

/// At least `bytes` of filler: words, Chinese, a tag and a reference.
inline std::string Filler(size_t bytes) {
  static constexpr std::string_view kUnit =
      "example \xE4\xBE\x8B\xE5\xAD\x90 <b>word</b> &amp; \xE8\xAF\x8D\xE5\x85\xB8; ";
  std::string s;
  s.reserve(bytes + kUnit.size());
  while (s.size() < bytes) s += kUnit;
  return s;
}

}  // namespace tellavox
