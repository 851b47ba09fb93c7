// The owners of the transcription pane's note and of the word label's caption, on the real
// widgets: which layer shows, and when a layer gives way.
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
