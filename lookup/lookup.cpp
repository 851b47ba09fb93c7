#include "lookup/lookup.h"

#include "net/fetch.h"

namespace tellavox {

namespace {

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

// The status of a raw response header block ("HTTP/1.1 404 Not Found\r\n…"); 0 when there is
// no status line.
int StatusOf(const Text& headers) {
  std::string_view h = headers.View();
  if (h.substr(0, 5) != "HTTP/") return 0;
  const size_t space = h.find(' ');
  if (space == std::string_view::npos || h.size() < space + 4) return 0;
  int status = 0;
  for (char c : h.substr(space + 1, 3)) {
    if (c < '0' || c > '9') return 0;
    status = status * 10 + (c - '0');
  }
  return status;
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
  // The same GET as FetchPageText; the header block only adds the status.
  Text headers;
  const Text page = BytesToText(
      FetchPage(http, DictionaryQueryAddress(searchUrl, word), {.responseHeaders = &headers}));
  return ReadAnswer(StatusOf(headers), page);
}

}  // namespace tellavox
