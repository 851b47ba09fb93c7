/*
 * Answers screen readers, magnifiers and braille displays for each ResultPane by turning Qt's
 * UTF-16 offsets over the pane's whole text into Scintilla's UTF-8 byte positions and back. A
 * factory, registered once, gives every ResultPane a PaneAccessible. Each text query rebuilds the
 * whole text from the pane's bytes. Position converts an offset before a message goes to
 * Scintilla, and Offset converts a position that comes back. There is at most one selection, with
 * index 0.
 */
#include "app/window/pane_accessible.h"

#include <algorithm>
#include <string>

#include "app/window/result_pane.h"

namespace tellavox {

namespace {

using Sci = QsciScintillaBase;

// The class name must match exactly; any other object gets nullptr, so another factory can answer
// for it.
QAccessibleInterface* PaneFactory(const QString& className, QObject* object) {
  if (className != QLatin1String("tellavox::ResultPane")) return nullptr;
  auto* pane = qobject_cast<ResultPane*>(object);
  return pane != nullptr ? new PaneAccessible(pane) : nullptr;
}

}  // namespace

void InstallPaneAccessible() {
  // A function-local static is initialised only once, so repeated calls register the factory a
  // single time.
  static const bool installed = [] {
    // Asked before Scintilla's own, which answers for the base class only.
    QAccessible::installFactory(PaneFactory);
    return true;
  }();
  (void)installed;
}

PaneAccessible::PaneAccessible(ResultPane* pane)
    : QAccessibleWidget(pane, QAccessible::EditableText) {}

ResultPane* PaneAccessible::pane() const { return static_cast<ResultPane*>(widget()); }

void* PaneAccessible::interface_cast(QAccessible::InterfaceType type) {
  if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

QString PaneAccessible::text(QAccessible::Text what) const {
  if (what == QAccessible::Value) return Whole();
  return QAccessibleWidget::text(what);
}

QAccessible::State PaneAccessible::state() const {
  QAccessible::State s = QAccessibleWidget::state();
  s.editable = true;
  s.multiLine = true;
  s.selectableText = true;
  return s;
}

QString PaneAccessible::Whole() const { return QString::fromStdString(pane()->Bytes()); }

// Encodes the text before the offset and counts its bytes: in "aé", offset 2 covers "aé", which is
// 3 bytes, so the result is 3. Offsets outside the text are clamped to 0 or to its length first.
long PaneAccessible::Position(int offset) const {
  const QString whole = Whole();
  return static_cast<long>(whole.left(std::clamp(offset, 0, int(whole.size()))).toUtf8().size());
}

// Decodes the bytes before the position and counts UTF-16 units: position 3 in "aé" gives 2. A
// negative position counts as 0, and one past the end counts as the text's length.
int PaneAccessible::Offset(long position) const {
  const std::string bytes = pane()->Bytes();
  const size_t end = std::min(bytes.size(), static_cast<size_t>(std::max(0L, position)));
  return static_cast<int>(QString::fromUtf8(bytes.data(), static_cast<qsizetype>(end)).size());
}

void PaneAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = 0;
  // When there is no selection, or the index is not 0, both offsets are left at 0.
  if (selectionIndex != 0 || selectionCount() == 0) return;
  *startOffset = Offset(pane()->SendScintilla(Sci::SCI_GETSELECTIONSTART));
  *endOffset = Offset(pane()->SendScintilla(Sci::SCI_GETSELECTIONEND));
}

// A caret with nothing selected has equal start and end, so it counts as no selection.
int PaneAccessible::selectionCount() const {
  return pane()->SendScintilla(Sci::SCI_GETSELECTIONSTART) !=
                 pane()->SendScintilla(Sci::SCI_GETSELECTIONEND)
             ? 1
             : 0;
}

void PaneAccessible::addSelection(int startOffset, int endOffset) {
  setSelection(0, startOffset, endOffset);
}

// Collapses the selection onto the caret, so the caret does not move.
void PaneAccessible::removeSelection(int) {
  pane()->SendScintilla(Sci::SCI_SETEMPTYSELECTION,
                        static_cast<unsigned long>(pane()->SendScintilla(Sci::SCI_GETCURRENTPOS)));
}

void PaneAccessible::setSelection(int, int startOffset, int endOffset) {
  pane()->SendScintilla(Sci::SCI_SETSEL, static_cast<unsigned long>(Position(startOffset)),
                        Position(endOffset));
}

int PaneAccessible::cursorPosition() const {
  return Offset(pane()->SendScintilla(Sci::SCI_GETCURRENTPOS));
}

void PaneAccessible::setCursorPosition(int position) {
  pane()->SendScintilla(Sci::SCI_GOTOPOS, static_cast<unsigned long>(Position(position)));
}

// A negative end means the text's end, and an end before the start becomes the start, giving an
// empty string. With 5 units, (2, -1) returns the last 3.
QString PaneAccessible::text(int startOffset, int endOffset) const {
  const QString whole = Whole();
  const int start = std::clamp(startOffset, 0, int(whole.size()));
  const int end =
      endOffset < 0 ? int(whole.size()) : std::clamp(endOffset, start, int(whole.size()));
  return whole.mid(start, end - start);
}

int PaneAccessible::characterCount() const { return int(Whole().size()); }

QRect PaneAccessible::characterRect(int offset) const {
  ResultPane* p = pane();
  const long pos = Position(offset);
  const long next = p->SendScintilla(Sci::SCI_POSITIONAFTER, static_cast<unsigned long>(pos));
  const long line = p->SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos));
  // Scintilla gives viewport coordinates, which are mapped to the screen below.
  const int x = int(p->SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0ul, pos));
  const int y = int(p->SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0ul, pos));
  // A line end has no width; a character's runs to where the next one starts.
  const bool sameLine = next > pos && p->SendScintilla(Sci::SCI_LINEFROMPOSITION,
                                                       static_cast<unsigned long>(next)) == line;
  const int width =
      sameLine ? int(p->SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0ul, next)) - x : 0;
  // The rectangle is as tall as the character's line.
  const int height = int(p->SendScintilla(Sci::SCI_TEXTHEIGHT, static_cast<unsigned long>(line)));
  return QRect(p->viewport()->mapToGlobal(QPoint(x, y)), QSize(std::max(0, width), height));
}

int PaneAccessible::offsetAtPoint(const QPoint& point) const {
  const QPoint local = pane()->viewport()->mapFromGlobal(point);
  const long pos = pane()->SendScintilla(Sci::SCI_POSITIONFROMPOINTCLOSE,
                                         static_cast<unsigned long>(local.x()), long(local.y()));
  // When no character is near the point, Scintilla returns a negative position; -1 tells Qt there
  // is none.
  return pos < 0 ? -1 : Offset(pos);
}

void PaneAccessible::scrollToSubstring(int startIndex, int endIndex) {
  // Scintilla favours its second argument, so the start stays in sight when the whole range cannot
  // fit.
  pane()->SendScintilla(Sci::SCI_SCROLLRANGE, static_cast<unsigned long>(Position(endIndex)),
                        Position(startIndex));
}

// Every offset, even one past the text, gets the same run, from 0 to characterCount.
QString PaneAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
  // One run of plain text.
  (void)offset;
  *startOffset = 0;
  *endOffset = characterCount();
  return QString();
}

}  // namespace tellavox
