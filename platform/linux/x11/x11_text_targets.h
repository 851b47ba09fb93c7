// The clipboard's text on X11, target by target: which targets are asked for and in what
// order, which answers hold text, and how an answer's bytes become UTF-8 (TEXT and
// COMPOUND_TEXT name their encoding in the answer's type; COMPOUND_TEXT is converted by Xlib).
#pragma once

#include <X11/Xlib.h>
#include <xcb/xproto.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tellavox {

struct X11TextTargets {
  // Interned by the reader at its start, through display (Xlib's conversions look its atoms up
  // in its own cache); XCB_ATOM_STRING is predefined.
  xcb_atom_t utf8String = XCB_NONE;     // UTF8_STRING
  xcb_atom_t textPlainUtf8 = XCB_NONE;  // text/plain;charset=utf-8
  xcb_atom_t text = XCB_NONE;           // TEXT
  xcb_atom_t compoundText = XCB_NONE;   // COMPOUND_TEXT
  xcb_atom_t textPlain = XCB_NONE;      // text/plain
  xcb_atom_t cString = XCB_NONE;        // C_STRING
  Display* display = nullptr;

  /// The targets asked for, best first: Unicode ones, then ISO 8859-1, then those whose
  /// answer says its own encoding (TEXT, COMPOUND_TEXT), then plain text taken as ISO 8859-1.
  std::vector<xcb_atom_t> Asked() const;

  /// Whether an answer holds text: 8-bit data of a text type. INTEGER or ATOM data is not.
  bool IsText(xcb_atom_t type, uint8_t format) const;

  /// The text's bytes as UTF-8, by the target asked for and the type the owner gave them.
  std::string ToUtf8(xcb_atom_t target, xcb_atom_t type, std::string bytes) const;
};

}  // namespace tellavox
