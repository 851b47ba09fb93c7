#include "lookup/lookup.h"

#include <string>
#include <utility>

#include "net/fetch.h"

namespace tellavox {

namespace {

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

}  // namespace

Text PercentEncodeQueryValue(const Text& word) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(word.View().size() * 3);
  for (char ch : word.View()) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (IsUnreserved(c)) {
      out.push_back(ch);
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0F]);
    }
  }
  return Text::OrAbsent(std::move(out));
}

Text DictionaryQueryAddress(const Text& searchUrl, const Text& word) {
  return ConcatText(searchUrl, PercentEncodeQueryValue(word), "&keyfrom=fanyi.smartResult");
}

WordResults FetchWordResults(Http& http, const Text& searchUrl, const Text& word) {
  // The same GET as FetchPageText, its status and Content-Type read along.
  int32_t status = 0;
  Text contentType;
  std::string failure;
  const Text page =
      BytesToText(FetchPage(http, DictionaryQueryAddress(searchUrl, word),
                            {.status = &status, .contentType = &contentType, .failure = &failure}));
  WordResults results = ReadAnswer(status, page, contentType);
  if (results.state != LookupState::kNoAnswer) return results;
  if (!failure.empty()) {
    results.failure = std::move(failure);
  } else if (IsErrorStatus(status)) {
    results.failure = "status " + std::to_string(status);
  } else if (page.IsEmpty()) {
    results.failure = "empty answer";
  } else {
    results.failure = "not a result page";
  }
  return results;
}

}  // namespace tellavox
