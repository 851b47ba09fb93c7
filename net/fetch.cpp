#include "net/fetch.h"

#include <string>
#include <string_view>
#include <utility>

#include "net/url.h"
#include "text/markers.h"

namespace tellavox {
namespace {

constexpr const char* kDefaultAgent = "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)";
// The response header block is handed back only when it and a terminating NUL fit in this
// many bytes; a longer one gives no headers and no cookies, the body all the same.
constexpr size_t kHeaderCaptureLimit = 5000;

// The address the exchange goes to: the scheme, then the host and port and path as the URL
// functions read them, the port always written out. Written once into a buffer of its size:
// the path can hold a copy of megabytes.
std::string RequestUrl(bool https, const Text& host, uint16_t port, std::string_view path) {
  const std::string scheme = https ? "https://" : "http://";
  const std::string portText = std::to_string(port);
  const bool slash = !path.starts_with('/');
  std::string url;
  url.reserve(scheme.size() + host.View().size() + 1 + portText.size() + slash + path.size());
  url += scheme;
  url += host.View();
  url += ':';
  url += portText;
  if (slash) url += '/';
  url += path;
  return url;
}

// The path of url with query and fragment, read where it is (UrlPath, without its copy).
std::string_view PathOf(const Text& url) {
  const int32_t start = UrlPathStart(url);
  return start == -1 ? std::string_view("/") : url.View().substr(static_cast<size_t>(start) - 1);
}

// The caller's own user-agent line wins over the default; the marker is searched in exact
// case, so a line written in another case falls back to what follows the first colon.
Text AgentString(const Text& extraHeaders) {
  if (FindText(extraHeaders, "User-Agent:", {.ignoreCase = true}) == -1) return kDefaultAgent;
  Text agent = TrimBothEnds(TextBetween(ConcatText(extraHeaders, "\r\n"), "User-Agent:", "\r\n"));
  if (agent.IsEmpty()) agent = TextAfterColon(extraHeaders);
  return agent;
}

// A header value made from outside data (an address found on a page) with its CR and LF
// bytes removed, byte by byte, so that it cannot end its line and start another.
Text OneLine(const Text& value) {
  std::string bytes(value.View());
  std::erase_if(bytes, [](char c) { return c == '\r' || c == '\n'; });
  return Text::OrAbsent(std::move(bytes));
}

// Each default line is added only when its name with the colon occurs nowhere in the text.
// The Referer can name an address of megabytes: it is copied once, and the lines after it
// are joined to it at once. Neither of those lines can make the other's name appear (they
// start with CR LF, which no name holds), so each is looked for in the text before both.
Text ComposeHeaders(Text headers, const Text& url, const std::optional<Text>& sendCookies) {
  if (headers.IsEmpty()) {
    headers = "Accept: */*";
  } else if (FindText(headers, "Accept:") == -1) {
    headers = ConcatText(headers, "\r\nAccept: */*");
  }
  if (FindText(headers, "Referer:") == -1) {
    if (url.View().find_first_of("\r\n") == std::string_view::npos) {
      headers = ConcatText(headers, "\r\nReferer: ", url);
    } else {
      headers = ConcatText(headers, "\r\nReferer: ", OneLine(url));
    }
  }
  const bool language = FindText(headers, "Accept-Language:") == -1;
  const bool type = FindText(headers, "Content-Type:") == -1;
  Text cookieLine;
  if (sendCookies && !sendCookies->IsEmpty()) {
    cookieLine = FindText(*sendCookies, "Cookie:") != -1 ? ConcatText("\r\n", *sendCookies)
                                                         : ConcatText("\r\nCookie: ", *sendCookies);
  }
  return ConcatText(headers, language ? "\r\nAccept-Language: zh-cn" : "",
                    type ? "\r\nContent-Type: application/x-www-form-urlencoded" : "", cookieLine);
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

// The value of the first Content-Type line of a raw header block (name in any case).
Text ContentTypeOf(std::string_view headers) {
  static constexpr std::string_view kName = "content-type:";
  for (size_t at = 0; at < headers.size();) {
    size_t end = headers.find("\r\n", at);
    if (end == std::string_view::npos) end = headers.size();
    const std::string_view line = headers.substr(at, end - at);
    if (line.size() >= kName.size() &&
        TextEquals(ToLowerCase(Text(line.substr(0, kName.size()))), Text(kName))) {
      return TrimBothEnds(Text(line.substr(kName.size())));
    }
    at = end + 2;
  }
  return Text();
}

}  // namespace

ByteString FetchPage(Http& http, Text url, const FetchOptions& options) {
  const int32_t method = options.method < 0 || options.method > 2 ? 0 : options.method;
  static constexpr const char* kVerbs[] = {"GET", "POST", "HEAD"};

  // Only the first eight bytes decide the scheme, the proxy form and the redirect rule.
  const bool https = TextEquals(ToLowerCase(TextLeft(url, 8)), "https://");
  const Text callerHeaders = options.extraHeaders ? *options.extraHeaders : Text();

  const Text host = UrlHost(url);
  const int32_t port = UrlPort(url);
  if (host.IsEmpty() || port < 0) {  // nowhere to connect to
    if (options.outcome) {
      *options.outcome = Status::Error(Status::Code::kBadAddress, "no host or port in the address");
    }
    return ByteString();
  }

  HttpRequest request;
  request.method = kVerbs[method];
  request.userAgent = AgentString(callerHeaders).Bytes();
  if (options.proxy.IsEmpty()) {
    // The proxy the environment names, if any, as for the connectivity check, so that the
    // check and the fetches agree on a network that is reached through a proxy only.
    request.proxyMode = ProxyMode::kEnvironment;
  } else {
    request.proxyMode = ProxyMode::kExplicit;
    request.proxy = (https ? options.proxy : ConcatText("http=", options.proxy)).Bytes();
  }
  request.useCookieStore = !options.sendCookies;
  request.followRedirects = !options.noRedirect;
  request.allowRedirectToHttps = !https;
  request.keepBodyBytes = options.keepBodyBytes;

  // The address of a huge copy is held as few times as can be: the headers, which name it,
  // are made first, then the request's own address, and the caller's is let go before the
  // exchange, which takes the request over.
  Text headers = ComposeHeaders(callerHeaders, url, options.sendCookies);
  if (options.extraHeaders) *options.extraHeaders = headers;
  request.headers = std::move(headers).Release();
  request.url = RequestUrl(https, host, static_cast<uint16_t>(port), PathOf(url));
  { const Text sent = std::move(url); }

  if (method != 0) {
    ByteString postBytes = options.postBytes ? *options.postBytes : ByteString();
    if (postBytes.IsEmpty()) postBytes = TextToBytes(options.postText);
    request.body = postBytes.View();
    if (options.postBytes) *options.postBytes = std::move(postBytes);
  }

  Result<HttpResponse> exchanged = http.Exchange(std::move(request));
  if (options.outcome) *options.outcome = exchanged.status();
  // No answer is an empty one: no status, no headers, no body.
  HttpResponse response = exchanged.ok() ? std::move(exchanged).value() : HttpResponse();

  Text responseHeaders;
  if (exchanged.ok() && response.headers.size() < kHeaderCaptureLimit) {
    responseHeaders = Text(std::string_view(response.headers));
  }
  responseHeaders = ReplaceSubtext(responseHeaders, "Set-Cookie", "Set-Cookie");
  if (options.receivedCookies) *options.receivedCookies = CollectCookies(responseHeaders);
  if (options.responseHeaders) *options.responseHeaders = responseHeaders;
  if (options.status) *options.status = static_cast<int32_t>(response.status);
  if (options.contentType) {
    *options.contentType = exchanged.ok() ? ContentTypeOf(response.headers) : Text();
  }
  return ByteString(std::move(response.body));
}

Text FetchPageText(Http& http, const Text& url) { return BytesToText(FetchPage(http, url)); }

}  // namespace tellavox
