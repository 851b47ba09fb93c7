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

// The start of an http or https url up to the first "/" after its scheme, that slash
// included; all of it when there is none, or when another scheme begins it. Its host is
// url's, read from a few bytes instead of the whole (an address can hold a copy of
// megabytes): the scheme markers are at its start, so nothing after that slash takes part.
Text HostPart(const Text& url) {
  int32_t scheme = 0;
  if (TextEquals(ToLowerCase(TextLeft(url, 8)), "https://")) {
    scheme = 8;
  } else if (TextEquals(ToLowerCase(TextLeft(url, 7)), "http://")) {
    scheme = 7;
  } else {
    return url;
  }
  const int32_t slash = FindText(url, "/", {.start = scheme + 1});
  return slash == -1 ? url : TextLeft(url, slash);
}

// Where the path begins in text, as UrlPath reads it, or -1.
int32_t PathStartIn(const Text& text, const Text& host) {
  const int32_t a = FindText(text, host, {.start = 1, .ignoreCase = true});
  if (a == -1) return -1;
  return FindText(text, "/", {.start = a});
}

}  // namespace

Text UrlHost(const Text& url, UrlHostOptions options) {
  Text v = ToLowerCase(options.suffixDots ? url : HostPart(url));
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

int32_t UrlPathStart(const Text& url) {
  const Text host = UrlHost(url);
  // The host and the slash after it are found in the host part (see HostPart) alike, when
  // they are found there at all.
  const Text part = HostPart(url);
  int32_t b = PathStartIn(part, host);
  if (b == -1 && part.Length() < url.Length()) b = PathStartIn(url, host);
  if (b != -1) return b;
  if (FindText(url, host, {.start = 1, .ignoreCase = true}) != -1) return -1;
  return FindText(url, "/", {.start = 1});  // no host in url: from its start
}

Text UrlPath(const Text& url) {
  const int32_t b = UrlPathStart(url);
  if (b == -1) return "/";
  return TextRight(url, TextLength(url) - b + 1);
}

}  // namespace tellavox
