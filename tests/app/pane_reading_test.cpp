// What a pane gives a screen reader (its note), and what it shows at large font sizes.
#include "app/window/pane_reading.h"

#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include "app/window/main_window.h"

namespace tellavox {
namespace {

using Sci = QsciScintillaBase;

// (That the change is announced is seen through AT-SPI, in the end-to-end test: offscreen
// there is no accessibility bridge to announce to.)
TEST(NoteAsDescriptionTest, TheNoteFollowsWhatThePaneHolds) {
  MainWindow window;
  ResultPane& pane = window.transcriptionPane();
  const QString base = pane.accessibleDescription();
  EXPECT_FALSE(base.isEmpty());
  // A lookup's course: looking up, the result inserted, then its outcome.
  pane.SetNote(QStringLiteral("查询中…"));
  EXPECT_EQ(pane.accessibleDescription(), base + "：查询中…");
  pane.InsertAtCaret("\r\n");
  pane.SetNote(QStringLiteral("查无结果"));
  EXPECT_EQ(pane.accessibleDescription(), base + "：查无结果");
  pane.Clear();
  EXPECT_EQ(pane.accessibleDescription(), base);
  pane.InsertAtCaret("\r\n[x]");  // new text without a note leaves the accessible description
  EXPECT_EQ(pane.accessibleDescription(), base);
  // The meaning pane carries its own accessible description, apart from the transcription's.
  EXPECT_NE(window.meaningPane().accessibleDescription(), base);
}

// Where a piece of a pane lies, in the pane's pixels.
struct Span {
  int top, bottom, left, right;
};

Span CharactersAt(ResultPane& pane, long from, long to) {
  Span span{1 << 20, -1, 1 << 20, -1};
  const int height = static_cast<int>(pane.SendScintilla(Sci::SCI_TEXTHEIGHT, 0ul));
  for (long pos = from; pos < to; pos = pane.SendScintilla(Sci::SCI_POSITIONAFTER, pos)) {
    const int x = static_cast<int>(pane.SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0ul, pos));
    const int y = static_cast<int>(pane.SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0ul, pos));
    const long next = pane.SendScintilla(Sci::SCI_POSITIONAFTER, pos);
    const int x2 = static_cast<int>(pane.SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0ul, next));
    span = {std::min(span.top, y), std::max(span.bottom, y + height), std::min(span.left, x),
            std::max(span.right, std::max(x2, x + 1))};
  }
  return span;
}

class ResultInSightTest : public ::testing::TestWithParam<int> {
 protected:
  ResultInSightTest() : saved_(QApplication::font()) {
    QFont font = saved_;
    if (GetParam() > 0) font.setPointSize(GetParam());
    QApplication::setFont(font);
    window_ = std::make_unique<MainWindow>();
    window_->show();
    QApplication::processEvents();
  }
  ~ResultInSightTest() override {
    window_.reset();
    QApplication::setFont(saved_);
  }
  QFont saved_;
  std::unique_ptr<MainWindow> window_;
};

// The result, behind its line break, lies wholly inside each pane; text, caret and the
// window stay as they were.
TEST_P(ResultInSightTest, TheResultLineShowsWhole) {
  const QSize clientSize = window_->centralWidget()->size();
  const char result[] = "[h\xC9\x99\xCB\x88l\xC9\x99\xCA\x8A]";  // [həˈləʊ] in UTF-8
  for (ResultPane* pane : {&window_->transcriptionPane(), &window_->meaningPane()}) {
    SCOPED_TRACE(pane->objectName().toStdString());
    pane->Clear();
    pane->InsertAtCaret(std::string("\r\n") + result);
    QApplication::processEvents();
    EXPECT_EQ(pane->Bytes(), std::string("\r\n") + result);
    EXPECT_EQ(pane->SendScintilla(Sci::SCI_GETCURRENTPOS), 0);
    const long start = pane->SendScintilla(Sci::SCI_POSITIONFROMLINE, 1ul);
    const Span span = CharactersAt(*pane, start, pane->SendScintilla(Sci::SCI_GETLENGTH));
    EXPECT_GE(span.top, 0);
    EXPECT_LE(span.bottom, pane->height());
    EXPECT_GE(span.left, 0);
    EXPECT_LE(span.right, pane->width());
  }
  EXPECT_EQ(window_->centralWidget()->size(), clientSize);
}

// With no result, the note under the first line shows instead.
TEST_P(ResultInSightTest, TheNoteShowsWhenThereIsNoResult) {
  ResultPane& pane = window_->transcriptionPane();
  pane.InsertAtCaret("\r\n");
  pane.SetNote(QStringLiteral("查无结果"));
  QApplication::processEvents();
  const long lineHeight = pane.SendScintilla(Sci::SCI_TEXTHEIGHT, 0ul);
  // The note is display line 1 (under document line 0).
  const long noteTop = (1 - pane.SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE)) * lineHeight;
  EXPECT_GE(noteTop, 0);
  EXPECT_LE(noteTop + lineHeight, pane.height());
}

// Typing in the pane is not scrolled away from.
TEST_P(ResultInSightTest, TypingKeepsItsLineInSight) {
  ResultPane& pane = window_->transcriptionPane();
  pane.InsertAtCaret("\r\n[x]");
  QApplication::processEvents();
  window_->activateWindow();
  pane.setFocus();
  QApplication::processEvents();
  QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  QApplication::sendEvent(&pane, &key);
  QApplication::processEvents();
  EXPECT_EQ(pane.Bytes(), "a\r\n[x]");
  EXPECT_EQ(pane.SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE), 0);
}

// 0: the default font, at which nothing scrolls.
INSTANTIATE_TEST_SUITE_P(SystemFontSizes, ResultInSightTest, ::testing::Values(0, 14, 16, 20));

TEST(ResultInSightDefaultFontTest, NothingScrollsAtTheDefaultFont) {
  MainWindow window;
  window.show();
  ResultPane& pane = window.transcriptionPane();
  pane.InsertAtCaret("\r\n[x]");
  QApplication::processEvents();
  EXPECT_EQ(pane.SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE), 0);
}

TEST(PanePaletteTest, CaretAndNoteFollowADarkPalette) {
  const QPalette saved = QApplication::palette();
  QPalette dark = saved;
  dark.setColor(QPalette::Base, QColor(0x20, 0x22, 0x24));
  dark.setColor(QPalette::Text, QColor(0xE0, 0xE0, 0xD0));
  QApplication::setPalette(dark);
  {
    MainWindow window;
    ResultPane& pane = window.transcriptionPane();
    const long paper = pane.SendScintilla(Sci::SCI_STYLEGETBACK, Sci::STYLE_DEFAULT);
    EXPECT_EQ(paper, 0x242220);                                        // 0x00BBGGRR
    EXPECT_EQ(pane.SendScintilla(Sci::SCI_STYLEGETBACK, 1ul), paper);  // the note's style
    EXPECT_EQ(pane.SendScintilla(Sci::SCI_GETCARETFORE), 0xD0E0E0);
  }
  QApplication::setPalette(saved);
  MainWindow window;
  EXPECT_EQ(window.transcriptionPane().SendScintilla(Sci::SCI_STYLEGETBACK, 1ul), 0xFFFFFF);
  EXPECT_EQ(window.transcriptionPane().SendScintilla(Sci::SCI_GETCARETFORE), 0x000000);
}

}  // namespace
}  // namespace tellavox
