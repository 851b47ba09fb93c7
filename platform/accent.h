// The two accents the dictionary lists for a word, in the order its pages give them.
#pragma once

namespace tellavox {

enum class Accent {
  kBritish,   // 英: listed first; the synthesiser's en-gb voice
  kAmerican,  // 美: listed second; the synthesiser's en-us voice
};

}  // namespace tellavox
