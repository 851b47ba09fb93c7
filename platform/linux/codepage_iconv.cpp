// glibc iconv rather than Qt's codecs: whether Qt carries GBK depends on how it was built.
//
// Best fit: characters 936 cannot hold go through glibc's transliteration (//TRANSLIT) before
// they become '?': ï→i, no-break space→space, ﬁ→fi, „→,,. Its tables come with the thread's
// LC_CTYPE locale, and the C locale has none for letters with diacritics, so the conversion
// runs under C.UTF-8 (part of every glibc install) whatever the program's locale is. Default
// ignorable characters (soft hyphen, zero-width space and joiners, variation selectors) are
// dropped before: glibc spells the soft hyphen '-' and the joiners '?', both of which would
// change a word.
//
// iconv converts between code page 936 and code points ("WCHAR_T", one step); the UTF-8 side
// is decoded and encoded here. A direct UTF-8 <-> 936 descriptor runs two steps inside glibc,
// and each character the second step rejects makes it convert the first step's whole buffer
// again: about 40 us per character 936 cannot hold, 10 s for 1 MB of emoji. In one step a
// rejected character costs one more iconv call.
#include <iconv.h>
#include <locale.h>

#include <cerrno>
#include <vector>

#include "platform/codepage.h"
#include "text/utf8.h"

namespace tellavox {

namespace {

static_assert(sizeof(wchar_t) == 4, "iconv's WCHAR_T is taken as one UCS-4 code point");

// Code points converted per iconv call.
constexpr size_t kChunk = 4096;

class Descriptor {
 public:
  Descriptor(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Descriptor() {
    if (ok()) iconv_close(cd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return cd_; }

 private:
  iconv_t cd_;
};

// The locale whose transliteration tables best fit uses; null when it is missing.
locale_t TranslitLocale() {
  static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  return locale;
}

// Runs this thread under TranslitLocale() while it lives.
class TranslitScope {
 public:
  TranslitScope() : before_(TranslitLocale() ? uselocale(TranslitLocale()) : nullptr) {}
  ~TranslitScope() {
    if (before_) uselocale(before_);
  }
  TranslitScope(const TranslitScope&) = delete;
  TranslitScope& operator=(const TranslitScope&) = delete;

 private:
  locale_t before_;
};

// Unicode's Default_Ignorable_Code_Point: characters that show nothing and are dropped when
// they cannot be kept.
bool IsDefaultIgnorable(char32_t cp) {
  static constexpr char32_t kRanges[][2] = {
      {0x00AD, 0x00AD},   {0x034F, 0x034F},  {0x061C, 0x061C}, {0x115F, 0x1160}, {0x17B4, 0x17B5},
      {0x180B, 0x180F},   {0x200B, 0x200F},  {0x202A, 0x202E}, {0x2060, 0x206F}, {0x3164, 0x3164},
      {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},  {0xFFA0, 0xFFA0}, {0xFFF0, 0xFFF8}, {0x1BCA0, 0x1BCA3},
      {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF}};
  if (cp < 0xAD) return false;
  for (const auto& range : kRanges) {
    if (cp >= range[0] && cp <= range[1]) return true;
  }
  return false;
}

bool IsContinuation(unsigned char c) { return c >= 0x80 && c <= 0xBF; }

// Bytes of the UTF-8 sequence that `lead` starts; 1 for a byte that cannot start one.
size_t Utf8SequenceLength(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 1;
}

// How many bytes the '?' for a bad sequence at s[at] stands for: the lead and the
// continuation bytes that follow it, at most as many as the lead announces.
size_t BadSequenceLength(std::string_view s, size_t at) {
  const size_t n = Utf8SequenceLength(static_cast<unsigned char>(s[at]));
  size_t len = 1;
  while (len < n && at + len < s.size() &&
         IsContinuation(static_cast<unsigned char>(s[at + len]))) {
    ++len;
  }
  return len;
}

// Code points to 936 bytes appended to out; each one 936 cannot hold becomes its closest
// form, or '?'.
void EncodeCp936(iconv_t cd, const std::vector<wchar_t>& points, std::string& out) {
  char* src = const_cast<char*>(reinterpret_cast<const char*>(points.data()));  // not written
  size_t srcLeft = points.size() * sizeof(wchar_t);
  char buffer[2 * kChunk + 16];
  while (srcLeft > 0) {
    char* dst = buffer;
    size_t dstLeft = sizeof(buffer);
    size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buffer, static_cast<size_t>(dst - buffer));
    if (rc != static_cast<size_t>(-1) || errno == E2BIG) continue;
    out.push_back('?');  // EILSEQ: one code point 936 cannot hold
    src += sizeof(wchar_t);
    srcLeft -= sizeof(wchar_t);
  }
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace

Text Utf8ToCp936(std::string_view utf8) {
  utf8 = utf8.substr(0, utf8.find('\0'));  // a NUL ends the text
  if (utf8.empty()) return Text();
  TranslitScope translit;
  Descriptor cd("CP936//TRANSLIT", "WCHAR_T");
  if (!cd.ok()) return "?";
  std::string out;
  out.reserve(utf8.size());
  std::vector<wchar_t> points;
  points.reserve(kChunk);
  const auto flush = [&] {
    EncodeCp936(cd.get(), points, out);
    points.clear();
  };
  for (size_t at = 0; at < utf8.size();) {
    if (const Utf8Char c = ReadUtf8(utf8, at); c.length != 0) {
      at += c.length;
      if (IsDefaultIgnorable(c.cp)) continue;
      points.push_back(static_cast<wchar_t>(c.cp));
      if (points.size() == kChunk) flush();
    } else {
      flush();
      out.push_back('?');
      at += BadSequenceLength(utf8, at);
    }
  }
  flush();
  return Text::OrAbsent(std::move(out));
}

namespace {

// Bytes in iconv's charset `from` as UTF-8; each byte that starts no character becomes U+FFFD.
std::string DecodeToUtf8(std::string_view in, const char* from) {
  if (in.empty()) return {};
  Descriptor cd("WCHAR_T", from);
  if (!cd.ok()) return "\xEF\xBF\xBD";
  std::string out;
  out.reserve(in.size() * 3 / 2);
  char* src = const_cast<char*>(in.data());  // iconv's signature; it does not write there
  size_t srcLeft = in.size();
  wchar_t points[kChunk];
  while (srcLeft > 0) {
    char* dst = reinterpret_cast<char*>(points);
    size_t dstLeft = sizeof(points);
    size_t rc = iconv(cd.get(), &src, &srcLeft, &dst, &dstLeft);
    const size_t count =
        static_cast<size_t>(dst - reinterpret_cast<char*>(points)) / sizeof(wchar_t);
    for (size_t i = 0; i < count; ++i) AppendUtf8(out, static_cast<char32_t>(points[i]));
    if (rc != static_cast<size_t>(-1) || errno == E2BIG) continue;
    // EILSEQ (no character of the charset) or EINVAL (a character cut off at the end).
    AppendUtf8(out, U'\uFFFD');
    ++src;
    --srcLeft;
    iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
  }
  return out;
}

}  // namespace

std::string Cp936ToUtf8(const Text& text) { return DecodeToUtf8(text.View(), "CP936"); }

std::string Gb18030ToUtf8(std::string_view bytes) { return DecodeToUtf8(bytes, "GB18030"); }

}  // namespace tellavox
