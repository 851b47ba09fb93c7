#include "lookup/voice.h"

#include "lookup/lookup.h"
#include "net/fetch.h"

namespace tellavox {

namespace {

// Whether a raw response header block starts with a 2xx status line; a block that was not
// captured (too long for the fetch) leaves the body to speak for itself.
bool StatusIsSuccess(const Text& headers) {
  const std::string_view h = headers.View();
  if (h.empty()) return true;
  const size_t space = h.find(' ');
  return h.starts_with("HTTP/") && space != std::string_view::npos && h.size() > space + 3 &&
         h[space + 1] == '2';
}

}  // namespace

Text DictionaryVoiceAddress(const Text& voiceUrl, const Text& word, Accent accent) {
  return ConcatText(voiceUrl, PercentEncodeQueryValue(word),
                    accent == Accent::kBritish ? "&type=1" : "&type=2");
}

VoiceAnswer FetchVoice(Http& http, const Text& voiceUrl, const Text& word, Accent accent,
                       size_t maxBytes) {
  Text headers;
  ByteString body = FetchPage(http, DictionaryVoiceAddress(voiceUrl, word, accent),
                              {.responseHeaders = &headers});
  VoiceAnswer answer;
  if (body.IsEmpty() || !StatusIsSuccess(headers)) return answer;
  answer.answered = true;
  answer.bytes.assign(body.View().substr(0, maxBytes));
  return answer;
}

}  // namespace tellavox
