// A result pane read through its accessible interface, as a screen reader or a magnifier
// reads it: the text in UTF-16 offsets, the selection, and each character's screen place.
#include "app/window/pane_accessible.h"

#include <QAccessible>
#include <QApplication>

#include <gtest/gtest.h>

#include "app/window/main_window.h"
#include "platform/linux/window_frame_for.h"

namespace tellavox {
namespace {

using Sci = QsciScintillaBase;

TEST(PaneAccessibleTest, ReadsTheTextItsSelectionAndWhereEachCharacterIs) {
  MainWindow window{WindowFrameFor};
  window.show();
  ResultPane& pane = window.transcriptionPane();
  pane.InsertAtCaret("\r\n[h\xC9\x99\xCB\x88l\xC9\x99\xCA\x8A]");  // [həˈləʊ]
  QApplication::processEvents();
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&pane);
  ASSERT_NE(a, nullptr);
  QAccessibleTextInterface* text = a->textInterface();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(a->role(), QAccessible::EditableText);
  EXPECT_EQ(a->text(QAccessible::Name), "音标");
  EXPECT_EQ(a->childCount(), 0) << "the inner viewport is no control";
  EXPECT_EQ(text->characterCount(), 10);
  EXPECT_EQ(text->text(2, 10), "[həˈləʊ]");
  EXPECT_EQ(text->cursorPosition(), 0);

  // Side by side on the pane's second line, inside the pane, each found again at its middle.
  const QRect paneOnScreen(pane.mapToGlobal(QPoint(0, 0)), pane.size());
  QRect before = text->characterRect(2);
  for (int i = 2; i < 10; ++i) {
    SCOPED_TRACE(i);
    const QRect r = text->characterRect(i);
    EXPECT_GT(r.width(), 0);
    EXPECT_TRUE(paneOnScreen.contains(r)) << r.x() << "," << r.y();
    if (i > 2) {
      EXPECT_EQ(r.left(), before.right() + 1);
      EXPECT_EQ(r.top(), before.top());
    }
    EXPECT_EQ(text->offsetAtPoint(r.center()), i);
    before = r;
  }
  EXPECT_LT(text->characterRect(0).top(), text->characterRect(2).top()) << "the line above";

  // Offsets count characters; the pane counts bytes (ə is two).
  text->setSelection(0, 3, 5);
  EXPECT_EQ(text->selectionCount(), 1);
  int start = -1, end = -1;
  text->selection(0, &start, &end);
  EXPECT_EQ(std::make_pair(start, end), std::make_pair(3, 5));
  EXPECT_EQ(pane.SendScintilla(Sci::SCI_GETSELECTIONSTART), 3);
  EXPECT_EQ(pane.SendScintilla(Sci::SCI_GETSELECTIONEND), 6);
  text->removeSelection(0);
  EXPECT_EQ(text->selectionCount(), 0);
  text->setCursorPosition(9);
  EXPECT_EQ(pane.SendScintilla(Sci::SCI_GETCURRENTPOS), 13);  // 2 + 1 + 1 + 2 + 2 + 1 + 2 + 2
  EXPECT_EQ(text->cursorPosition(), 9);
}

}  // namespace
}  // namespace tellavox
