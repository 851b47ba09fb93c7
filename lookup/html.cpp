#include "lookup/html.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <utility>

#include "text/trim.h"
#include "text/utf8.h"

namespace tellavox::html {

namespace {

constexpr size_t kNone = std::string_view::npos;

struct NamedReference {
  std::string_view name;
  std::string_view utf8;
};

// Every HTML5 named reference (names are case-sensitive), sorted by name.
#include "lookup/html_entities.inc"
// More digits than any code point needs, leading zeros included; longer runs are not decoded.
constexpr size_t kMaxDigits = 16;

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNameCharacter(char c) { return IsAsciiLetter(c) || IsDigit(c); }
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A referenced value that is no character (NUL, a surrogate, past U+10FFFF) as U+FFFD.
void AppendReferencedCharacter(std::string& out, uint32_t cp) {
  if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  AppendUtf8(out, static_cast<char32_t>(cp));
}

// Decodes the reference that starts with the '&' at s[at] into out and gives the position
// after it; a '&' that starts no reference it knows is written as it stands.
size_t AppendReference(std::string_view s, size_t at, std::string& out) {
  size_t i = at + 1;
  if (i < s.size() && s[i] == '#') {
    const bool hex = i + 1 < s.size() && (s[i + 1] == 'x' || s[i + 1] == 'X');
    i += hex ? 2 : 1;
    const size_t digitsStart = i;
    uint32_t value = 0;
    while (i < s.size() && i - digitsStart <= kMaxDigits) {
      int digit = hex ? HexValue(s[i]) : (IsDigit(s[i]) ? s[i] - '0' : -1);
      if (digit < 0) break;
      value = std::min<uint32_t>(value * (hex ? 16 : 10) + static_cast<uint32_t>(digit), 0x110000);
      ++i;
    }
    if (i > digitsStart && i - digitsStart <= kMaxDigits && i < s.size() && s[i] == ';') {
      AppendReferencedCharacter(out, value);
      return i + 1;
    }
  } else {
    while (i < s.size() && i - at - 1 < kLongestReferenceName && IsNameCharacter(s[i])) ++i;
    if (i < s.size() && s[i] == ';') {
      const std::string_view name = s.substr(at + 1, i - at - 1);
      const auto* ref =
          std::lower_bound(std::begin(kNamedReferences), std::end(kNamedReferences), name,
                           [](const NamedReference& r, std::string_view n) { return r.name < n; });
      if (ref != std::end(kNamedReferences) && ref->name == name) {
        out.append(ref->utf8);
        return i + 1;
      }
    }
  }
  out.push_back('&');
  return at + 1;
}

// Finds the first '>' (or "-->") at or after a position that only grows, searching the page
// again only when the last find lies behind: linear over a whole piece, even one full of '<'.
class ForwardFind {
 public:
  explicit ForwardFind(std::string_view needle) : needle_(needle) {}
  size_t From(std::string_view s, size_t from) {
    if (!searched_ || (found_ != kNone && found_ < from)) {
      found_ = s.find(needle_, from);
      searched_ = true;
    }
    return found_;
  }

 private:
  std::string_view needle_;
  size_t found_ = kNone;
  bool searched_ = false;
};

}  // namespace

void CutToLimit(std::string& text, size_t limit) {
  if (text.size() <= limit) return;
  size_t cut = limit;
  // Back to the start of the character the limit falls into (at most three bytes).
  for (int i = 0; i < 3 && cut > 0 && IsContinuation(text[cut]); ++i) --cut;
  text.resize(cut);
}

std::string PlainText(std::string_view piece, bool stripTags, size_t limit) {
  std::string out;
  // A few bytes past the limit, so the cut can tell where the last character starts.
  const size_t reach = limit + 4;
  const char* stops = stripTags ? "&<" : "&";
  ForwardFind tagEnd(">");
  ForwardFind commentEnd("-->");
  size_t i = 0;
  while (i < piece.size() && out.size() < reach) {
    const size_t next = std::min(piece.find_first_of(stops, i), piece.size());
    const size_t take = std::min(next - i, reach - out.size());
    out.append(piece.substr(i, take));
    i += take;
    if (i < next || i == piece.size()) break;
    if (piece[i] == '&') {
      i = AppendReference(piece, i, out);
      continue;
    }
    // A '<' that opens a tag, a comment or a declaration; any other '<' is text.
    const std::string_view rest = piece.substr(i);
    size_t end = kNone;
    if (rest.substr(0, 4) == "<!--") {
      end = commentEnd.From(piece, i + 4);
      if (end != kNone) end += 3;
    } else if (rest.size() > 1 &&
               (IsAsciiLetter(rest[1]) || rest[1] == '/' || rest[1] == '!' || rest[1] == '?')) {
      end = tagEnd.From(piece, i + 1);
      if (end != kNone) end += 1;
    }
    if (end == kNone) {
      out.push_back('<');
      ++i;
    } else {
      i = end;
    }
  }
  CutToLimit(out, limit);
  return out;
}

std::string_view TrimSpace(std::string_view text) {
  return TrimSpaces(text, {" ", "\t", "\r", "\n", "\f", "\xC2\xA0"});
}

namespace {

bool EndsTagName(char c) {
  return c == '>' || c == '/' || c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

// The first "<tag" at or after from that is a whole tag name ("<span>", "<span …"; not "<spanx").
size_t FindOpenTag(std::string_view page, std::string_view open, size_t from) {
  for (size_t at = page.find(open, from); at != kNone; at = page.find(open, at + 1)) {
    const size_t after = at + open.size();
    if (after < page.size() && EndsTagName(page[after])) return at;
  }
  return kNone;
}

// Built by appending: GCC 12 warns falsely (-Wrestrict) on "<" + std::string(…) at -O3.
std::string Join(std::initializer_list<std::string_view> parts) {
  std::string s;
  for (std::string_view part : parts) s += part;
  return s;
}

}  // namespace

std::optional<std::string_view> ElementContent(std::string_view page, std::string_view tag,
                                               std::string_view cls, size_t from) {
  const std::string start = Join({"<", tag, " class=\"", cls, "\""});
  const size_t at = FindOpenTag(page, start, from);
  if (at == kNone) return std::nullopt;
  const size_t startTagEnd = page.find('>', at + start.size());
  if (startTagEnd == kNone) return std::nullopt;
  const size_t contentBegin = startTagEnd + 1;

  const std::string open = Join({"<", tag});
  const std::string close = Join({"</", tag, ">"});
  size_t nextOpen = FindOpenTag(page, open, contentBegin);
  size_t nextClose = page.find(close, contentBegin);
  for (size_t depth = 1;;) {
    if (nextClose == kNone) return std::nullopt;
    if (nextOpen < nextClose) {
      ++depth;
      nextOpen = FindOpenTag(page, open, nextOpen + open.size());
      continue;
    }
    if (--depth == 0) return page.substr(contentBegin, nextClose - contentBegin);
    // nextOpen, beyond this close tag, is still the next one.
    nextClose = page.find(close, nextClose + close.size());
  }
}

bool HasClass(std::string_view page, std::string_view cls) {
  return page.find(Join({"class=\"", cls, "\""})) != kNone;
}

}  // namespace tellavox::html
