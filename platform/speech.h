// A speech synthesiser's voice: a text spoken in an accent, as samples. The sound output
// plays what it gives (platform/sound.h PlaySpeech) without knowing which synthesiser it is;
// the real one is platform/linux/espeak/.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/accent.h"

namespace tellavox {

/// Synthesised speech: mono signed 16-bit samples.
struct SpeechPcm {
  int sampleRate = 0;  // 0: nothing was synthesised
  std::vector<int16_t> samples;
};

class SpeechSynthesiser {
 public:
  virtual ~SpeechSynthesiser() = default;

  /// UTF-8 text spoken in the accent's voice, at most maxSamples long (longer is cut); no
  /// samples when the synthesiser is not available. Blocks; may be called from any thread.
  virtual SpeechPcm Speak(std::string_view utf8, Accent accent, size_t maxSamples) = 0;
};

}  // namespace tellavox
