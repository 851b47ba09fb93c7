#include "lookup/voice.h"

#include "lookup/lookup.h"
#include "net/fetch.h"

namespace tellavox {

Text DictionaryVoiceAddress(const Text& voiceUrl, const Text& word, Accent accent) {
  return ConcatText(voiceUrl, PercentEncodeQueryValue(word),
                    accent == Accent::kBritish ? "&type=1" : "&type=2");
}

VoiceAnswer FetchVoice(Http& http, const Text& voiceUrl, const Text& word, Accent accent,
                       size_t maxBytes) {
  int32_t status = 0;
  ByteString body =
      FetchPage(http, DictionaryVoiceAddress(voiceUrl, word, accent), {.status = &status});
  VoiceAnswer answer;
  if (body.IsEmpty() || IsErrorStatus(status)) return answer;
  answer.answered = true;
  answer.bytes.assign(body.View().substr(0, maxBytes));
  return answer;
}

}  // namespace tellavox
