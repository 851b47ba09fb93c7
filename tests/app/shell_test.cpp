#include "app/shell.h"

#include <QMenuBar>

#include <gtest/gtest.h>

#include "app/connectivity.h"
#include "app/settings.h"
#include "app/word_lookup.h"
#include "lookup/lookup.h"
#include "net/url.h"
#include "platform/fake/fake_internet.h"
#include "tests/app/shell_fixture.h"

namespace tellavox {
namespace {

using Sci = QsciScintillaBase;

TEST(CheckInternetConnectionTest, OpensTheTestPageAndClosesWhatItOpened) {
  FakeInternet net;
  EXPECT_EQ(CheckInternetConnection(net, "http://probe.test/"), 1);
  ASSERT_EQ(net.opens.size(), 1u);
  EXPECT_EQ(net.opens[0], (FakeInternet::OpenCall{"test", kInternetOpenTypePreconfig, std::nullopt,
                                                  std::nullopt, 0}));
  ASSERT_EQ(net.openUrls.size(), 1u);
  EXPECT_EQ(net.openUrls[0], (FakeInternet::OpenUrlCall{0x11, "http://probe.test/", std::nullopt, 0,
                                                        kInternetFlagReload, 0}));
  EXPECT_EQ(net.closed, (std::vector<InternetHandle>{0x44, 0x11}));
}

TEST(CheckInternetConnectionTest, EachFailureGivesZeroAndClosesOnlyWhatWasOpened) {
  struct Row {
    const char* name;
    bool connected;
    InternetHandle open;
    InternetHandle openUrl;
    std::vector<InternetHandle> closed;
    size_t opens;
  };
  const Row rows[] = {
      {"NotConnected", false, 0x11, 0x44, {}, 0},
      {"OpenFails", true, 0, 0x44, {}, 1},
      {"PageDoesNotAnswer", true, 0x11, 0, {0x11}, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FakeInternet net;
    net.connectedState = row.connected;
    net.openAnswer = row.open;
    net.openUrlAnswer = row.openUrl;
    EXPECT_EQ(CheckInternetConnection(net, "http://probe.test/"), 0);
    EXPECT_EQ(net.closed, row.closed);
    EXPECT_EQ(net.opens.size(), row.opens);
  }
}

using ShellTest = ShellFixture;

TEST_F(ShellTest, OfflineShowsTheIntroductionAndEndsWithZero) {
  internet.connectedState = false;
  bool visibleDuringCheck = false;
  dialogs.whileOpen = [&] { visibleDuringCheck = window.isVisible(); };
  shell.OnMainWindowCreated();
  EXPECT_TRUE(visibleDuringCheck);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].title, "introduction");
  EXPECT_EQ(process.exits, std::vector<int>{0});
  EXPECT_TRUE(clipboard.joined.empty()) << "never watches the clipboard";
}

TEST_F(ShellTest, OnlineJoinsAndACopyFillsThePanes) {
  shell.OnMainWindowCreated();
  EXPECT_TRUE(process.exits.empty());
  EXPECT_EQ(internet.openUrls.at(0).url, std::string(ConnectivityTestUrl().View()));
  ASSERT_EQ(clipboard.joined.size(), 1u);
  internet.bodyReads = {
      "<span class=\"phonetic\">[k\xC9\x99\xCA\x8A]</span><li>n. \xE5\x96\x82</li>"};
  clipboard.Copy("go");
  EXPECT_EQ(window.标签1().Caption(), "go");
  EXPECT_EQ(window.代码编辑框1().Bytes(), "\r\n[k\xC9\x99\xCA\x8A]");
  EXPECT_EQ(window.代码编辑框2().Bytes(), "\r\nn. \xE5\x96\x82");
  EXPECT_EQ(window.代码编辑框1().SendScintilla(Sci::SCI_GETCURRENTPOS), 0);
  ASSERT_EQ(internet.openRequests.size(), 1u);
  EXPECT_EQ(internet.openRequests[0].path,
            UrlPath(DictionaryQueryAddress(DictionarySearchUrl(), "go")).Bytes());
}

TEST_F(ShellTest, ClosingLeavesTheChain) {
  shell.OnMainWindowCreated();
  window.close();
  EXPECT_EQ(clipboard.left.size(), 1u);
}

TEST_F(ShellTest, TheIntroductionMenuItemShowsTheBox) {
  ChooseMenuItem("introduction");
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_TRUE(window.IsAlwaysOnTop());
}

TEST(LookUpWordTest, InsertsAtTheCaretEvenWhenTheCutsAreEmpty) {
  MainWindow window;
  FakeInternet internet;
  ResultPane& pane1 = window.代码编辑框1();
  pane1.InsertAtCaret("ab");
  pane1.SendScintilla(Sci::SCI_GOTOPOS, 1ul);
  internet.bodyReads = {"<li>only a meaning</li>"};
  LookUpWord(window, internet);
  EXPECT_EQ(pane1.Bytes(), "a\r\nb") << "empty transcription: the line break alone";
  EXPECT_EQ(pane1.SendScintilla(Sci::SCI_GETCURRENTPOS), 1);
  EXPECT_EQ(window.代码编辑框2().Bytes(), "\r\nonly a meaning");
}

TEST(LookUpWordTest, NothingFetchedGivesTwoLineBreaks) {
  MainWindow window;
  FakeInternet internet;
  internet.openAnswer = 0;
  LookUpWord(window, internet);
  EXPECT_EQ(window.代码编辑框1().Bytes(), "\r\n");
  EXPECT_EQ(window.代码编辑框2().Bytes(), "\r\n");
}

}  // namespace
}  // namespace tellavox
