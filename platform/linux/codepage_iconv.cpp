// glibc iconv rather than Qt's codecs: whether Qt carries GBK depends on how it was built.
#include <iconv.h>

#include <cerrno>

#include "platform/codepage.h"

namespace tellavox {

namespace {

// Bytes of the UTF-8 sequence that `lead` starts; 1 for a byte that cannot start one, so
// invalid input is skipped a byte at a time.
size_t Utf8SequenceLength(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 1;
}

// Converts `in` with `cd`; at each unconvertible or invalid spot writes `replacement` and
// skips what `skip` says the bad spot occupies.
template <typename SkipFn>
std::string Convert(iconv_t cd, std::string_view in, std::string_view replacement, SkipFn skip) {
  std::string out;
  out.reserve(in.size() * 2);
  char* src = const_cast<char*>(in.data());  // iconv's signature; it does not write there
  size_t srcLeft = in.size();
  char buffer[4096];
  while (srcLeft > 0) {
    char* dst = buffer;
    size_t dstLeft = sizeof(buffer);
    size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buffer, static_cast<size_t>(dst - buffer));
    if (rc != static_cast<size_t>(-1)) continue;
    if (errno == E2BIG) continue;  // buffer full: drain and go on
    // EILSEQ (cannot be converted or invalid) or EINVAL (cut off at the end).
    size_t n = std::min(srcLeft, skip(static_cast<unsigned char>(*src)));
    out.append(replacement);
    src += n;
    srcLeft -= n;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);  // reset the shift state
  }
  return out;
}

std::string ConvertWith(const char* to, const char* from, std::string_view in,
                        std::string_view replacement, size_t (*skip)(unsigned char)) {
  if (in.empty()) return {};
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(replacement);
  std::string out = Convert(cd, in, replacement, skip);
  iconv_close(cd);
  return out;
}

}  // namespace

Text Utf8ToCp936(std::string_view utf8) {
  std::string out = ConvertWith("CP936", "UTF-8", utf8, "?", Utf8SequenceLength);
  return Text::OrAbsent(std::move(out));  // Text stops at a NUL byte itself
}

std::string Cp936ToUtf8(const Text& text) {
  return ConvertWith("UTF-8", "CP936", text.View(), "\xEF\xBF\xBD",
                     [](unsigned char) -> size_t { return 1; });
}

}  // namespace tellavox
