// libFuzzer target for URL decomposition: UrlHost with every combination of its options,
// UrlPort and UrlPath, against the same steps built from the literal scans of
// tests/text/reference_text.h, and the dot-counting form (suffixDots given) against what it
// keeps: a number of labels from the right. The URL is the first piece of the input laid out
// in fuzz_input.h.
#include "net/url.h"
#include "tests/fuzz/fuzz_input.h"

namespace tellavox::fuzz {
namespace {

// ---- URLs --------------------------------------------------------------------------------

std::string CutPort(std::string v, bool keepPort) {
  int32_t colon = ref::FindText(v, ":", {}, false);
  if (!keepPort && colon != -1) v.resize(static_cast<size_t>(colon) - 1);
  return v;
}

// The authority without its user information: the text after its last "@".
std::string RefWithoutUserInfo(std::string v) {
  int32_t at = ref::FindTextBackward(v, "@", {}, false);
  if (at != -1) v.erase(0, static_cast<size_t>(at));
  return v;
}

// Host by the scheme markers, from the literal scans.
std::string RefHostByScheme(std::string_view url, bool domainOnly, bool keepPort) {
  std::string v = ref::ToLowerCase(url);
  if (v.empty() || v.back() != '/') v += '/';
  if (v.compare(0, 8, "https://") == 0) {
    v = RefBetween(v, "https://", "/", 0, false);
  } else {
    if (ref::FindText(v, "http://", {}, false) == -1) v = "http://" + v;
    v = RefBetween(v, "http://", "/", 0, false);
  }
  v = RefWithoutUserInfo(v);
  if (domainOnly) {
    std::vector<std::string> labels = ref::SplitText(v, ".");
    if (labels.size() >= 2) v = labels[labels.size() - 2] + "." + labels.back();
  }
  return CutPort(v, keepPort);
}

// Host by dots, by what it keeps: the last N+1 labels with domainOnly, N+2 without
// (N below 0 counts as 0), the whole host when it has fewer; a final "." is no separator.
std::string RefHostByDots(std::string_view url, int32_t suffixDots, bool domainOnly,
                          bool keepPort) {
  std::string v = ref::ToLowerCase(url);
  v = ref::ReplaceSubtext(v, "http://", "", {}, {}, true);
  v = ref::ReplaceSubtext(v, "https://", "", {}, {}, true);
  int32_t slash = ref::FindText(v, "/", {}, false);
  if (slash != -1) v.resize(static_cast<size_t>(slash) - 1);
  v = RefWithoutUserInfo(v);
  std::vector<size_t> dots;
  for (const ref::Char& c : ref::CharsFrom(v, 0)) {
    if (v[c.at] == '.' && c.at + 1 < v.size()) dots.push_back(c.at);
  }
  size_t keep = static_cast<size_t>(std::max(suffixDots, 0)) + (domainOnly ? 1 : 2);
  if (dots.size() >= keep) v = v.substr(dots[dots.size() - keep] + 1);
  return CutPort(v, keepPort);
}

void CheckUrl(const Input& in) {
  std::string_view url = in.text.View();
  std::string hostWithPort;  // by scheme, no options: what UrlPort and UrlPath build on
  for (bool domainOnly : {false, true}) {
    std::string byScheme = RefHostByScheme(url, domainOnly, true);
    std::string byDots = RefHostByDots(url, in.suffixDots, domainOnly, true);
    if (!domainOnly) hostWithPort = byScheme;
    for (bool keepPort : {false, true}) {
      Text got = UrlHost(in.text, {.domainOnly = domainOnly, .keepPort = keepPort});
      CheckIs(got, CutPort(byScheme, keepPort));
      CheckIs(ToLowerCase(got), got.View());
      // clang-format off
      CheckIs(UrlHost(in.text, {.domainOnly = domainOnly, .keepPort = keepPort,
                                .suffixDots = in.suffixDots}),
              CutPort(byDots, keepPort));
      // clang-format on
    }
  }

  int32_t port = 0;
  if (ref::FindText(hostWithPort, ":", {}, false) != -1) {
    int32_t last = ref::FindTextBackward(hostWithPort, ":", {}, false);
    // A number outside 0..65535, read whole, is no port.
    port = static_cast<int32_t>(
        ref::TextToIntWithin(std::string_view(hostWithPort).substr(static_cast<size_t>(last)), 0,
                             65535)
            .value_or(-1));
  } else {
    port = ref::ToLowerCase(url.substr(0, 5)) == "https" ? 443 : 80;
  }
  Check(UrlPort(in.text) == port);

  Text path = UrlPath(in.text);
  CheckResult(path);
  Check(!path.IsEmpty() && path.View()[0] == '/');
  Check(path.View() == "/" || url.ends_with(path.View()));
  std::string bare = CutPort(hostWithPort, false);
  int32_t a = ref::FindText(url, bare, 1, true);
  int32_t b = ref::FindText(url, "/", a == -1 ? 1 : a, false);
  Check(path.View() == (b == -1 ? std::string_view("/") : url.substr(static_cast<size_t>(b) - 1)));
}

}  // namespace
}  // namespace tellavox::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tellavox::fuzz;
  if (size < 4) return 0;
  CheckUrl(Parse(data, size));
  return 0;
}
