/*
 * Builds and converts Texts. Every way in cuts the bytes at the first zero byte, so a Text never
 * holds one, and results pass through OrAbsent, so an empty result is the absent Text. TextLeft,
 * TextRight and TextMid clamp counts in 64 bits and slice plain bytes. ConcatViews, reached
 * through the ConcatText template, joins its parts in one buffer and turns an empty join into a
 * present empty Text.
 */
#include "text/text.h"

#include <algorithm>
#include <cstring>

namespace tellavox {

namespace {

// The bytes before the first zero byte, or the whole view when there is none.
std::string_view UpToNul(std::string_view bytes) {
  if (bytes.empty()) return bytes;  // a default view has no data pointer for memchr
  const void* nul = std::memchr(bytes.data(), 0, bytes.size());
  return nul ? bytes.substr(0, static_cast<const char*>(nul) - bytes.data()) : bytes;
}

// Clamps a byte count computed in 64 bits into [0, limit].
size_t Clamp(int64_t n, size_t limit) {
  if (n <= 0) return 0;
  return static_cast<size_t>(std::min<int64_t>(n, static_cast<int64_t>(limit)));
}

}  // namespace

// nullptr gives absent, empty bytes; "" gives a present, empty Text.
Text::Text(const char* s) : bytes_(s ? s : ""), present_(s != nullptr) {}

Text::Text(std::string_view bytes) : bytes_(UpToNul(bytes)), present_(true) {}

// The bytes are cut at a zero byte first, so bytes starting with one also give the absent Text.
Text Text::OrAbsent(std::string bytes) {
  Text t;
  bytes.resize(UpToNul(bytes).size());
  if (!bytes.empty()) {  // moved, not copied: results can be as large as a whole page
    t.bytes_ = std::move(bytes);
    t.present_ = true;
  }
  return t;
}

const Text& TextList::Item(int32_t n) const {
  // A static object, so a reference can be returned for an out-of-range n.
  static const Text kAbsent;
  if (n < 1 || n > ItemCount()) return kAbsent;
  return items_[static_cast<size_t>(n) - 1];
}

int32_t TextLength(const Text& text) { return text.Length(); }

Text TextLeft(const Text& text, int32_t n) {
  // "abc" with n 5 gives "abc"; with n -1 it gives the absent Text.
  return Text::OrAbsent(std::string(text.View().substr(0, Clamp(n, text.View().size()))));
}

Text TextRight(const Text& text, int32_t n) {
  std::string_view v = text.View();
  // take never exceeds the size, so the subtraction cannot wrap: "abcd" with n 2 gives "cd".
  size_t take = Clamp(n, v.size());
  return Text::OrAbsent(std::string(v.substr(v.size() - take)));
}

Text TextMid(const Text& text, int32_t start, int32_t n) {
  std::string_view v = text.View();
  if (start < 1 || static_cast<int64_t>(start) > static_cast<int64_t>(v.size()) || n <= 0) {
    return Text();
  }
  // substr stops at the end, so "abcd" with start 3 and n 10 gives "cd".
  return Text::OrAbsent(std::string(v.substr(static_cast<size_t>(start) - 1, Clamp(n, v.size()))));
}

bool TextEquals(const Text& a, const Text& b) { return a == b; }

namespace detail {

Text ConcatViews(std::initializer_list<std::string_view> parts) {
  size_t total = 0;
  for (std::string_view p : parts) total += p.size();
  std::string out;
  out.reserve(total);
  for (std::string_view p : parts) out.append(p);
  // Moved, not copied again; parts of Texts hold no zero byte.
  Text joined = Text::OrAbsent(std::move(out));
  // This keeps ConcatText's result present even when every part is empty.
  if (joined.IsAbsent()) return Text("");
  return joined;
}

}  // namespace detail

ByteString TextToBytes(const Text& text) { return ByteString(text.View()); }

Text BytesToText(const ByteString& bytes) {
  return Text::OrAbsent(std::string(UpToNul(bytes.View())));
}

// The moved bytes are cut at a zero byte inside OrAbsent.
Text BytesToText(ByteString&& bytes) { return Text::OrAbsent(std::move(bytes).Release()); }

int32_t ItemCount(const TextList& list) { return list.ItemCount(); }

}  // namespace tellavox
