#include "net/fetch.h"

#include <algorithm>
#include <string_view>

#include "net/url.h"
#include "text/markers.h"

namespace tellavox {
namespace {

constexpr const char* kDefaultAgent = "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)";
constexpr const char* kHttpVersion = "HTTP/1.1";
constexpr uint32_t kReadBufferSize = 1024;
constexpr uint32_t kHeaderBufferSize = 5000;

// The caller's own user-agent line wins over the default; the marker is searched in exact
// case, so a line written in another case falls back to what follows the first colon.
Text AgentString(const Text& extraHeaders) {
  if (FindText(extraHeaders, "User-Agent:", {.ignoreCase = true}) == -1) return kDefaultAgent;
  Text agent = TrimBothEnds(TextBetween(ConcatText(extraHeaders, "\r\n"), "User-Agent:", "\r\n"));
  if (agent.IsEmpty()) agent = TextAfterColon(extraHeaders);
  return agent;
}

// Each default line is added only when its name with the colon occurs nowhere in the text.
Text ComposeHeaders(Text headers, const Text& url, const std::optional<Text>& sendCookies) {
  if (headers.IsEmpty()) {
    headers = "Accept: */*";
  } else if (FindText(headers, "Accept:") == -1) {
    headers = ConcatText(headers, "\r\nAccept: */*");
  }
  if (FindText(headers, "Referer:") == -1) headers = ConcatText(headers, "\r\nReferer: ", url);
  if (FindText(headers, "Accept-Language:") == -1) {
    headers = ConcatText(headers, "\r\nAccept-Language: zh-cn");
  }
  if (FindText(headers, "Content-Type:") == -1) {
    headers = ConcatText(headers, "\r\nContent-Type: application/x-www-form-urlencoded");
  }
  if (sendCookies && !sendCookies->IsEmpty()) {
    if (FindText(*sendCookies, "Cookie:") != -1) {
      headers = ConcatText(headers, "\r\n", *sendCookies);
    } else {
      headers = ConcatText(headers, "\r\nCookie: ", *sendCookies);
    }
  }
  return headers;
}

// name=value of every Set-Cookie line, joined by "; ".
Text CollectCookies(const Text& responseHeaders) {
  Text cookies;
  const TextList lines = SplitText(responseHeaders, "\r\n");
  for (const Text& line : lines.Items()) {
    if (FindText(line, "Set-Cookie") == -1) continue;
    const Text entry = FindText(line, ";") != -1
                           ? TrimBothEnds(TextBetween(line, "Set-Cookie:", ";"))
                           : TrimBothEnds(ReplaceSubtext(line, "Set-Cookie:"));
    cookies = ConcatText(cookies, entry, "; ");
  }
  if (cookies.IsEmpty()) return Text();
  return TextLeft(cookies, TextLength(cookies) - 2);
}

}  // namespace

ByteString FetchPage(Internet& internet, const Text& url, const FetchOptions& options) {
  const int32_t method = options.method < 0 || options.method > 2 ? 0 : options.method;
  static constexpr const char* kVerbs[] = {"GET", "POST", "HEAD"};
  const char* verb = kVerbs[method];

  const bool https = TextEquals(ToLowerCase(TextLeft(url, 8)), "https://");
  const Text callerHeaders = options.extraHeaders ? *options.extraHeaders : Text();
  const Text agent = AgentString(callerHeaders);

  InternetHandle session = 0;
  if (options.proxy.IsEmpty()) {
    session = internet.Open(agent.CStr(), kInternetOpenTypeDirect, nullptr, nullptr, 0);
  } else {
    const Text proxy = https ? options.proxy : ConcatText("http=", options.proxy);
    session = internet.Open(agent.CStr(), kInternetOpenTypeProxy, proxy.CStr(), "", 0);
  }
  if (session == 0) return ByteString();

  const Text host = UrlHost(url);
  const InternetHandle connection =
      internet.Connect(session, host.CStr(), static_cast<uint16_t>(UrlPort(url)), nullptr, nullptr,
                       kInternetServiceHttp, 0, 0);
  if (connection == 0) {
    internet.CloseHandle(session);
    return ByteString();
  }

  uint32_t flags = kInternetFlagReload | kInternetFlagNeedFile;
  if (options.sendCookies) flags |= kInternetFlagNoCookies;
  if (options.noRedirect) flags |= kInternetFlagNoAutoRedirect;
  flags |= https ? kInternetFlagSecure : kInternetFlagIgnoreRedirectToHttps;

  const Text path = UrlPath(url);
  const InternetHandle request =
      internet.OpenRequest(connection, verb, path.CStr(), kHttpVersion, nullptr, nullptr, flags, 0);
  if (request == 0) {
    internet.CloseHandle(connection);
    internet.CloseHandle(session);
    return ByteString();
  }

  const Text headers = ComposeHeaders(callerHeaders, url, options.sendCookies);
  if (options.extraHeaders) *options.extraHeaders = headers;
  const auto headersLength = static_cast<uint32_t>(headers.Length());

  if (method == 0) {
    internet.SendRequest(request, headers.CStr(), headersLength, nullptr, 0);
  } else {
    ByteString postBytes = options.postBytes ? *options.postBytes : ByteString();
    if (postBytes.IsEmpty()) postBytes = TextToBytes(options.postText);
    internet.SendRequest(request, headers.CStr(), headersLength, postBytes.Data(),
                         static_cast<uint32_t>(postBytes.Length()));
    if (options.postBytes) *options.postBytes = std::move(postBytes);
  }

  ByteString body;
  char buffer[kReadBufferSize];
  for (;;) {
    uint32_t count = 0;
    if (!internet.ReadFile(request, buffer, kReadBufferSize, &count)) count = 0;
    if (count == 0) break;
    body.Append(std::string_view(buffer, std::min(count, kReadBufferSize)));
  }

  const std::optional<std::string> block =
      internet.QueryRawHeaders(request, kHttpQueryRawHeadersCrlf, kHeaderBufferSize);
  Text responseHeaders = block ? Text(std::string_view(*block)) : Text();
  responseHeaders = ReplaceSubtext(responseHeaders, "Set-Cookie", "Set-Cookie");

  internet.CloseHandle(request);
  internet.CloseHandle(connection);
  internet.CloseHandle(session);

  if (options.receivedCookies) *options.receivedCookies = CollectCookies(responseHeaders);
  if (options.responseHeaders) *options.responseHeaders = responseHeaders;
  return body;
}

Text FetchPageText(Internet& internet, const Text& url) {
  return BytesToText(FetchPage(internet, url));
}

}  // namespace tellavox
