// A speech synthesiser's phonemiser: how it would pronounce a text, written in IPA. The
// program falls back on it where the dictionary has no transcription, and always marks what
// it gives as synthesised. An interface so tests hand in a fake; the real one
// (platform/linux/espeak/) loads the synthesiser only when it is first asked.
#pragma once

#include <string>
#include <string_view>

#include "platform/accent.h"

namespace tellavox {

class Phonemiser {
 public:
  virtual ~Phonemiser() = default;

  /// The synthesiser's IPA for UTF-8 text in the accent's voice, as the synthesiser writes it
  /// (before the dictionary's conventions are applied: lookup/ does that); empty when the
  /// synthesiser is not available or the text gives nothing. Blocks the caller; may be called
  /// from any thread.
  virtual std::string ToIpa(std::string_view utf8, Accent accent) = 0;
};

}  // namespace tellavox
