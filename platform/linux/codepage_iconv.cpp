// glibc iconv rather than Qt's codecs: whether Qt carries GBK depends on how it was built.
//
// iconv converts between code page 936 and code points ("WCHAR_T", one step); the UTF-8 side
// is decoded and encoded here. A direct UTF-8 <-> 936 descriptor runs two steps inside glibc,
// and each character the second step rejects makes it convert the first step's whole buffer
// again: about 40 us per character 936 cannot hold, 10 s for 1 MB of emoji. In one step a
// rejected character costs one more iconv call.
#include <iconv.h>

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

bool IsContinuation(unsigned char c) { return c >= 0x80 && c <= 0xBF; }

// Bytes of the UTF-8 sequence that `lead` starts; 1 for a byte that cannot start one.
size_t Utf8SequenceLength(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 1;
}

// Decodes the well-formed UTF-8 sequence at s[at] into *cp and gives its length; 0 when the
// bytes there are not one (a bad lead, a missing continuation, an overlong form, a surrogate,
// a value above U+10FFFF).
size_t DecodeUtf8(std::string_view s, size_t at, char32_t* cp) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[at + i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) {
    *cp = lead;
    return 1;
  }
  const size_t n = Utf8SequenceLength(lead);
  if (n == 1 || at + n > s.size()) return 0;
  for (size_t i = 1; i < n; ++i) {
    if (!IsContinuation(byte(i))) return 0;
  }
  // The second byte's narrower ranges exclude overlong forms, surrogates and > U+10FFFF.
  const unsigned char second = byte(1);
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
      (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F)) {
    return 0;
  }
  char32_t value = lead & (0xFF >> (n + 1));
  for (size_t i = 1; i < n; ++i) value = (value << 6) | (byte(i) & 0x3F);
  *cp = value;
  return n;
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

// Code points to 936 bytes appended to out; each one 936 cannot hold becomes '?'.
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
  Descriptor cd("CP936", "WCHAR_T");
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
    char32_t cp = 0;
    if (size_t n = DecodeUtf8(utf8, at, &cp)) {
      points.push_back(static_cast<wchar_t>(cp));
      at += n;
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
