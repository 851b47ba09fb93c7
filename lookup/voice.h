// A word's recorded pronunciation on the dictionary: its address per accent and one fetch of
// it, bounded in size. Whether the bytes are audio that can be played is the sound output's
// to say (platform/sound.h).
#pragma once

#include <cstddef>
#include <string>

#include "platform/accent.h"
#include "platform/http.h"
#include "text/text.h"

namespace tellavox {

/// voiceUrl (which ends in its "audio="), the word percent-encoded as for the search, then
/// "&type=1" for the first accent or "&type=2" for the second.
Text DictionaryVoiceAddress(const Text& voiceUrl, const Text& word, Accent accent);

struct VoiceAnswer {
  bool answered = false;  // false: no answer, an error status or an empty body
  std::string bytes;      // the body, at most maxBytes of its start
};

/// One GET of the word's voice address, the same exchange as the search's.
VoiceAnswer FetchVoice(Http& http, const Text& voiceUrl, const Text& word, Accent accent,
                       size_t maxBytes);

}  // namespace tellavox
