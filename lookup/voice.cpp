#include "lookup/voice.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "lookup/lookup.h"
#include "lookup/phrase.h"
#include "net/fetch.h"

namespace tellavox {
namespace {
// White space between the words of a copy; in code page 936 no byte of a two-byte character
// is one of these.
constexpr std::string_view kBlanks = " \t\r\n\v\f";
}  // namespace

bool IsWordOrShortPhrase(const Text& copied) {
  const std::string_view bytes = copied.View();
  size_t words = 0;
  for (size_t at = bytes.find_first_not_of(kBlanks); at != std::string_view::npos;
       at = bytes.find_first_not_of(kBlanks, at)) {
    const size_t end = std::min(bytes.find_first_of(kBlanks, at), bytes.size());
    if (end - at > kLongestSpokenWordBytes || ++words > kMostPhraseWords) return false;
    at = end;
  }
  return words > 0;
}

Text DictionaryVoiceAddress(const Text& voiceUrl, const Text& word, Accent accent) {
  return ConcatText(voiceUrl, PercentEncodeQueryValue(word),
                    accent == Accent::kBritish ? "&type=1" : "&type=2");
}

VoiceAnswer FetchVoice(Http& http, const Text& voiceUrl, const Text& word, Accent accent,
                       size_t maxBytes) {
  int32_t status = 0;
  // Nothing past maxBytes is read: a huge answer costs no more memory than a recording.
  ByteString body = FetchPage(http, DictionaryVoiceAddress(voiceUrl, word, accent),
                              {.status = &status, .keepBodyBytes = maxBytes});
  VoiceAnswer answer;
  if (body.IsEmpty() || IsErrorStatus(status)) return answer;
  answer.answered = true;
  answer.bytes = std::move(body).Release();
  if (answer.bytes.size() > maxBytes) answer.bytes.resize(maxBytes);  // an Http that reads on
  return answer;
}

}  // namespace tellavox
