#include "lookup/lookup.h"

#include <string>
#include <string_view>
#include <utility>

#include "net/fetch.h"

namespace tellavox {

namespace {

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

// How many bytes word takes as a query value: the address of a huge copy is written once,
// in a buffer of its exact size, the one it is handed on in.
size_t QueryValueLength(std::string_view word) {
  size_t length = 0;
  for (char ch : word) length += IsUnreserved(static_cast<unsigned char>(ch)) ? 1 : 3;
  return length;
}

void AppendQueryValue(std::string& out, std::string_view word) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (char ch : word) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (IsUnreserved(c)) {
      out.push_back(ch);
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0F]);
    }
  }
}

}  // namespace

Text PercentEncodeQueryValue(const Text& word) {
  std::string out;
  out.reserve(QueryValueLength(word.View()));
  AppendQueryValue(out, word.View());
  return Text::OrAbsent(std::move(out));
}

Text DictionaryQueryAddress(const Text& searchUrl, const Text& word) {
  static constexpr std::string_view kSuffix = "&keyfrom=fanyi.smartResult";
  std::string address;
  address.reserve(searchUrl.View().size() + QueryValueLength(word.View()) + kSuffix.size());
  address += searchUrl.View();
  AppendQueryValue(address, word.View());
  address += kSuffix;
  return Text::OrAbsent(std::move(address));
}

WordResults FetchWordResults(Http& http, const Text& searchUrl, const Text& word) {
  // The same GET as FetchPageText, its status and Content-Type read along.
  int32_t status = 0;
  Text contentType;
  Status outcome;
  const Text page =
      BytesToText(FetchPage(http, DictionaryQueryAddress(searchUrl, word),
                            {.status = &status, .contentType = &contentType, .outcome = &outcome}));
  WordResults results = ReadAnswer(status, page, contentType);
  if (results.state != LookupState::kNoAnswer) return results;
  if (!outcome.ok()) {
    results.failure = std::move(outcome);
  } else if (IsErrorStatus(status)) {
    results.failure = Status::Error(Status::Code::kErrorStatus, "status " + std::to_string(status));
  } else if (page.IsEmpty()) {
    results.failure = Status::Error(Status::Code::kEmptyAnswer, "empty answer");
  } else {
    results.failure = Status::Error(Status::Code::kUnrecognised, "not a result page");
  }
  return results;
}

}  // namespace tellavox
