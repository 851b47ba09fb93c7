#include "net/url.h"

#include "text/markers.h"

namespace tellavox {

namespace {

// The host and port of an authority: user information ("user:password@") is no part of the
// host, up to the last "@" as browsers read it.
Text WithoutUserInfo(const Text& authority) {
  const int32_t at = FindTextBackward(authority, "@");
  return at == -1 ? authority : TextRight(authority, TextLength(authority) - at);
}

// Host by scheme markers: the text between the scheme and the next "/".
Text HostByScheme(Text v, bool domainOnly) {
  if (TextRight(v, 1) != "/") v = ConcatText(v, "/");
  if (TextLeft(v, 8) == "https://") {
    v = TextBetween(v, "https://", "/");
  } else {
    if (FindText(v, "http://") == -1) v = ConcatText("http://", v);
    v = TextBetween(v, "http://", "/");
  }
  v = WithoutUserInfo(v);
  if (domainOnly) {
    TextList labels = SplitText(v, ".");
    int32_t n = ItemCount(labels);
    if (n >= 2) v = ConcatText(labels.Item(n - 1), ".", labels.Item(n));
  }
  return v;
}

// Host by counting the dots of a domain suffix from the right.
Text HostByDots(Text v, int32_t suffixDots, bool domainOnly) {
  v = ReplaceSubtext(v, "http://", {.caseSensitive = true});
  v = ReplaceSubtext(v, "https://", {.caseSensitive = true});
  int32_t slash = FindText(v, "/");
  if (slash != -1) v = TextLeft(v, slash - 1);
  v = WithoutUserInfo(v);
  int32_t p = TextLength(v);
  for (int32_t i = 0; i < suffixDots && p != -1; ++i) {
    p = FindTextBackward(v, ".", {.start = p});
  }
  int32_t c = p == -1 ? -1 : FindTextBackward(v, ".", {.start = p});
  if (domainOnly) {
    if (c != -1) v = TextRight(v, TextLength(v) - c);
  } else if (c != -1) {
    int32_t e = FindTextBackward(v, ".", {.start = c});
    if (e != -1) v = TextRight(v, TextLength(v) - e);
  }
  return v;
}

}  // namespace

Text UrlHost(const Text& url, UrlHostOptions options) {
  Text v = ToLowerCase(url);
  v = options.suffixDots ? HostByDots(v, *options.suffixDots, options.domainOnly)
                         : HostByScheme(v, options.domainOnly);
  if (!options.keepPort) {
    int32_t colon = FindText(v, ":");
    if (colon != -1) v = TextLeft(v, colon - 1);
  }
  return v;
}

int32_t UrlPort(const Text& url) {
  Text host = UrlHost(url, {.keepPort = true});
  int32_t colon = FindTextBackward(host, ":");
  if (colon != -1) {
    // Read whole, not wrapped: a number past 65535 names no port rather than another one.
    const Text written = TextRight(host, TextLength(host) - colon);
    return static_cast<int32_t>(TextToIntWithin(written, 0, 65535).value_or(-1));
  }
  return ToLowerCase(TextLeft(url, 5)) == "https" ? 443 : 80;
}

Text UrlPath(const Text& url) {
  Text host = UrlHost(url);
  int32_t a = FindText(url, host, {.start = 1, .ignoreCase = true});
  int32_t b = FindText(url, "/", {.start = a == -1 ? 1 : a});
  if (b == -1) return "/";
  return TextRight(url, TextLength(url) - b + 1);
}

}  // namespace tellavox
