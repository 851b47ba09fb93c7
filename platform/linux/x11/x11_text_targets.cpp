#include "platform/linux/x11/x11_text_targets.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <iterator>

#include "text/utf8.h"

namespace tellavox {

namespace {

std::string CompoundTextToUtf8(Display* display, xcb_atom_t compoundText,
                               const std::string& bytes) {
  XTextProperty property{reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data())),
                         compoundText, 8, static_cast<unsigned long>(bytes.size())};
  char** list = nullptr;
  int count = 0;
  // The atoms it compares with were interned through display, so this makes no round trip.
  int rc = Xutf8TextPropertyToTextList(display, &property, &list, &count);
  std::string utf8;
  if (rc >= 0 && count > 0 && list != nullptr) utf8 = list[0];  // a NUL ends the text
  if (list != nullptr) XFreeStringList(list);
  return utf8;
}

}  // namespace

std::vector<xcb_atom_t> X11TextTargets::Asked() const {
  return {utf8String, textPlainUtf8, XCB_ATOM_STRING, text, compoundText, textPlain};
}

bool X11TextTargets::IsText(xcb_atom_t type, uint8_t format) const {
  const xcb_atom_t types[] = {utf8String,   textPlainUtf8, XCB_ATOM_STRING, text,
                              compoundText, textPlain,     cString};
  return format == 8 && std::find(std::begin(types), std::end(types), type) != std::end(types);
}

std::string X11TextTargets::ToUtf8(xcb_atom_t target, xcb_atom_t type, std::string bytes) const {
  if (target == utf8String || target == textPlainUtf8) return bytes;
  if (target == XCB_ATOM_STRING || target == textPlain) return Latin1ToUtf8(bytes);
  // TEXT and COMPOUND_TEXT: the answer's type names the encoding.
  if (type == utf8String || type == textPlainUtf8) return bytes;
  if (type == compoundText) return CompoundTextToUtf8(display, compoundText, bytes);
  return Latin1ToUtf8(bytes);  // STRING, C_STRING
}

}  // namespace tellavox
