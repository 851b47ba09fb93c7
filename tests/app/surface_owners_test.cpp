// The owners of the transcription pane's note and of the word label's caption, on the real
// widgets: which layer shows, and when a layer gives way.
#include <QApplication>

#include <gtest/gtest.h>

#include "app/texts.h"
#include "app/window/main_window.h"
#include "app/window/transcription_note.h"
#include "app/window/word_caption.h"
#include "platform/linux/window_frame_for.h"
#include "tests/app/test_web.h"

namespace tellavox {
namespace {

class TranscriptionNoteTest : public ::testing::Test {
 protected:
  static constexpr int kTransientMs = 150;

  QString Shown() { return window.transcriptionPane().Note(); }

  MainWindow window{WindowFrameFor};
  TranscriptionNote note{window.transcriptionPane(), kTransientMs};
};

TEST_F(TranscriptionNoteTest, AProposalStandsOverTheStateAndATransientNoteOverBoth) {
  note.SetState("state");
  EXPECT_EQ(Shown(), "state");
  note.SetProposal("proposal");
  EXPECT_EQ(Shown(), "proposal");
  note.ShowTransient("sound");
  EXPECT_EQ(Shown(), "sound");
  // A second transient note stands its own whole time.
  RunEventsFor(kTransientMs / 2);
  note.ShowTransient("no sound");
  RunEventsFor(kTransientMs * 2 / 3);
  EXPECT_EQ(Shown(), "no sound");
  ASSERT_TRUE(RunEventsUntil([&] { return Shown() == "proposal"; }, 2000));
  note.SetProposal(QString());
  EXPECT_EQ(Shown(), "state") << "an empty proposal lets the state show";
}

TEST_F(TranscriptionNoteTest, ANewerStateEndsATransientNoteAndAResetEndsEverything) {
  note.SetState("looking up");
  note.ShowTransient("sound");
  note.SetState("found nothing");
  EXPECT_EQ(Shown(), "found nothing");
  RunEventsFor(kTransientMs * 2);
  EXPECT_EQ(Shown(), "found nothing") << "the ended note does not come back";
  note.SetOffers({"offer 1", "offer 2"});
  note.SetState("no answer", "Connection refused");
  EXPECT_EQ(window.transcriptionPane().toolTip(), "offer 1\noffer 2\nConnection refused");
  note.ShowTransient("sound");
  note.Reset();
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(window.transcriptionPane().toolTip(), "");
  RunEventsFor(kTransientMs * 2);
  EXPECT_EQ(Shown(), "") << "a reset note stays empty";
}

TEST_F(TranscriptionNoteTest, AReasonShowsBeforeTheProposalAndGoesWithTheCopy) {
  window.show();  // the note's line has its real width
  note.SetState("no answer");
  note.SetProposalReason("no answer");
  EXPECT_EQ(Shown(), "no answer") << "no proposal: the state alone";
  note.SetProposal("proposal");
  EXPECT_EQ(Shown(), QStringLiteral("no answer · proposal"));
  note.ShowTransient("sound");
  EXPECT_EQ(Shown(), "sound");
  note.Reset();
  note.SetProposal("proposal");
  EXPECT_EQ(Shown(), "proposal") << "a newer copy's proposal has no reason of the older's";
}

// Without the spaces and line breaks where the pane broke the note's lines.
QString Flat(QString text) { return text.remove(QLatin1Char(' ')).remove(QLatin1Char('\n')); }

// A proposal too wide for one line takes the lines the pane shows at once, and is cut, with
// "…", only where even those do not hold it; the note a screen reader is given (the pane's
// description, what is said) is whole either way.
TEST_F(TranscriptionNoteTest, AProposalTakesThePanesLinesBeforeItIsCutAndIsGivenWhole) {
  window.show();
  QApplication::processEvents();
  ResultPane& pane = window.transcriptionPane();
  pane.InsertAtCaret("\r\n");
  const long room = pane.SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN);
  ASSERT_GE(room, 2) << "the pane holds two lines at the default font";
  note.SetProposalReason(texts::kNoAnswerNote);
  note.SetProposal(QStringLiteral("合成: [ɡriːn tiː ˈzɔːbjʊˌleɪt]"));
  const QString whole = QStringLiteral("词典未响应 · 合成: [ɡriːn tiː ˈzɔːbjʊˌleɪt]");
  ASSERT_GT(pane.NoteWidth(whole), pane.NoteRoom()) << "wider than one line";
  EXPECT_EQ(Shown(), whole);
  EXPECT_TRUE(pane.accessibleDescription().endsWith(whole))
      << pane.accessibleDescription().toStdString();
  QStringList lines = pane.ShownNote().split(QLatin1Char('\n'));
  EXPECT_GT(lines.size(), 1);
  EXPECT_LE(lines.size(), room);
  EXPECT_EQ(Flat(pane.ShownNote()), Flat(whole)) << "shown whole, not cut";

  // Longer than the pane's lines hold: they are all used, the last ends in "…".
  QString longer = QStringLiteral("逐词: [");
  for (int i = 0; i < 12; ++i) longer += QStringLiteral("ˌɪntəˈnæʃənl ");
  longer += QStringLiteral("ˈend]");
  note.SetProposal(longer);
  EXPECT_EQ(Shown(), texts::kNoAnswerNote + texts::kReasonJoin + longer);
  EXPECT_TRUE(pane.accessibleDescription().endsWith(Shown()));
  const QString shown = pane.ShownNote();
  lines = shown.split(QLatin1Char('\n'));
  EXPECT_EQ(lines.size(), room) << shown.toStdString();
  ASSERT_TRUE(shown.endsWith(QStringLiteral("…"))) << shown.toStdString();
  EXPECT_TRUE(Flat(Shown()).startsWith(Flat(shown.chopped(1)))) << shown.toStdString();
  for (const QString& line : lines) EXPECT_LE(pane.NoteWidth(line), pane.NoteRoom());
  EXPECT_GT(Flat(shown).size(), Flat(longer).size() / 4) << "as much as the lines hold";
  // All its lines in sight at once: the empty first line scrolled out above them.
  QApplication::processEvents();
  EXPECT_EQ(pane.SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE), 1);
}

TEST(WordCaption, NoticesTakeTurnsInTheLabelEachWholeUntilAWordOrCommandTakesIt) {
  constexpr int kTurnMs = 100;
  MainWindow window{WindowFrameFor};
  TextLabel& label = window.wordLabel();
  WordCaption caption(label, kTurnMs);
  const QString focus = "注意：仅当本窗口有焦点时才能获取复制的文字";
  const QString above = "注意：此桌面不能置顶本窗口";
  caption.AddNotice("仅当本窗口有焦点时才能获取复制的文字");
  EXPECT_EQ(label.text(), focus);
  RunEventsFor(kTurnMs * 3 / 2);
  EXPECT_EQ(label.text(), focus) << "a single notice stays";
  // The newest shows at once, then they take turns, each whole, never joined.
  caption.AddNotice("此桌面不能置顶本窗口");
  EXPECT_EQ(label.text(), above);
  EXPECT_EQ(label.toolTip(), focus + "\n" + above);
  QStringList seen;
  RunEventsUntil(
      [&] {
        if (seen.isEmpty() || seen.last() != label.text()) seen << label.text();
        return seen.size() >= 4;
      },
      kTurnMs * 10);
  EXPECT_EQ(seen, QStringList({above, focus, above, focus}));
  EXPECT_EQ(label.accessibleName(), "复制的文字：" + label.text());
  // A notice that comes after a copy leaves the copied word in the label, and the turns end.
  caption.ShowCopy("hello");
  caption.AddNotice("x");
  RunEventsFor(kTurnMs * 3);
  EXPECT_EQ(label.text(), "hello");
  EXPECT_EQ(label.toolTip(), focus + "\n" + above + "\n注意：x");
  EXPECT_EQ(label.accessibleName(), "复制的文字：hello");
  // The word and a command's caption replace each other, the newer showing.
  caption.ShowCommand("checking");
  EXPECT_EQ(label.Caption(), "checking");
  caption.ShowCopy("word");
  EXPECT_EQ(label.Caption(), "word");
  // An empty copy leaves the label free for the next notice, and the turns start again.
  caption.ShowCopy(Text());
  EXPECT_EQ(label.Caption(), "");
  caption.AddNotice("y");
  EXPECT_EQ(label.text(), "注意：y");
  EXPECT_TRUE(RunEventsUntil([&] { return label.text() == focus; }, kTurnMs * 10))
      << "the earlier notices take their turns again";
}

// At the default font each notice fits the label's line whole (joined, two did not).
TEST(WordCaption, EachNoticeFitsTheLabelWhole) {
  MainWindow window{WindowFrameFor};
  TextLabel& label = window.wordLabel();
  WordCaption caption(label);
  for (const QString& notice :
       {texts::kFocusOnlyNotice, texts::kCannotKeepAboveNotice, texts::kLateCopiesNotice}) {
    caption.AddNotice(notice);
    EXPECT_EQ(label.text(), texts::kNoticePrefix + notice);
    EXPECT_LE(label.fontMetrics().horizontalAdvance(label.text()), label.contentsRect().width())
        << label.text().toStdString();
  }
}

}  // namespace
}  // namespace tellavox
