#include "lookup/page_charset.h"

#include <algorithm>
#include <array>

#include "platform/codepage.h"

namespace tellavox {

namespace {

constexpr size_t kNone = std::string_view::npos;
// Where a page's <meta> charset may stand: HTML's prescan looks no further either.
constexpr size_t kMetaReach = 1024;

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Lowered(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = Lower(c);
  return out;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

bool IsCharsetCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' ||
         c == ':';
}

// The value after the first "charset" at or after from in lowered text: "=" with optional
// spaces and quotes around it, then the name; "" when there is none.
std::string CharsetAfter(std::string_view lowered, size_t from, size_t end) {
  for (size_t at = lowered.find("charset", from); at != kNone && at < end;
       at = lowered.find("charset", at + 1)) {
    size_t i = at + 7;
    while (i < end && IsSpace(lowered[i])) ++i;
    if (i >= end || lowered[i] != '=') continue;
    ++i;
    while (i < end && (IsSpace(lowered[i]) || lowered[i] == '"' || lowered[i] == '\'')) ++i;
    const size_t nameStart = i;
    while (i < end && IsCharsetCharacter(lowered[i])) ++i;
    if (i > nameStart) return std::string(lowered.substr(nameStart, i - nameStart));
  }
  return {};
}

bool IsChineseNationalCharset(std::string_view charset) {
  // The names and aliases of the IANA registry and the WHATWG Encoding list for these three.
  static constexpr std::array<std::string_view, 10> kNames = {
      "gbk",   "gb2312", "gb18030", "gb_2312", "gb_2312-80",
      "x-gbk", "cp936",  "ms936",   "chinese", "csgb2312"};
  for (std::string_view name : kNames) {
    if (charset == name) return true;
  }
  return false;
}

}  // namespace

std::string DeclaredCharset(std::string_view contentType, std::string_view page) {
  const std::string header = Lowered(contentType);
  std::string charset = CharsetAfter(header, 0, header.size());
  if (!charset.empty()) return charset;
  const std::string head = Lowered(page.substr(0, kMetaReach));
  for (size_t meta = head.find("<meta"); meta != kNone; meta = head.find("<meta", meta + 5)) {
    const size_t tagEnd = std::min(head.find('>', meta), head.size());
    charset = CharsetAfter(head, meta, tagEnd);
    if (!charset.empty()) return charset;
  }
  return {};
}

std::string PageAsUtf8(std::string page, std::string_view contentType) {
  if (!IsChineseNationalCharset(DeclaredCharset(contentType, page))) return page;
  return Gb18030ToUtf8(page);
}

}  // namespace tellavox
