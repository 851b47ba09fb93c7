// The program's value types and the operations all of its logic is written in.
//
// A Text holds code page 936 bytes (ASCII and two-byte GBK characters) and never a zero
// byte; a ByteString holds any bytes. Positions count bytes from 1 and a search that finds
// nothing gives -1. Out-of-range positions and counts give empty results, never errors.
// Absent and empty are the same value in every operation and comparison; the difference
// survives only for handing a Text to a platform call (CStr()).
//
// Character stepping: the searching and rewriting scans treat a byte with the high bit set
// as the first byte of a two-byte character, whatever follows it. A first byte directly
// followed by the end of the text is a cut-off character. TextLeft, TextRight and TextMid
// work on plain bytes. Case folding maps ASCII 'A'-'Z' only, independent of the locale.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace tellavox {

class Text {
 public:
  /// The absent Text.
  Text() = default;
  /// A literal: nullptr gives the absent Text, "" a present empty one.
  Text(const char* s);  // NOLINT(google-explicit-constructor): literals are Texts.
  /// A present Text of the bytes before the first zero byte.
  explicit Text(std::string_view bytes);

  /// The result form: empty bytes give the absent Text.
  static Text OrAbsent(std::string bytes);

  /// For platform calls: nullptr when absent, else a NUL-terminated string.
  const char* CStr() const { return present_ ? bytes_.c_str() : nullptr; }
  std::string_view View() const { return bytes_; }
  const std::string& Bytes() const { return bytes_; }
  int32_t Length() const { return static_cast<int32_t>(bytes_.size()); }
  bool IsEmpty() const { return bytes_.empty(); }
  bool IsAbsent() const { return !present_; }

  /// Hands the bytes over, leaving this absent.
  std::string Release() && {
    present_ = false;
    return std::exchange(bytes_, std::string());
  }

  friend bool operator==(const Text& a, const Text& b) { return a.bytes_ == b.bytes_; }

 private:
  std::string bytes_;
  bool present_ = false;
};

class ByteString {
 public:
  ByteString() = default;
  explicit ByteString(std::string bytes) : bytes_(std::move(bytes)) {}
  explicit ByteString(std::string_view bytes) : bytes_(bytes) {}

  const char* Data() const { return bytes_.data(); }
  std::string_view View() const { return bytes_; }
  int32_t Length() const { return static_cast<int32_t>(bytes_.size()); }
  bool IsEmpty() const { return bytes_.empty(); }
  /// Appends in place (amortised constant per byte), for bodies read in chunks.
  ByteString& Append(std::string_view more) {
    bytes_.append(more);
    return *this;
  }

  /// Hands the bytes over, leaving this empty.
  std::string Release() && { return std::move(bytes_); }

  friend bool operator==(const ByteString& a, const ByteString& b) { return a.bytes_ == b.bytes_; }

 private:
  std::string bytes_;
};

/// Items numbered from 1 to ItemCount(); only SplitText makes one.
class TextList {
 public:
  TextList() = default;
  explicit TextList(std::vector<Text> items) : items_(std::move(items)) {}
  int32_t ItemCount() const { return static_cast<int32_t>(items_.size()); }
  /// Item n (1-based); a number outside 1..ItemCount() gives the absent Text.
  const Text& Item(int32_t n) const;
  const std::vector<Text>& Items() const { return items_; }

 private:
  std::vector<Text> items_;
};

// ---- Text operations -------------------------------------------------------------------

int32_t TextLength(const Text& text);
/// The first min(n, length) bytes; n <= 0 gives empty.
Text TextLeft(const Text& text, int32_t n);
/// The last min(n, length) bytes; n <= 0 gives empty.
Text TextRight(const Text& text, int32_t n);
/// Up to n bytes from position start; empty when start < 1, start > length or n <= 0.
Text TextMid(const Text& text, int32_t start, int32_t n);

struct FindOptions {
  std::optional<int32_t> start =
      std::nullopt;  // omitted: 1 (FindText) or the whole text (FindTextBackward)
  bool ignoreCase = false;
};
/// Position of the first occurrence of sub at or after start, or -1. An empty sub is found
/// at 1 whenever the searched region is not empty.
int32_t FindText(const Text& text, const Text& sub, FindOptions options = {});
/// Position of the last occurrence that ends before start (overlaps count), or -1.
int32_t FindTextBackward(const Text& text, const Text& sub, FindOptions options = {});

struct ReplaceOptions {
  std::optional<int32_t> start = std::nullopt;  // omitted: 1
  std::optional<int32_t> count = std::nullopt;  // omitted or negative: all occurrences
  bool caseSensitive = false;
};
/// text with occurrences of sub replaced, left to right, never overlapping; an omitted
/// replacement deletes them.
Text ReplaceSubtext(const Text& text, const Text& sub, ReplaceOptions options = {});
Text ReplaceSubtext(const Text& text, const Text& sub, const Text& replacement,
                    ReplaceOptions options = {});

/// Cuts text at every delimiter; a delimiter at the very end yields no final empty item.
TextList SplitText(const Text& text, const Text& delimiter);
/// Removes leading and trailing ASCII spaces and full-width spaces (0xA1 0xA1) only.
Text TrimBothEnds(const Text& text);
/// ASCII capitals made small; second bytes of two-byte characters are left alone.
Text ToLowerCase(const Text& text);
/// The decimal value after full-width forms become ASCII (no digits: 0); nothing when it lies
/// outside [min, max].
std::optional<int64_t> TextToIntWithin(const Text& text, int64_t min, int64_t max);
/// No case folding; absent equals empty.
bool TextEquals(const Text& a, const Text& b);

namespace detail {
Text ConcatViews(std::initializer_list<std::string_view> parts);
inline std::string_view ViewOf(const Text& t) { return t.View(); }
// A part that is a Text already is read where it is, not copied first (a part can be
// megabytes); any other becomes the Text it stands for.
template <typename Part>
decltype(auto) AsText(const Part& part) {
  if constexpr (std::is_same_v<Part, Text>) {
    return (part);
  } else {
    return Text(part);
  }
}
}  // namespace detail

/// The texts one after another; always a present Text, even when all parts are empty.
template <typename... Parts>
Text ConcatText(const Parts&... parts) {
  return detail::ConcatViews({detail::ViewOf(detail::AsText(parts))...});
}

// ---- Byte-string and list operations --------------------------------------------------

ByteString TextToBytes(const Text& text);
/// The bytes before the first zero byte, all of them when there is none.
Text BytesToText(const ByteString& bytes);
/// The same, taking the bytes over instead of copying them (a page can be megabytes).
Text BytesToText(ByteString&& bytes);
int32_t ItemCount(const TextList& list);

}  // namespace tellavox
