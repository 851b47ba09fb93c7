// What a pane gives a screen reader (its note), and what it shows at large font sizes.
#include "app/window/pane_reading.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>

#include <cstdio>
#include <set>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "app/window/main_window.h"
#include "platform/linux/window_frame_for.h"

namespace tellavox {
namespace {

using Sci = QsciScintillaBase;

// (That the change is announced is seen through AT-SPI, in the end-to-end test: offscreen
// there is no accessibility bridge to announce to.)
TEST(NoteAsDescriptionTest, TheNoteFollowsWhatThePaneHolds) {
  MainWindow window{WindowFrameFor};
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
    // The family a system font setting (qt6ct) gives in the end-to-end tests.
    if (GetParam() > 0) font = QFont(QStringLiteral("WenQuanYi Micro Hei"), GetParam());
    QApplication::setFont(font);
    window_ = std::make_unique<MainWindow>(WindowFrameFor);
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

// How many characters of a pane's result line, and of its note, the user can never see: those
// past the pane's right edge, where nothing scrolls to, and those on lines the wheel never
// brings into the pane. Scintilla's own measures; a note's lines are as the pane draws them.
struct OutOfReach {
  int result = 0, resultTotal = 0, note = 0, noteTotal = 0;
};

// The wheel, a step at a time from the pane's top to as far down as it goes.
template <typename Seen>
void WheelThrough(ResultPane& pane, Seen seen) {
  auto wheel = [&pane](int delta) {
    QWheelEvent event(QPointF(5, 5), pane.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(pane.viewport(), &event);
    QApplication::processEvents();
  };
  for (int i = 0; i < 10; ++i) wheel(120);
  for (int i = 0; i < 10; ++i) {
    seen();
    wheel(-120);
  }
  seen();
}

OutOfReach MeasureReach(ResultPane& pane) {
  OutOfReach out;
  const int right = pane.viewport()->width() -
                    static_cast<int>(pane.SendScintilla(Sci::SCI_GETMARGINRIGHT));
  // A note's line starts where the text does.
  const int noteRight = right - static_cast<int>(pane.SendScintilla(Sci::SCI_GETMARGINLEFT));
  const int lineHeight = static_cast<int>(pane.SendScintilla(Sci::SCI_TEXTHEIGHT, 0ul));
  // The result: every character of document line 1, each seen wholly inside at some turn.
  const long start = pane.SendScintilla(Sci::SCI_POSITIONFROMLINE, 1ul);
  const long end = pane.SendScintilla(Sci::SCI_GETLENGTH);
  std::set<long> seenResult;
  // The note: its lines as drawn, under document line 0, each seen at some turn.
  std::string note(static_cast<size_t>(pane.SendScintilla(Sci::SCI_ANNOTATIONGETTEXT, 0ul,
                                                          static_cast<void*>(nullptr))),
                   '\0');
  pane.SendScintilla(Sci::SCI_ANNOTATIONGETTEXT, 0ul, note.data());
  const QStringList noteLines =
      note.empty() ? QStringList() : QString::fromStdString(note).split('\n');
  std::set<qsizetype> seenNoteLines;
  WheelThrough(pane, [&] {
    for (long pos = start; pos < end; pos = pane.SendScintilla(Sci::SCI_POSITIONAFTER, pos)) {
      const Span one = CharactersAt(pane, pos, pane.SendScintilla(Sci::SCI_POSITIONAFTER, pos));
      if (one.top >= 0 && one.bottom <= pane.viewport()->height() && one.right <= right) {
        seenResult.insert(pos);
      }
    }
    const long first = pane.SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE);
    const long wrapped = std::max(1L, pane.SendScintilla(Sci::SCI_WRAPCOUNT, 0ul));
    for (qsizetype i = 0; i < noteLines.size(); ++i) {
      const long top = (wrapped + i - first) * lineHeight;
      if (top >= 0 && top + lineHeight <= pane.viewport()->height()) seenNoteLines.insert(i);
    }
  });
  for (long pos = start; pos < end; pos = pane.SendScintilla(Sci::SCI_POSITIONAFTER, pos)) {
    ++out.resultTotal;
    if (!seenResult.count(pos)) ++out.result;
  }
  for (qsizetype i = 0; i < noteLines.size(); ++i) {
    // Within a line, the characters past the edge; a line never seen, all of it.
    QString fits;
    for (const QChar c : noteLines[i]) {
      const QByteArray wider = (fits + c).toUtf8();
      if (seenNoteLines.count(i) &&
          pane.SendScintilla(Sci::SCI_TEXTWIDTH, 1ul, wider.constData()) <= noteRight) {
        fits += c;
      } else {
        ++out.note;
      }
    }
  }
  // Spaces where the pane broke the note's lines are not drawn, and not missed.
  out.noteTotal = static_cast<int>(pane.Note().size());
  return out;
}

// At any system font up to 20 pt: every character of a result, and of a proposal in the note,
// is inside the pane or a turn of the wheel away; the pane's bytes and the window stay as
// they were, and the note is given back whole.
TEST_P(ResultInSightTest, NothingIsOutOfReach) {
  const QSize clientSize = window_->centralWidget()->size();
  struct Case {
    bool meaning;
    const char* result;  // UTF-8, behind the line break
    const char* note;
  };
  const Case cases[] = {
      {true, "n. 番茄，西红柿", ""},
      {true, "n. 表示问候，打招呼；喂（用于打电话时）", ""},
      {false, "", "合成: [ˈzɔːbjʊleɪt]"},
      {false, "", "逐词（含合成）: [ˈhæpi ˈzɔːbjʊleɪt ˈwɜːdz]"},
      {false, "[ˌɪntəˈnæʃənl ˌbɪznɪs ˈmɑːʃɪnz]", "逐词: [x]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result + std::string(" / ") + c.note);
    ResultPane& pane = c.meaning ? window_->meaningPane() : window_->transcriptionPane();
    pane.Clear();
    pane.InsertAtCaret(std::string("\r\n") + c.result);
    pane.SetNote(QString::fromUtf8(c.note));
    QApplication::processEvents();
    // Where it wraps, the end of the last thing shown is in sight before any turn.
    const long length = pane.SendScintilla(Sci::SCI_GETLENGTH);
    const long first = pane.SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE);
    if (*c.result != '\0') {
      const Span last = CharactersAt(pane, pane.SendScintilla(Sci::SCI_POSITIONBEFORE, length),
                                     length);
      EXPECT_GE(last.top, 0);
      EXPECT_LE(last.bottom, pane.viewport()->height());
    } else {
      const long noteEnd = std::max(1L, pane.SendScintilla(Sci::SCI_WRAPCOUNT, 0ul)) +
                           pane.SendScintilla(Sci::SCI_ANNOTATIONGETLINES, 0ul);
      const long onScreen = pane.SendScintilla(Sci::SCI_LINESONSCREEN);
      EXPECT_LT(noteEnd - 1, first + std::max(1L, onScreen));
      EXPECT_GE(noteEnd - 1, first);
    }
    const OutOfReach out = MeasureReach(pane);
    std::printf("[ reach    ] %d pt, %s: result %d of %d, note %d of %d out of reach\n",
                QApplication::font().pointSize(), c.meaning ? "meaning" : "transcription",
                out.result, out.resultTotal, out.note, out.noteTotal);
    EXPECT_EQ(out.result, 0);
    EXPECT_EQ(out.note, 0);
    EXPECT_EQ(pane.Bytes(), std::string("\r\n") + c.result);
    EXPECT_EQ(pane.Note(), QString::fromUtf8(c.note));
  }
  EXPECT_EQ(window_->centralWidget()->size(), clientSize);
}

// The wheel moves a pane a line a notch, down to its end and back: every line of a note that
// wraps comes into sight on the way, and turning back brings the pane to where it started,
// its note in sight again. (A page a notch, as Qt's scroll bar turns, skipped lines at the
// default font, and half notches came to nothing.)
TEST_P(ResultInSightTest, TheWheelGoesALineANotchAndBringsTheNoteBack) {
  ResultPane& pane = window_->transcriptionPane();
  pane.InsertAtCaret("\r\n");
  pane.SetNote(QStringLiteral("逐词（含合成）: [ˈhæpi ˈzɔːbjʊleɪt ˈwɜːdz ˈəʊvə ðə ˈmaʊntɪnz]"));
  QApplication::processEvents();
  const long noteLines = pane.SendScintilla(Sci::SCI_ANNOTATIONGETLINES, 0ul);
  ASSERT_GT(noteLines, 1);
  const long start = pane.SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE);
  auto wheel = [&pane](int delta) {
    QWheelEvent event(QPointF(5, 5), pane.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(pane.viewport(), &event);
    QApplication::processEvents();
    return pane.SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE);
  };
  // Up to the top, a line a notch.
  long first = start;
  for (int i = 0; i < 20 && first > 0; ++i) {
    const long next = wheel(120);
    ASSERT_EQ(next, first - 1);
    first = next;
  }
  ASSERT_EQ(first, 0);
  // Down as far as it goes: the note's every line is the top line once.
  std::set<long> tops = {first};
  for (int i = 0; i < 20; ++i) {
    const long next = wheel(-120);
    if (next == first) break;
    ASSERT_EQ(next, first + 1);
    tops.insert(first = next);
  }
  for (long line = 1; line <= noteLines; ++line) {
    if (line > first) {  // the last page is seen whole from its top
      EXPECT_LT(line, first + std::max(1L, pane.SendScintilla(Sci::SCI_LINESONSCREEN)));
    } else {
      EXPECT_TRUE(tops.count(line)) << "note line " << line << " never at the top";
    }
  }
  // Half a notch twice is one line (a fine wheel, a touchpad).
  const long before = first;
  wheel(60);
  EXPECT_EQ(wheel(60), before - 1);
  // Back to the start.
  first = before - 1;
  for (int i = 0; i < 20 && first != start; ++i) first = wheel(first > start ? 120 : -120);
  EXPECT_EQ(first, start);
}

// 0: the default font, at which nothing scrolls.
INSTANTIATE_TEST_SUITE_P(SystemFontSizes, ResultInSightTest, ::testing::Values(0, 14, 16, 20));

TEST(ResultInSightDefaultFontTest, NothingScrollsAtTheDefaultFont) {
  MainWindow window{WindowFrameFor};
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
    MainWindow window{WindowFrameFor};
    ResultPane& pane = window.transcriptionPane();
    const long paper = pane.SendScintilla(Sci::SCI_STYLEGETBACK, Sci::STYLE_DEFAULT);
    EXPECT_EQ(paper, 0x242220);                                        // 0x00BBGGRR
    EXPECT_EQ(pane.SendScintilla(Sci::SCI_STYLEGETBACK, 1ul), paper);  // the note's style
    EXPECT_EQ(pane.SendScintilla(Sci::SCI_GETCARETFORE), 0xD0E0E0);
  }
  QApplication::setPalette(saved);
  MainWindow window{WindowFrameFor};
  EXPECT_EQ(window.transcriptionPane().SendScintilla(Sci::SCI_STYLEGETBACK, 1ul), 0xFFFFFF);
  EXPECT_EQ(window.transcriptionPane().SendScintilla(Sci::SCI_GETCARETFORE), 0x000000);
}

// The note's grey against the pane's paper: at least 4.5:1, yet dimmer than the text, for
// the text and paper colours of common themes. The grey used before (0x808080) reached
// only 3.95:1 on white and less on the dark papers but pure black.
TEST(NoteColourTest, LegibleAndDimmerThanTheText) {
  struct Theme {
    const char* name;
    QColor text, paper;
    bool oldGreyTooFaint;
  } themes[] = {
      {"black on white", Qt::black, Qt::white, true},
      {"light grey paper", QColor(0x31, 0x36, 0x3b), QColor(0xfc, 0xfc, 0xfc), true},
      {"warm light paper", QColor(0x2e, 0x34, 0x36), QColor(0xf6, 0xf5, 0xf4), true},
      {"dark paper", QColor(0xfc, 0xfc, 0xfc), QColor(0x23, 0x26, 0x29), true},
      {"mid-dark paper", QColor(0xee, 0xee, 0xec), QColor(0x40, 0x40, 0x40), true},
      {"white on black", Qt::white, Qt::black, false},
  };
  for (const Theme& t : themes) {
    SCOPED_TRACE(t.name);
    const QColor note = ResultPane::NoteColour(t.text, t.paper);
    const double ratio = ResultPane::ContrastRatio(note, t.paper);
    EXPECT_GE(ratio, 4.5);
    EXPECT_LT(ratio, ResultPane::ContrastRatio(t.text, t.paper) - 1.0);
    EXPECT_EQ(ResultPane::ContrastRatio(QColor(0x80, 0x80, 0x80), t.paper) < 4.5,
              t.oldGreyTooFaint);
  }
  // Known ratios: the formula itself, both ways round.
  EXPECT_NEAR(ResultPane::ContrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
  EXPECT_NEAR(ResultPane::ContrastRatio(Qt::white, QColor(0x76, 0x76, 0x76)), 4.54, 0.01);
  EXPECT_NEAR(ResultPane::ContrastRatio(QColor(0x76, 0x76, 0x76), Qt::white), 4.54, 0.01);
  // Text that itself stands below 4.5:1 is used as it is: nothing dimmer could be legible.
  const QColor faint(0x90, 0x90, 0x90);
  EXPECT_EQ(ResultPane::NoteColour(faint, Qt::white), faint);
}

// The pane draws its text in the palette's colour and its note in a grey from it, under the
// default, a light and a dark palette.
TEST(NoteColourTest, ThePaneDrawsTheNoteLegibly) {
  const QPalette saved = QApplication::palette();
  QPalette light = saved;
  light.setColor(QPalette::Base, QColor(0xfc, 0xfc, 0xfc));
  light.setColor(QPalette::Text, QColor(0x31, 0x36, 0x3b));
  QPalette dark = saved;
  dark.setColor(QPalette::Base, QColor(0x23, 0x26, 0x29));
  dark.setColor(QPalette::Text, QColor(0xfc, 0xfc, 0xfc));
  const std::pair<const char*, QPalette> palettes[] = {
      {"default", saved}, {"light", light}, {"dark", dark}};
  for (const auto& [name, palette] : palettes) {
    SCOPED_TRACE(name);
    QApplication::setPalette(palette);
    MainWindow window{WindowFrameFor};
    ResultPane& pane = window.transcriptionPane();
    auto colour = [&pane](unsigned int message, unsigned long style) {
      const long c = pane.SendScintilla(message, style);
      return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
    };
    const QColor paper = colour(Sci::SCI_STYLEGETBACK, 1ul);
    EXPECT_EQ(paper, palette.color(QPalette::Base));
    EXPECT_EQ(colour(Sci::SCI_STYLEGETFORE, Sci::STYLE_DEFAULT), palette.color(QPalette::Text));
    const double ratio = ResultPane::ContrastRatio(colour(Sci::SCI_STYLEGETFORE, 1ul), paper);
    EXPECT_GE(ratio, 4.5);
    EXPECT_LT(ratio, 9.0);  // still a grey beside the text
    std::printf("note contrast, %s palette: %.2f:1\n", name, ratio);
  }
  QApplication::setPalette(saved);
}

// What a screen reader is told after the program changes the panes: both panes' results and
// the note, in the panes' order; the notice is a notification (what Orca says from any
// window), and the user's own typing is no change of the program's.
TEST(SpokenResultsTest, SaysWhatTheProgramPutIntoThePanes) {
  MainWindow window{WindowFrameFor};
  ResultPane& transcription = window.transcriptionPane();
  ResultPane& meaning = window.meaningPane();
  SpokenResults spoken(*window.centralWidget());
  spoken.Watch(transcription);
  spoken.Watch(meaning);
  struct Step {
    const char* transcription;
    const char* meaning;
    const char* note;
    const char* said;
  } steps[] = {
      {"", "", "", ""},
      {"", "", "查询中…", "查询中…"},
      {"\r\n[həˈləʊ]", "\r\nint. 喂；哈罗", "", "[həˈləʊ]，int. 喂；哈罗"},
      {"\r\n", "\r\n", "合成: [ˈzɔːbjʊˌleɪt]", "合成: [ˈzɔːbjʊˌleɪt]"},
      {"\r\n", "\r\nn. 番茄", "查无结果", "查无结果，n. 番茄"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.said);
    transcription.Clear();
    meaning.Clear();
    transcription.InsertAtCaret(step.transcription);
    meaning.InsertAtCaret(step.meaning);
    transcription.SetNote(QString::fromUtf8(step.note));
    EXPECT_EQ(spoken.Now(), QString::fromUtf8(step.said));
  }
  QAccessibleInterface* notice = QAccessible::queryAccessibleInterface(&spoken.notice());
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->role(), QAccessible::Notification);
  EXPECT_EQ(spoken.notice().focusPolicy(), Qt::NoFocus);

  int changes = 0;
  QObject::connect(&transcription, &ResultPane::shownChanged, [&changes] { ++changes; });
  window.show();
  transcription.setFocus();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
  QApplication::sendEvent(&transcription, &press);
  EXPECT_NE(transcription.Bytes().find('x'), std::string::npos);  // typed
  EXPECT_EQ(changes, 0);
  transcription.SetNote(QString());
  EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace tellavox
