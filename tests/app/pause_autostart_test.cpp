// What the user controls beside the lookup: pausing it (the menu entry, --paused), starting at
// login (the autostart file the menu entry writes, the connection check retried at login).
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/application.h"
#include "app/autostart.h"
#include "platform/codepage.h"
#include "tests/app/test_platform.h"
#include "tests/app/test_web.h"

namespace tellavox {
namespace {

constexpr int kPauseMs = 100;
constexpr Durations kShort{kPauseMs, 300, 300, 5, 50, 300};
const std::string kGoPanes = "\r\n[g\xC9\x99\xCA\x8A]|\r\nv. \xE5\x8E\xBB";
const Text kPausedCaption = Utf8ToCp936("注意：已暂停取词");

class PauseTest : public ::testing::Test, protected TestPlatform {
 protected:
  PauseTest() {
    web.Word("go", DictionaryPage("[g\xC9\x99\xCA\x8A]", "v. \xE5\x8E\xBB"));
    web.Word("up", DictionaryPage("[\xCA\x8Cp]", "adv. \xE5\x90\x91\xE4\xB8\x8A"));
    web.Page("/", "<html>home</html>");
  }
  ~PauseTest() override { web.ReleaseAll(); }

  bool StartOnline(const StartOptions& options = {}) {
    app.Start(options);
    return RunEventsUntil([&] { return clipboard.IsWatched(); });
  }
  std::string Panes() {
    return app.window().transcriptionPane().Bytes() + "|" + app.window().meaningPane().Bytes();
  }
  const Text& Caption() { return app.window().wordLabel().Caption(); }
  /// Copies text and waits out its pause and then some: a lookup it started would be asked.
  void CopyAndWait(const char* text) {
    clipboard.Copy(text);
    RunEventsFor(3 * kPauseMs);
  }

  Application app{platform(), web.addresses, noEntries,
                  QStringLiteral("/nonexistent/tellavox_webview"), kShort};
};

// The menu entry is where the user pauses; F10 then P reaches it.
TEST_F(PauseTest, TheFirstMenusCheckableEntryPausesAndResumes) {
  ASSERT_TRUE(StartOnline());
  QAction* first = app.window().menuBar()->actions().value(0);
  ASSERT_NE(first, nullptr);
  QAction& entry = app.window().pauseEntry();
  EXPECT_TRUE(first->menu()->actions().contains(&entry));
  EXPECT_EQ(entry.text(), QStringLiteral("暂停取词(&P)"));
  EXPECT_TRUE(entry.isCheckable());
  EXPECT_FALSE(entry.isChecked()) << "not paused at the start";

  clipboard.Copy("go");
  ASSERT_TRUE(RunEventsUntil([&] { return Panes() != "|"; }));
  entry.trigger();
  EXPECT_TRUE(app.Paused());
  EXPECT_EQ(Caption(), kPausedCaption);
  EXPECT_EQ(Panes(), kGoPanes) << "the result stays to be pasted";

  // Nothing of a copy while paused: not shown, not looked up, the result kept; an emptied
  // clipboard says nothing either.
  CopyAndWait("up");
  clipboard.CopyNoText();
  RunEventsFor(50);
  EXPECT_EQ(Caption(), kPausedCaption);
  EXPECT_EQ(Panes(), kGoPanes);
  EXPECT_EQ(app.window().transcriptionPane().Note(), QString());
  EXPECT_EQ(web.AskedWords(), std::vector<std::string>{"go"});

  // Resuming shows the word the result is of, and looks up nothing copied meanwhile.
  entry.trigger();
  EXPECT_FALSE(app.Paused());
  EXPECT_EQ(Caption(), "go");
  RunEventsFor(3 * kPauseMs);
  EXPECT_EQ(web.AskedWords(), std::vector<std::string>{"go"});
  EXPECT_EQ(Panes(), kGoPanes);

  // The next copy is looked up as ever.
  clipboard.Copy("up");
  EXPECT_EQ(Caption(), "up");
  ASSERT_TRUE(RunEventsUntil([&] { return web.AskedWords().size() == 2; }));
  EXPECT_EQ(web.AskedWords().back(), "up");
}

// Resumed within a paused copy's pause, that copy still never settles into a lookup.
TEST_F(PauseTest, ACopyMadeWhilePausedIsNotLookedUpWhenItSettlesAfterTheResume) {
  ASSERT_TRUE(StartOnline());
  app.SetPaused(true);
  clipboard.Copy("up");
  app.SetPaused(false);
  RunEventsFor(3 * kPauseMs);
  EXPECT_TRUE(web.AskedWords().empty());
  EXPECT_EQ(Caption(), "");
}

// A copy made just before the pause came before it: it is looked up, at once, rather than
// left in the label without a result.
TEST_F(PauseTest, ACopyStillInItsPauseWhenPausingIsLookedUp) {
  ASSERT_TRUE(StartOnline());
  clipboard.Copy("go");
  app.SetPaused(true);
  ASSERT_TRUE(RunEventsUntil([&] { return Panes() != "|"; }));
  EXPECT_EQ(Panes(), kGoPanes);
  EXPECT_EQ(web.AskedWords(), std::vector<std::string>{"go"});
  CopyAndWait("up");
  EXPECT_EQ(web.AskedWords(), std::vector<std::string>{"go"});
}

TEST_F(PauseTest, StartedPausedTheEntryIsCheckedAndNoCopyIsLookedUp) {
  ASSERT_TRUE(StartOnline({/*paused=*/true, /*autostart=*/false}));
  EXPECT_TRUE(app.window().pauseEntry().isChecked());
  EXPECT_EQ(Caption(), kPausedCaption);
  CopyAndWait("go");
  EXPECT_TRUE(web.AskedWords().empty());
  EXPECT_EQ(Panes(), "|");
  // A notice about the desktop that comes meanwhile waits under the pause's.
  app.ShowNotice(QStringLiteral("此桌面不能置顶本窗口"));
  EXPECT_EQ(Caption(), kPausedCaption);
  app.window().pauseEntry().trigger();
  EXPECT_EQ(Caption(), Utf8ToCp936("注意：此桌面不能置顶本窗口"));
}

class AutostartTest : public PauseTest {
 protected:
  AutostartTest() { qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit()); }
  ~AutostartTest() override { qunsetenv("XDG_CONFIG_HOME"); }

  QTemporaryDir config;
};

TEST_F(AutostartTest, TheEntryWritesTheFileAndRemovesIt) {
  const QString file = config.path() + QStringLiteral("/autostart/org.example.tellavox.desktop");
  ASSERT_EQ(AutostartFile(), file);
  QAction& entry = app.window().autostartEntry();
  EXPECT_EQ(entry.text(), QStringLiteral("登录时启动(&L)"));
  EXPECT_FALSE(entry.isChecked());
  entry.trigger();
  EXPECT_TRUE(entry.isChecked());
  QFile written(file);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(written.readAll());
  EXPECT_TRUE(text.startsWith(QStringLiteral("[Desktop Entry]\n"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("\nExec=") + QCoreApplication::applicationFilePath() +
                            QStringLiteral(" --autostart\n")))
      << text.toStdString();
  entry.trigger();
  EXPECT_FALSE(entry.isChecked());
  EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(AutostartTest, TheEntryShowsAFileThereAtTheStartAndOneThatCannotBeWritten) {
  ASSERT_TRUE(EnableAutostart(QStringLiteral("/usr/bin/tellavox")));
  Application again(platform(), web.addresses, noEntries,
                    QStringLiteral("/nonexistent/tellavox_webview"), kShort);
  EXPECT_TRUE(again.window().autostartEntry().isChecked());
  ASSERT_TRUE(DisableAutostart());
  ASSERT_TRUE(QDir(config.path() + QStringLiteral("/autostart")).removeRecursively());
  // A file where the folder should be: nothing can be written, and the entry stays off.
  QFile blocker(config.path() + QStringLiteral("/autostart"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  again.window().autostartEntry().trigger();
  EXPECT_FALSE(again.window().autostartEntry().isChecked());
}

struct ExecRow {
  const char* name;
  const char* path;
  const char* exec;  // the Exec line; nullptr: no entry can be made
};
void PrintTo(const ExecRow& row, std::ostream* os) { *os << row.name; }

class AutostartExecTest : public ::testing::TestWithParam<ExecRow> {};

// The program's path goes into a command line a launcher splits and expands: quoted and
// escaped so that it stays one argument naming that file, whatever it holds.
TEST_P(AutostartExecTest, ThePathStaysOneArgument) {
  const QString entry = AutostartEntry(QString::fromUtf8(GetParam().path));
  if (GetParam().exec == nullptr) {
    EXPECT_TRUE(entry.isEmpty()) << entry.toStdString();
    return;
  }
  const QString line = QStringLiteral("\nExec=") + QString::fromUtf8(GetParam().exec) +
                       QStringLiteral(" --autostart\n");
  EXPECT_TRUE(entry.contains(line)) << entry.toStdString();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Rows, AutostartExecTest, ::testing::Values(
    ExecRow{"Plain",         "/usr/bin/tellavox",          "/usr/bin/tellavox"},
    ExecRow{"Space",         "/opt/my apps/tellavox",      "\"/opt/my apps/tellavox\""},
    ExecRow{"Dollar",        "/opt/$HOME/tellavox",        "\"/opt/\\\\$HOME/tellavox\""},
    ExecRow{"Quote",         "/opt/a\"b/tellavox",         "\"/opt/a\\\\\"b/tellavox\""},
    ExecRow{"Backslash",     "/opt/a\\b/tellavox",         "\"/opt/a\\\\\\\\b/tellavox\""},
    ExecRow{"Percent",       "/opt/100%/tellavox",         "/opt/100%%/tellavox"},
    ExecRow{"Semicolon",     "/opt/a;rm/tellavox",         "\"/opt/a;rm/tellavox\""},
    ExecRow{"Chinese",       "/opt/音标/tellavox",          "/opt/音标/tellavox"},
    ExecRow{"LineBreak",     "/opt/a\nExec=x/tellavox",    nullptr},
    ExecRow{"Relative",      "bin/tellavox",               nullptr}),
    [](const ::testing::TestParamInfo<ExecRow>& row) { return row.param.name; });
// clang-format on

// At login the network may come up seconds after the program: the check is asked again,
// quietly, the window working meanwhile; only when the retries are used up does the program
// end as an offline start does.
TEST_F(PauseTest, StartedAtLoginOfflineTheCheckIsRetriedBeforeTheIntroduction) {
  Addresses offline = web.addresses;
  offline.connectivityTest =
      Text(std::string_view("http://127.0.0.1:" + std::to_string(testing::ClosedPort()) + "/"));
  Application atLogin(platform(), offline, noEntries,
                      QStringLiteral("/nonexistent/tellavox_webview"), kShort);
  QElapsedTimer clock;
  clock.start();
  atLogin.Start({/*paused=*/false, /*autostart=*/true});
  RunEventsFor(kShort.retryFirstMs + 20);
  EXPECT_TRUE(atLogin.Checking()) << "the first failure is no verdict";
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_TRUE(process.exits.empty());
  ASSERT_TRUE(RunEventsUntil([&] { return !atLogin.Checking(); }));
  // A coarse timer may fire up to 5 % early.
  EXPECT_GE(clock.elapsed(), kShort.retryTotalMs * 95 / 100)
      << "gave up before the retries were used";
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].title, "introduction");
  EXPECT_EQ(process.exits, std::vector<int>{0});
  EXPECT_EQ(clipboard.watches, 0);
}

TEST_F(PauseTest, StartedAtLoginAndClosedWhileWaitingNothingMoreHappens) {
  Addresses offline = web.addresses;
  offline.connectivityTest =
      Text(std::string_view("http://127.0.0.1:" + std::to_string(testing::ClosedPort()) + "/"));
  Application atLogin(platform(), offline, noEntries,
                      QStringLiteral("/nonexistent/tellavox_webview"), kShort);
  atLogin.Start({/*paused=*/false, /*autostart=*/true});
  RunEventsFor(kShort.retryFirstMs + kShort.retryFirstMs / 2);
  ASSERT_TRUE(atLogin.Checking());
  atLogin.window().close();
  RunEventsFor(kShort.retryTotalMs + 100);
  EXPECT_FALSE(atLogin.Checking());
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_TRUE(process.exits.empty());
}

}  // namespace
}  // namespace tellavox
