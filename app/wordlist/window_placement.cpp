#include "app/wordlist/window_placement.h"

#include <algorithm>
#include <array>

namespace tellavox {

namespace {

long long Area(const QRect& r) { return r.isEmpty() ? 0 : 1LL * r.width() * r.height(); }

// r moved as little as it takes to lie inside within (which holds r's size).
QRect Inside(QRect r, const QRect& within) {
  r.moveLeft(std::clamp(r.left(), within.left(), within.right() - r.width() + 1));
  r.moveTop(std::clamp(r.top(), within.top(), within.bottom() - r.height() + 1));
  return r;
}

}  // namespace

QRect PlaceUncovered(const QRect& above, const QRect& screen, QSize wanted, QSize least) {
  wanted = wanted.boundedTo(screen.size());
  least = least.boundedTo(wanted);
  const QRect covered = above & screen;
  // Centred where it would be on a screen of its own.
  QRect centred(QPoint(0, 0), wanted);
  centred.moveCenter(screen.center());
  centred = Inside(centred, screen);
  if (covered.isEmpty()) return centred;

  // The free bands beside the covering window: below, to the right, above, to the left; the
  // first of two equally large is taken. In each the window starts beside the covering one,
  // lined up with it, and stays whole inside the band.
  struct Band {
    QRect free;
    QPoint near;  // the top left corner it starts from before being kept inside the band
  };
  const std::array<Band, 4> bands = {{
      {QRect(QPoint(screen.left(), covered.bottom() + 1), screen.bottomRight()),
       QPoint(covered.center().x() - wanted.width() / 2, covered.bottom() + 1)},
      {QRect(QPoint(covered.right() + 1, screen.top()), screen.bottomRight()),
       QPoint(covered.right() + 1, covered.top())},
      {QRect(screen.topLeft(), QPoint(screen.right(), covered.top() - 1)),
       QPoint(covered.center().x() - wanted.width() / 2, covered.top() - wanted.height())},
      {QRect(screen.topLeft(), QPoint(covered.left() - 1, screen.bottom())),
       QPoint(covered.left() - wanted.width(), covered.top())},
  }};
  QRect best;
  for (const Band& band : bands) {
    if (band.free.width() < least.width() || band.free.height() < least.height()) continue;
    const QRect placed = Inside(QRect(band.near, wanted.boundedTo(band.free.size())), band.free);
    if (Area(placed) > Area(best)) best = placed;
  }
  if (!best.isNull()) return best;

  // Nowhere free enough: the whole size, where the covering window hides least of it.
  QRect leastCovered = centred;
  for (const QPoint& corner :
       {screen.topLeft(), screen.topRight(), screen.bottomLeft(), screen.bottomRight()}) {
    QRect r(QPoint(0, 0), wanted);
    r.moveCenter(corner);
    r = Inside(r, screen);
    if (Area(r & covered) < Area(leastCovered & covered)) leastCovered = r;
  }
  return leastCovered;
}

}  // namespace tellavox
