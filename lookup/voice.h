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

/// The most bytes one word of a copy may have to be spoken: the longest words in English
/// dictionaries have about 45 letters.
inline constexpr size_t kLongestSpokenWordBytes = 45;

/// Whether copied (code page 936) is a word or a phrase of up to kMostPhraseWords words, the
/// only copies fetched or spoken: 1 to kMostPhraseWords pieces between white space (spaces,
/// tabs, line ends), none longer than kLongestSpokenWordBytes.
bool IsWordOrShortPhrase(const Text& copied);

struct VoiceAnswer {
  bool answered = false;  // false: no answer, an error status or an empty body
  std::string bytes;      // the body, at most maxBytes of its start
};

/// One GET of the word's voice address, the same exchange as the search's, that reads no
/// more than maxBytes of the body.
VoiceAnswer FetchVoice(Http& http, const Text& voiceUrl, const Text& word, Accent accent,
                       size_t maxBytes);

}  // namespace tellavox
