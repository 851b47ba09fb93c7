#include "app/shell.h"

#include <QMenuBar>

#include <gtest/gtest.h>

#include "app/connectivity.h"
#include "app/settings.h"
#include "app/word_lookup.h"
#include "lookup/lookup.h"
#include "net/url.h"
#include "platform/fake/fake_http.h"
#include "tests/app/shell_fixture.h"

namespace tellavox {
namespace {

using Sci = QsciScintillaBase;

TEST(CheckInternetConnectionTest, OneGetOfTheTestPageThroughTheEnvironmentsProxy) {
  FakeHttp http;
  http.responses = {FakeHttp::Answer("", 404)};  // any answer will do
  EXPECT_EQ(CheckInternetConnection(http, "http://probe.test/"), 1);
  EXPECT_EQ(http.networkQueries, 1);
  ASSERT_EQ(http.requests.size(), 1u);
  const HttpRequest& request = http.requests[0];
  EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(request.url, "http://probe.test/");
  EXPECT_EQ(request.userAgent, "test");
  EXPECT_EQ(request.headers, "");
  EXPECT_EQ(request.body, "");
  EXPECT_EQ(request.proxyMode, ProxyMode::kEnvironment);
  EXPECT_TRUE(request.useCookieStore);
  EXPECT_TRUE(request.followRedirects);
  EXPECT_FALSE(request.allowRedirectToHttps);
}

TEST(CheckInternetConnectionTest, NoNetworkOrNoAnswerGivesZero) {
  struct Row {
    const char* name;
    bool network;
    size_t requests;
  };
  const Row rows[] = {
      {"NoNetwork", false, 0},
      {"PageDoesNotAnswer", true, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FakeHttp http;
    http.network = row.network;
    http.unscripted = HttpResponse{};
    EXPECT_EQ(CheckInternetConnection(http, "http://probe.test/"), 0);
    EXPECT_EQ(http.requests.size(), row.requests);
  }
}

using ShellTest = ShellFixture;

TEST_F(ShellTest, OfflineShowsTheIntroductionAndEndsWithZero) {
  http.network = false;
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
  EXPECT_EQ(http.requests.at(0).url, std::string(ConnectivityTestUrl().View()));
  ASSERT_EQ(clipboard.joined.size(), 1u);
  http.responses = {FakeHttp::Answer(
      "<span class=\"phonetic\">[k\xC9\x99\xCA\x8A]</span><li>n. \xE5\x96\x82</li>")};
  clipboard.Copy("go");
  EXPECT_EQ(window.标签1().Caption(), "go");
  EXPECT_EQ(window.代码编辑框1().Bytes(), "\r\n[k\xC9\x99\xCA\x8A]");
  EXPECT_EQ(window.代码编辑框2().Bytes(), "\r\nn. \xE5\x96\x82");
  EXPECT_EQ(window.代码编辑框1().SendScintilla(Sci::SCI_GETCURRENTPOS), 0);
  ASSERT_EQ(http.requests.size(), 2u);
  EXPECT_EQ(UrlPath(Text(http.requests[1].url)),
            UrlPath(DictionaryQueryAddress(DictionarySearchUrl(), "go")));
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
  FakeHttp http;
  ResultPane& pane1 = window.代码编辑框1();
  pane1.InsertAtCaret("ab");
  pane1.SendScintilla(Sci::SCI_GOTOPOS, 1ul);
  http.responses = {FakeHttp::Answer("<li>only a meaning</li>")};
  LookUpWord(window, http);
  EXPECT_EQ(pane1.Bytes(), "a\r\nb") << "empty transcription: the line break alone";
  EXPECT_EQ(pane1.SendScintilla(Sci::SCI_GETCURRENTPOS), 1);
  EXPECT_EQ(window.代码编辑框2().Bytes(), "\r\nonly a meaning");
}

TEST(LookUpWordTest, NothingFetchedGivesTwoLineBreaks) {
  MainWindow window;
  FakeHttp http;
  http.unscripted = HttpResponse{};
  LookUpWord(window, http);
  EXPECT_EQ(window.代码编辑框1().Bytes(), "\r\n");
  EXPECT_EQ(window.代码编辑框2().Bytes(), "\r\n");
}

}  // namespace
}  // namespace tellavox
