#include "lookup/ipa_style.h"

namespace tellavox {

std::string DictionaryStyleIpa(std::string_view synthesised, Accent /*accent*/) {
  if (synthesised.empty()) return std::string();
  return "[" + std::string(synthesised) + "]";
}

}  // namespace tellavox
