/*
 * Strips the given spaces from the front of a view until none matches, then from the back. At each
 * step the first listed space that matches wins, and empty entries are skipped, so "  a " with {"
 * "} gives "a".
 */
#include "text/trim.h"

namespace tellavox {

std::string_view TrimSpaces(std::string_view text, std::initializer_list<std::string_view> spaces) {
  auto atFront = [&]() -> size_t {
    for (std::string_view space : spaces) {
      if (!space.empty() && text.starts_with(space)) return space.size();
    }
    return 0;
  };
  auto atBack = [&]() -> size_t {
    for (std::string_view space : spaces) {
      if (!space.empty() && text.ends_with(space)) return space.size();
    }
    return 0;
  };
  while (size_t n = atFront()) text.remove_prefix(n);
  while (size_t n = atBack()) text.remove_suffix(n);
  return text;
}

}  // namespace tellavox
