// Where a window opens so that another one kept above all others does not cover it: in the
// largest free part of the screen beside that window, at the size wanted or as much of it as
// the free part holds. All rectangles are outer ones (with the window manager's frame).
#pragma once

#include <QRect>
#include <QSize>

namespace tellavox {

/// The outer rectangle for a window of outer size wanted, at least least, on screen (the
/// screen's available area) beside above. Where no free part holds least, the rectangle of
/// size wanted (at most the screen's) that above covers least.
QRect PlaceUncovered(const QRect& above, const QRect& screen, QSize wanted, QSize least);

}  // namespace tellavox
