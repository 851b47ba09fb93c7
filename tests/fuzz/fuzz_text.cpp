// libFuzzer target for the text layer and marker extraction. Every result is compared with
// the literal versions in tests/text/reference_text.h and with properties that hold whatever
// the algorithm: a found position points at a match, a slice is the bytes at its place, a
// split rebuilds its text, no Text holds a zero byte and an empty result is absent. Any
// difference traps. The input layout is in fuzz_input.h.
#include "tests/fuzz/fuzz_input.h"
#include "text/markers.h"

namespace tellavox::fuzz {
namespace {

// ---- the stepping scans ------------------------------------------------------------------

void CheckSearches(const Input& in) {
  std::string_view t = in.text.View();
  std::string_view s = in.sub.View();

  int32_t f = FindText(in.text, in.sub, {.start = in.start, .ignoreCase = in.fold});
  Check(f == ref::FindText(t, s, in.start, in.fold));
  if (f != -1) {
    Check(f >= 1 && f <= static_cast<int32_t>(t.size()));
    Check(ref::SameBytes(t.substr(static_cast<size_t>(f) - 1, s.size()), s, in.fold));
    if (!s.empty()) Check(f >= in.start.value_or(1));
  }

  int32_t b = FindTextBackward(in.text, in.sub, {.start = in.start, .ignoreCase = in.fold});
  Check(b == ref::FindTextBackward(t, s, in.start, in.fold));
  if (b != -1) {
    Check(b >= 1 && b <= static_cast<int32_t>(t.size()));
    Check(ref::SameBytes(t.substr(static_cast<size_t>(b) - 1, s.size()), s, in.fold));
    if (in.start) Check(int64_t{b} - 1 + static_cast<int64_t>(s.size()) <= int64_t{*in.start} - 1);
  }
}

void CheckReplace(const Input& in) {
  std::string_view t = in.text.View();
  std::string_view s = in.sub.View();
  std::string_view r = in.replacement.View();
  ReplaceOptions o{.start = in.start, .count = in.count, .caseSensitive = !in.fold};
  CheckIs(ReplaceSubtext(in.text, in.sub, in.replacement, o),
          ref::ReplaceSubtext(t, s, r, in.start, in.count, !in.fold));
  // clang-format off
  CheckIs(ReplaceSubtext(in.text, in.sub, o), ref::ReplaceSubtext(t, s, "", in.start, in.count,
                                                                   !in.fold));
  // clang-format on
  // An empty sub changes nothing.
  CheckIs(ReplaceSubtext(in.text, Text(), in.replacement, o), t);
}

void CheckSplit(const Input& in) {
  std::string_view t = in.text.View();
  std::string_view d = in.sub.View();
  TextList list = SplitText(in.text, in.sub);
  std::vector<std::string> want = ref::SplitText(t, d);
  Check(ItemCount(list) == static_cast<int32_t>(want.size()));
  std::string joined;
  for (int32_t i = 1; i <= ItemCount(list); ++i) {
    CheckIs(list.Item(i), want[static_cast<size_t>(i) - 1]);
    if (i > 1) joined.append(d);
    joined.append(list.Item(i).View());
  }
  // Joined with the delimiter the items rebuild the text, up to a delimiter at the very end.
  Check(joined == t || (!d.empty() && joined + std::string(d) == t));
  if (d.empty() && !t.empty()) Check(ItemCount(list) == 1);
}

// ---- byte slices and the per-character rewrites -------------------------------------------

void CheckSlices(const Input& in) {
  std::string_view t = in.text.View();
  int64_t len = static_cast<int64_t>(t.size());
  int64_t n = in.n;
  int64_t take = std::clamp<int64_t>(n, 0, len);
  CheckIs(TextLeft(in.text, in.n), t.substr(0, static_cast<size_t>(take)));
  CheckIs(TextRight(in.text, in.n), t.substr(static_cast<size_t>(len - take)));
  int32_t start = in.start.value_or(1);
  Text mid = TextMid(in.text, start, in.n);
  if (start < 1 || start > len || n <= 0) {
    CheckIs(mid, "");
  } else {
    size_t from = static_cast<size_t>(start) - 1;
    CheckIs(mid, t.substr(from, static_cast<size_t>(std::min<int64_t>(n, len - start + 1))));
  }
}

void CheckRewrites(const Input& in) {
  std::string_view t = in.text.View();
  CheckIs(TrimBothEnds(in.text), ref::TrimBothEnds(t));
  CheckIs(ToLowerCase(in.text), ref::ToLowerCase(t));
}

void CheckSmallOperations(const Input& in) {
  std::string_view t = in.text.View();
  std::string_view s = in.sub.View();
  Text both = ConcatText(in.text, in.sub);
  Check(!both.IsAbsent() && both.View() == std::string(t) + std::string(s));
  Check(TextLength(both) == TextLength(in.text) + TextLength(in.sub));
  Check(TextEquals(in.text, in.sub) == (t == s));
  ByteString raw(in.raw);
  CheckIs(BytesToText(raw), in.raw.substr(0, in.raw.find('\0')));
  Check(TextToBytes(in.text).View() == t);
}

// ---- markers -------------------------------------------------------------------------

void CheckMarkers(const Input& in) {
  std::string_view t = in.text.View();
  int32_t startPosition = in.start.value_or(0);
  Text got = TextBetween(in.text, in.sub, in.replacement,
                         {.startPosition = startPosition, .ignoreCase = in.fold});
  CheckIs(got, RefBetween(t, in.sub.View(), in.replacement.View(), startPosition, in.fold));
  Check(t.find(got.View()) != std::string_view::npos);

  Text after = TextAfterColon(in.text);
  int32_t colon = ref::FindText(t, ":", {}, false);
  CheckIs(after, colon == -1 ? "" : ref::TrimBothEnds(t.substr(static_cast<size_t>(colon))));
}

}  // namespace
}  // namespace tellavox::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tellavox::fuzz;
  if (size < 4) return 0;
  Input in = Parse(data, size);
  for (const tellavox::Text* t : {&in.text, &in.sub, &in.replacement}) {
    Check(t->View().find('\0') == std::string_view::npos);
  }
  CheckSearches(in);
  CheckReplace(in);
  CheckSplit(in);
  CheckSlices(in);
  CheckRewrites(in);
  CheckSmallOperations(in);
  CheckMarkers(in);
  return 0;
}
