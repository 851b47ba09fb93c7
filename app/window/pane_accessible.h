// How a screen reader, a magnifier or a braille display reads a result pane: its text, the
// caret, the selection, and where each character stands on the screen. Scintilla's own
// accessible text puts every character at the text's start, so a magnifier following the
// caret or a screen reader's review lands beside the result; this one asks the pane where
// each character is drawn. Offsets count UTF-16 code units of the whole text, as Qt's do.
#pragma once

#include <QAccessibleWidget>

namespace tellavox {

class ResultPane;

/// Makes every ResultPane answer through PaneAccessible; once per program, idempotent.
void InstallPaneAccessible();

class PaneAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit PaneAccessible(ResultPane* pane);

  void* interface_cast(QAccessible::InterfaceType type) override;
  QString text(QAccessible::Text what) const override;
  QAccessible::State state() const override;
  // The pane's inner viewport is no control of its own.
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }

  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override;
  void addSelection(int startOffset, int endOffset) override;
  void removeSelection(int selectionIndex) override;
  void setSelection(int selectionIndex, int startOffset, int endOffset) override;
  int cursorPosition() const override;
  void setCursorPosition(int position) override;
  QString text(int startOffset, int endOffset) const override;
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int startIndex, int endIndex) override;
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

 private:
  ResultPane* pane() const;
  QString Whole() const;
  long Position(int offset) const;  // the pane's byte position of an offset
  int Offset(long position) const;
};

}  // namespace tellavox
