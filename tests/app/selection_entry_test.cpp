// 划词取词 as the composition root wires it: the entry's state at start (from the settings
// file, or disabled where the desktop offers no selection), choosing it, and a selection
// looked up like a copy.
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/texts.h"
#include "tests/app/test_platform.h"
#include "tests/app/test_web.h"

namespace tellavox {
namespace {

// Fixture with a real Application over the test platform's clipboard and loopback web, its
// settings file kept in a temporary folder that each test starts without.
class SelectionEntryTest : public ::testing::Test, protected TestPlatform {
 protected:
  SelectionEntryTest() {
    // The dictionary page the "go" selection is answered with in the first test.
    web.Word("go", DictionaryPage("[g\xC9\x99\xCA\x8A]", "v. \xE5\x8E\xBB"));
    web.Page("/", "<html>home</html>");
  }

  // Builds the application without starting it, so a test can check the entry's state, which is
  // set from the settings file before Start.
  std::unique_ptr<Application> Make() {
    return std::make_unique<Application>(platform(), web.addresses, noEntries,
                                         QStringLiteral("/nonexistent/tellavox_webview"),
                                         Durations{100, 300, 300, 5}, file);
  }
  // False if the clipboard is not watched within the wait, so a test asserts on it before going
  // on.
  bool StartOnline(Application& app) {
    app.Start();
    return RunEventsUntil([&] { return clipboard.IsWatched(); });
  }
  // Saves the choice as an earlier run would; the assertion shows that saving creates the file and
  // its missing tellavox folder.
  void WriteChoice() {
    Settings(file).SetSelectionLookup(true);
    ASSERT_TRUE(QFile::exists(file));
  }

  // Must stay declared before file: members are initialised in order, and file's initialiser reads
  // dir.path().
  QTemporaryDir dir;
  QString file = dir.path() + QStringLiteral("/tellavox/tellavox.conf");
};

TEST_F(SelectionEntryTest, ChosenTheEntryWatchesTheSelectionAndTheFileFollows) {
  auto app = Make();
  QAction& entry = app->window().selectionEntry();
  EXPECT_TRUE(entry.isEnabled());
  EXPECT_FALSE(entry.isChecked());
  EXPECT_EQ(entry.toolTip(), texts::kSelectionEntryTip);
  ASSERT_TRUE(StartOnline(*app));
  EXPECT_FALSE(clipboard.selectionWatched);
  EXPECT_FALSE(QFile::exists(file));

  // Triggering toggles the checkable entry: the watcher starts watching the selection and the
  // choice is saved at once.
  entry.trigger();
  EXPECT_TRUE(clipboard.selectionWatched);
  EXPECT_TRUE(Settings(file).SelectionLookup());
  clipboard.Select("go");
  ASSERT_TRUE(RunEventsUntil([&] { return !web.AskedWords().empty(); }));
  EXPECT_EQ(web.AskedWords(), std::vector<std::string>{"go"});
  EXPECT_EQ(app->window().wordLabel().Caption(), "go");

  entry.trigger();
  EXPECT_FALSE(clipboard.selectionWatched);
  EXPECT_FALSE(QFile::exists(file)) << "back at its default, the setting leaves no file";
  app->window().close();
}

TEST_F(SelectionEntryTest, ChosenInAnEarlierRunItIsOnFromTheStart) {
  WriteChoice();
  auto app = Make();
  EXPECT_TRUE(app->window().selectionEntry().isChecked());
  ASSERT_TRUE(StartOnline(*app));
  EXPECT_TRUE(clipboard.selectionWatched);
  app->window().close();
}

TEST_F(SelectionEntryTest, WhereTheDesktopOffersNoSelectionTheEntryIsDisabledAndSaysWhy) {
  WriteChoice();
  // Set before Make, since the entry's state is decided when the application is built.
  clipboard.offersSelection = false;
  auto app = Make();
  QAction& entry = app->window().selectionEntry();
  EXPECT_FALSE(entry.isEnabled());
  EXPECT_FALSE(entry.isChecked());
  EXPECT_EQ(entry.toolTip(), texts::kSelectionUnavailableTip);
  ASSERT_TRUE(StartOnline(*app));
  EXPECT_FALSE(clipboard.selectionWatched);
  EXPECT_TRUE(Settings(file).SelectionLookup()) << "the choice stays for a desktop that has it";
  app->window().close();
}

}  // namespace
}  // namespace tellavox
