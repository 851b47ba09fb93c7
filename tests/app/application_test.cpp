// The program as its composition root wires it: the start, the watcher feeding the lookup,
// the menu items, and the ends.
#include "app/application.h"

#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QToolTip>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/codepage.h"
#include "tests/app/test_platform.h"
#include "tests/app/test_web.h"
#include "update/update.h"

namespace tellavox {
namespace {

class ApplicationTest : public ::testing::Test, protected TestPlatform {
 protected:
  ApplicationTest() {
    web.Word("go", DictionaryPage("[g\xC9\x99\xCA\x8A]", "v. \xE5\x8E\xBB"));
    web.Page("/", "<html>home</html>");
  }
  ~ApplicationTest() override { web.ReleaseAll(); }

  /// Triggers the menu item with this text, as a user choosing it would.
  void ChooseMenuItem(const QString& item) {
    for (QAction* menu : app.window().menuBar()->actions()) {
      for (QAction* action : menu->menu()->actions()) {
        if (action->text().remove(QLatin1Char('&')) == item) {  // its access key unseen
          action->trigger();
          return;
        }
      }
    }
    ADD_FAILURE() << "no menu item " << item.toStdString();
  }

  /// Starts the program and waits for the connection check to pass.
  bool StartOnline() {
    app.Start();
    return RunEventsUntil([&] { return clipboard.IsWatched(); });
  }

  std::string Panes() {
    return app.window().transcriptionPane().Bytes() + "|" + app.window().meaningPane().Bytes();
  }

  /// Short waits, which the tests wait out: the pause after a copy, the voice wait, a
  /// sound's note, the update step.
  static constexpr int kPauseMs = 100;
  static constexpr Durations kShort{kPauseMs, 300, 300, 5};

  Application app{platform(), web.addresses, noEntries,
                  QStringLiteral("/nonexistent/tellavox_webview"), kShort};
};

TEST_F(ApplicationTest, OfflineTheIntroductionShowsOverTheWindowAndTheProgramEndsWithZero) {
  Addresses offline = web.addresses;
  offline.connectivityTest =
      Text(std::string_view("http://127.0.0.1:" + std::to_string(testing::ClosedPort()) + "/"));
  Application unconnected(platform(), offline, noEntries,
                          QStringLiteral("/nonexistent/tellavox_webview"), kShort);
  bool visibleWhileShown = false;
  dialogs.whileOpen = [&] { visibleWhileShown = unconnected.window().isVisible(); };
  unconnected.Start();
  ASSERT_TRUE(RunEventsUntil([&] { return !unconnected.Checking(); }));
  EXPECT_TRUE(visibleWhileShown);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].title, "introduction");
  EXPECT_EQ(process.exits, std::vector<int>{0});
  EXPECT_EQ(clipboard.watches, 0) << "never watches the clipboard";
}

TEST_F(ApplicationTest, TheWindowWorksWhileTheCheckIsOutAndClosingThenEndsTheProcess) {
  web.Hold("/");
  app.Start();
  ASSERT_TRUE(RunEventsUntil([&] { return web.Asked("/"); }));
  EXPECT_TRUE(app.window().isVisible());
  QElapsedTimer clock;
  clock.start();
  RunEventsFor(300);
  EXPECT_LT(clock.elapsed(), 1000) << "the GUI thread waited on the check";
  EXPECT_TRUE(app.Checking());
  clipboard.Copy("go");
  EXPECT_EQ(app.window().wordLabel().Caption(), "") << "copies are heard only after the check";
  app.window().close();
  app.Finish();
  EXPECT_EQ(process.exits, std::vector<int>{0}) << "the check still out: the process ends";
  web.Release("/");
  RunEventsFor(300);
  EXPECT_EQ(clipboard.watches, 0);
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(ApplicationTest, OnlineACopyIsShownAtOnceAndLookedUpAfterThePause) {
  ASSERT_TRUE(StartOnline());
  EXPECT_TRUE(app.window().isVisible());
  EXPECT_TRUE(web.Asked("/")) << "the connectivity check";
  EXPECT_TRUE(process.exits.empty());
  clipboard.Copy("go");
  EXPECT_EQ(app.window().wordLabel().Caption(), "go");
  EXPECT_EQ(Panes(), "|");
  EXPECT_TRUE(web.AskedWords().empty());
  ASSERT_TRUE(RunEventsUntil([&] { return Panes() != "|"; }));
  EXPECT_EQ(Panes(), "\r\n[g\xC9\x99\xCA\x8A]|\r\nv. \xE5\x8E\xBB");
  EXPECT_EQ(web.AskedWords(), std::vector<std::string>{"go"});
}

// A password manager clears the clipboard when its timer runs out or it quits: the result
// the user was about to paste stays, and the note says for a while why nothing new came.
TEST_F(ApplicationTest, AnEmptiedClipboardLooksNothingUpAndKeepsTheResult) {
  ASSERT_TRUE(StartOnline());
  clipboard.Copy("go");
  ASSERT_TRUE(RunEventsUntil([&] { return Panes() != "|"; }));
  const std::string panes = Panes();
  ResultPane& transcription = app.window().transcriptionPane();
  const QString tooltip = transcription.toolTip();
  for (bool noText : {true, false}) {
    SCOPED_TRACE(noText);
    noText ? clipboard.CopyNoText() : clipboard.Copy("");
    EXPECT_EQ(transcription.Note(), QStringLiteral("剪贴板中没有文字"));
    RunEventsFor(2 * kPauseMs);
    EXPECT_EQ(web.AskedWords(), std::vector<std::string>{"go"});
    EXPECT_EQ(Panes(), panes);
    EXPECT_EQ(app.window().wordLabel().Caption(), "go");
    EXPECT_EQ(transcription.toolTip(), tooltip) << "the menu offers what it did";
    ASSERT_TRUE(RunEventsUntil([&] { return transcription.Note().isEmpty(); }))
        << "the note of the result comes back";
  }

  // Cleared during a copy's pause, the clipboard leaves that copy to be looked up.
  clipboard.Copy("unknown");
  clipboard.CopyNoText();
  ASSERT_TRUE(RunEventsUntil([&] { return web.AskedWords().size() == 2; }));
  EXPECT_EQ(web.AskedWords().back(), "unknown");
  ASSERT_TRUE(RunEventsUntil([&] { return Panes() != "|"; }));
  EXPECT_EQ(app.window().wordLabel().Caption(), "unknown");
  EXPECT_NE(transcription.Note(), QStringLiteral("剪贴板中没有文字"));
  EXPECT_NE(transcription.Note(), QStringLiteral("查询中…"));
}

// A clipboard manager that copies each selection (Ctrl+A in a pane) or takes over what is
// on the clipboard hands the window's own text back: the whole of a pane or the label's
// word, spaces and line breaks around it aside, is not looked up; a part of it is, as is the
// word copied again after the dictionary did not answer it.
TEST_F(ApplicationTest, TheWindowsOwnTextHandedBackIsNotLookedUp) {
  web.Word("ice cream", DictionaryPage("[a\xC9\xAA s]", "n. \xE5\x86\xB0 \xE6\xB7\x87"));
  ASSERT_TRUE(StartOnline());
  clipboard.Copy("ice cream");
  ASSERT_TRUE(RunEventsUntil([&] { return Panes() != "|"; }));
  const std::string panes = Panes();
  ResultPane& transcription = app.window().transcriptionPane();
  struct Case {
    Text copied;
    bool lookedUp;
  };
  const Case cases[] = {
      {Utf8ToCp936(transcription.Bytes()), false},               // "\r\n[aɪ s]", lossy
      {Utf8ToCp936("[a\xC9\xAA s]"), false},                     // its text alone
      {Utf8ToCp936("  n. \xE5\x86\xB0 \xE6\xB7\x87\n"), false},  // the meaning, spaces around
      {"ice cream", false},                                      // the label's word
      {"\tice cream\r\n", false},
      {"ice", true},                        // part of the word
      {Utf8ToCp936("\xE5\x86\xB0"), true},  // part of the meaning
  };
  size_t asked = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(Cp936ToUtf8(c.copied));
    clipboard.Copy(c.copied);
    RunEventsFor(2 * kPauseMs);
    if (c.lookedUp) {
      ++asked;
      ASSERT_TRUE(RunEventsUntil([&] { return Panes() != "|"; }));
      // Back to the first result for the next case.
      clipboard.Copy("ice cream");
      ++asked;
      ASSERT_TRUE(RunEventsUntil([&] { return web.AskedWords().size() == asked; }));
      ASSERT_TRUE(RunEventsUntil([&] { return Panes() == panes; }));
      continue;
    }
    EXPECT_EQ(web.AskedWords().size(), asked);
    EXPECT_EQ(Panes(), panes);
    EXPECT_EQ(app.window().wordLabel().Caption(), "ice cream");
  }

  // No answer: the word copied again is asked again.
  web.Word("ice cream", "<html>busy, try later</html>");
  clipboard.Copy("lost");  // no page: no answer either
  ASSERT_TRUE(RunEventsUntil([&] { return transcription.Note() == QStringLiteral("词典未响应"); }));
  const size_t before = web.AskedWords().size();
  clipboard.Copy("lost");
  ASSERT_TRUE(RunEventsUntil([&] { return web.AskedWords().size() == before + 1; }));
}

// A pane the dictionary left without a result holds its line break alone: selected whole
// (Ctrl+A with a manager that copies selections, or Ctrl+A and Ctrl+C), it comes back as a
// blank copy, which is the window's own text too. Its word stays, and so does the proposal in
// the note; the blank is never asked of the dictionary.
TEST_F(ApplicationTest, APaneHoldingOnlyItsLineBreakHandedBackIsNotLookedUp) {
  phonemiser.Answer("zorbulate", Accent::kBritish, "ˈzɔːbjʊleɪt");
  ASSERT_TRUE(StartOnline());
  ResultPane& transcription = app.window().transcriptionPane();
  struct Case {
    const char* name;
    std::string page;
  };
  // Not answered first: copied again after no answer, the word is asked again.
  const Case cases[] = {
      {"no answer", "<html>busy, try later</html>"},
      {"a meaning without a transcription",
       "<div class=\"trans-container\"><ul><li>n. x</li></ul></div>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    web.Word("zorbulate", c.page);
    const size_t asked = web.AskedWords().size();
    clipboard.Copy("zorbulate");
    ASSERT_TRUE(RunEventsUntil(
        [&] { return transcription.Note().contains(QStringLiteral("[ˈzɔːbjʊleɪt]")); }));
    EXPECT_EQ(web.AskedWords().size(), asked + 1);
    ASSERT_EQ(transcription.Bytes(), "\r\n");
    const std::string panes = Panes();
    const QString note = transcription.Note();
    for (const char* blank : {"\r\n", "\n", " \r\n"}) {
      SCOPED_TRACE(::testing::PrintToString(blank));
      clipboard.Copy(blank);
      RunEventsFor(3 * kPauseMs);
      EXPECT_EQ(web.AskedWords().size(), asked + 1) << "asked for " << web.AskedWords().back();
      EXPECT_EQ(app.window().wordLabel().Caption(), "zorbulate");
      EXPECT_EQ(Panes(), panes);
      EXPECT_EQ(transcription.Note(), note);
    }
  }
}

// A huge copy shows as its beginning and an ellipsis on the label's line, and neither the
// label nor the copy keeps a superseded huge text's buffer.
TEST_F(ApplicationTest, AHugeCopyShowsItsBeginningAndGoesWhenSuperseded) {
  ASSERT_TRUE(StartOnline());
  std::string huge(4 * 1024 * 1024, 'w');
  huge.replace(0, 4, "\xC4\xE3\xBA\xC3");  // 你好
  clipboard.Copy(Text(std::string_view(huge)));
  TextLabel& label = app.window().wordLabel();
  const QString shown = label.text();
  EXPECT_TRUE(shown.startsWith(QStringLiteral("你好www"))) << shown.toStdString();
  EXPECT_TRUE(shown.endsWith(QStringLiteral("…"))) << shown.toStdString();
  EXPECT_LE(label.fontMetrics().horizontalAdvance(shown), label.contentsRect().width());
  EXPECT_EQ(Cp936ToUtf8(label.Caption()), shown.toStdString()) << "the label keeps what it shows";
  ASSERT_TRUE(RunEventsUntil([&] { return Panes() != "|"; })) << "looked up after its pause";

  // A short copy's text exactly; a copy of 1 KB still shows whole.
  clipboard.Copy("go");
  EXPECT_EQ(label.Caption(), "go");
  EXPECT_LT(label.Caption().Bytes().capacity(), 1024u);
  const std::string kilobyte(1024, 'k');
  clipboard.Copy(Text(std::string_view(kilobyte)));
  EXPECT_EQ(label.Caption(), Text(std::string_view(kilobyte)));
}

TEST_F(ApplicationTest, EachCopyTakesTheKeysToTheTranscriptionPane) {
  ASSERT_TRUE(StartOnline());
  app.window().activateWindow();
  app.window().meaningPane().setFocus();
  ASSERT_TRUE(RunEventsUntil([&] { return app.window().meaningPane().hasFocus(); }));
  clipboard.Copy("go");
  ASSERT_TRUE(RunEventsUntil([&] { return Panes() != "|"; }));
  EXPECT_TRUE(app.window().transcriptionPane().hasFocus());
}

TEST_F(ApplicationTest, ABurstIsLookedUpOnceByItsNewestText) {
  ASSERT_TRUE(StartOnline());
  for (int i = 0; i < 50; ++i) clipboard.Copy(Text(std::to_string(i)));
  clipboard.Copy("go");
  ASSERT_TRUE(RunEventsUntil([&] { return Panes() != "|"; }));
  RunEventsFor(3 * kPauseMs);
  EXPECT_EQ(web.AskedWords(), std::vector<std::string>{"go"});
  EXPECT_EQ(Panes(), "\r\n[g\xC9\x99\xCA\x8A]|\r\nv. \xE5\x8E\xBB") << "once, not twice";
}

TEST_F(ApplicationTest, CopiesAreLookedUpBehindAnOpenIntroduction) {
  ASSERT_TRUE(StartOnline());
  dialogs.whileOpen = [&] {
    clipboard.Copy("go");
    RunEventsUntil([&] { return Panes() != "|"; });
  };
  ChooseMenuItem("introduction");
  EXPECT_EQ(app.window().wordLabel().Caption(), "go");
  EXPECT_EQ(Panes(), "\r\n[g\xC9\x99\xCA\x8A]|\r\nv. \xE5\x8E\xBB");
  EXPECT_TRUE(app.window().IsAlwaysOnTop());
}

TEST_F(ApplicationTest, ClosingDuringThePauseStopsWatchingAndSkipsTheLookup) {
  ASSERT_TRUE(StartOnline());
  clipboard.Copy("go");
  app.window().close();
  EXPECT_FALSE(clipboard.IsWatched());
  RunEventsFor(3 * kPauseMs);
  EXPECT_TRUE(web.AskedWords().empty());
  app.Finish();
  EXPECT_TRUE(process.exits.empty()) << "nothing out: an ordinary end";
}

TEST_F(ApplicationTest, ClosingWhileALookupIsOutEndsTheProcessAndDropsTheResult) {
  ASSERT_TRUE(StartOnline());
  web.Hold("go");
  clipboard.Copy("go");
  ASSERT_TRUE(RunEventsUntil([&] { return web.AskedWords().size() == 1; }));
  app.window().close();
  app.Finish();
  EXPECT_EQ(process.exits, std::vector<int>{0});
  web.Release("go");
  RunEventsFor(300);
  EXPECT_EQ(Panes(), "|");
}

// A click as the mouse makes it: press, release; a double-click goes on with double-click,
// release.
void Click(QWidget& target, bool twice = false) {
  std::vector<QEvent::Type> types = {QEvent::MouseButtonPress, QEvent::MouseButtonRelease};
  if (twice) types.insert(types.end(), {QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease});
  const QPointF at(10, 10);
  const QPointF global = target.mapToGlobal(at);
  for (QEvent::Type type : types) {
    const bool pressed = type != QEvent::MouseButtonRelease;
    QMouseEvent event(type, at, global, Qt::LeftButton, pressed ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &event);
  }
}

void DoubleClick(ResultPane& pane) { Click(*pane.viewport(), true); }

TEST_F(ApplicationTest, ADoubleClickCopiesThePanesBareResultWithoutALookup) {
  ASSERT_TRUE(StartOnline());
  clipboard.Copy("go");
  ASSERT_TRUE(RunEventsUntil([&] { return Panes() != "|"; }));
  const std::string panes = Panes();
  ResultPane& transcription = app.window().transcriptionPane();
  DoubleClick(transcription);
  EXPECT_EQ(clipboard.setTexts, std::vector<std::string>{"[g\xC9\x99\xCA\x8A]"});
  EXPECT_EQ(QToolTip::text(), QStringLiteral("已复制"));
  EXPECT_TRUE(transcription.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEMPTY))
      << "the double-click selected a word";
  DoubleClick(app.window().meaningPane());
  EXPECT_EQ(clipboard.setTexts.back(), "v. \xE5\x8E\xBB");
  RunEventsFor(3 * kPauseMs);
  EXPECT_EQ(web.AskedWords(), std::vector<std::string>{"go"}) << "the own copies were looked up";
  EXPECT_EQ(Panes(), panes);
  EXPECT_EQ(app.window().wordLabel().Caption(), "go");

  // An empty pane copies nothing.
  clipboard.Copy("unknown");
  DoubleClick(transcription);
  EXPECT_EQ(clipboard.setTexts.size(), 2u);
}

TEST_F(ApplicationTest, AClickOnTheWordLabelPlaysTheCopiedWordsFirstAccent) {
  web.Page("/voice", "ID3-recording");
  ASSERT_TRUE(StartOnline());
  TextLabel& label = app.window().wordLabel();
  EXPECT_EQ(label.toolTip(), QStringLiteral("单击朗读 英"));
  clipboard.Copy("go");
  ASSERT_TRUE(RunEventsUntil([&] { return Panes() != "|"; }));
  RunEventsFor(300);
  EXPECT_TRUE(sound.Plays().empty()) << "nothing plays by itself";
  Click(label);
  ASSERT_TRUE(RunEventsUntil([&] { return !sound.Plays().empty(); }));
  EXPECT_TRUE(web.Asked("/voice?audio=go&type=1"));
  EXPECT_EQ(sound.Plays()[0].bytes, "ID3-recording");

  // A newer copy: its word plays, not the one before.
  clipboard.Copy("again");
  ASSERT_TRUE(RunEventsUntil([&] { return web.AskedWords().size() == 2; }));
  Click(label);
  ASSERT_TRUE(RunEventsUntil([&] { return sound.Plays().size() == 2; }));
  EXPECT_TRUE(web.Asked("/voice?audio=again&type=1"));
}

TEST_F(ApplicationTest, TheTranscriptionMenuOffersEachAccentsSoundAfterTheCopies) {
  web.Word("hello",
           "<span class=\"phonetic\">[uk]</span><span class=\"phonetic\">[us]</span>"
           "<li>int. hi</li>");
  web.Page("/voice", "ID3-recording");
  ASSERT_TRUE(StartOnline());
  clipboard.Copy("hello");
  ASSERT_TRUE(RunEventsUntil([&] { return Panes() != "|"; }));
  std::unique_ptr<QMenu> menu(app.window().transcriptionPane().CreateContextMenu());
  QStringList entries;
  for (QAction* action : menu->actions()) entries << action->text();
  ASSERT_GE(entries.size(), 5);
  EXPECT_EQ(entries.mid(0, 4),
            (QStringList{QStringLiteral("复制 英 [uk]"), QStringLiteral("复制 美 [us]"),
                         QStringLiteral("朗读 英"), QStringLiteral("朗读 美")}));
  EXPECT_TRUE(menu->actions()[4]->isSeparator()) << "the edit entries follow";
  menu->actions()[3]->trigger();
  ASSERT_TRUE(RunEventsUntil([&] { return !sound.Plays().empty(); }));
  std::vector<std::string> voice;
  for (const std::string& t : web.Targets()) {
    if (t.starts_with("/voice")) voice.push_back(t);
  }
  EXPECT_EQ(voice, std::vector<std::string>{"/voice?audio=hello&type=2"});
  EXPECT_TRUE(clipboard.setTexts.empty()) << "hearing copies nothing";
}

TEST_F(ApplicationTest, MenuItemsRunTheirCommands) {
  ASSERT_TRUE(StartOnline());
  web.Page("/update-info", "no tags");
  ChooseMenuItem("update");
  EXPECT_EQ(app.window().wordLabel().Caption(), kCheckingCaption);
  ASSERT_TRUE(
      RunEventsUntil([&] { return app.window().wordLabel().Caption() != kCheckingCaption; }));
  EXPECT_EQ(app.window().wordLabel().Caption(), kCheckFailedCaption);

  ChooseMenuItem("introduction");
  EXPECT_EQ(dialogs.shown.size(), 1u);
  ChooseMenuItem(QStringLiteral("通过论坛联系我(Quorvale)"));
  EXPECT_EQ(urlOpener.opened, std::vector<Text>{web.addresses.forumPage});
  ChooseMenuItem(QStringLiteral("重启软件"));
  // The exit follows the new instance's window, which the restart waits for on a worker.
  ASSERT_TRUE(RunEventsUntil([&] { return !process.exits.empty(); }));
  EXPECT_EQ(process.started.size(), 1u);
  EXPECT_FALSE(clipboard.IsWatched());
  EXPECT_EQ(process.exits, std::vector<int>{0});
}

}  // namespace
}  // namespace tellavox
