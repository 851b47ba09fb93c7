#include "app/update_check.h"

#include <QMenuBar>

#include <gtest/gtest.h>

#include "app/settings.h"
#include "app/shell.h"
#include "net/url.h"
#include "platform/codepage.h"
#include "platform/fake/fake_http.h"
#include "platform/fake/fake_shell.h"
#include "tests/app/shell_fixture.h"
#include "update/update.h"

namespace tellavox {
namespace {

// Pages are written in UTF-8 here and served in code page 936, as the update page is.
std::string Cp936(const std::string& utf8) { return std::string(Utf8ToCp936(utf8).View()); }

// What the window shows, compared as a whole.
struct AreaState {
  Text label1;
  Text label2;
  QString notes;
  bool pictureHidden;
  int height;
  Text address;
  bool operator==(const AreaState&) const = default;
};

std::ostream& operator<<(std::ostream& os, const AreaState& s) {
  return os << "{label1 " << Cp936ToUtf8(s.label1) << ", label2 " << Cp936ToUtf8(s.label2)
            << ", notes " << s.notes.toStdString() << ", picture "
            << (s.pictureHidden ? "hidden" : "shown") << ", height " << s.height << ", address "
            << s.address.View() << "}";
}

class CheckForUpdateTest : public testing::Test {
 protected:
  CheckForUpdateTest() {
    window.SetBrowserNavigator([this](const Text& address) { navigations.push_back(address); });
    http.onExchange = [this](const HttpRequest&) { atConnect.push_back(State()); };
  }

  AreaState State() {
    return {window.标签1().Caption(),    window.标签2().Caption(), window.编辑框1().text(),
            window.图片框1().isHidden(), window.DesignedHeight(),  window.BrowserAddress()};
  }

  /// The update page, then (after the end of its body) the download page.
  void Serve(const std::string& updatePageUtf8, const std::string& downloadPage = "") {
    http.responses.push_back(FakeHttp::Answer(Cp936(updatePageUtf8)));
    http.responses.push_back(FakeHttp::Answer(downloadPage));
  }

  std::string RequestTarget(size_t i) const {
    const Text url(http.requests.at(i).url);
    return std::string(UrlHost(url).View()) + std::string(UrlPath(url).View());
  }

  MainWindow window;
  FakeHttp http;
  FakeEvents events;
  std::vector<AreaState> atConnect;
  std::vector<Text> navigations;

  // The window as it starts: the update area closed.
  const AreaState closed{"", "", "", false, MainWindow::kInitialHeight, ""};
};

const char kAnnouncement[] =
    "<p>公告</p>【number】v1.1【/number】【paper】1. <b>更快</b>&amp;\r\n2. 更稳【/paper】"
    "【website】http://pan.test/s/abc【/website】";
const char kDownloadPage[] =
    "<title>\xE4\xB8\x8B\xE8\xBD\xBD</title><iframe src=\"f/9?k=1\" frameborder=\"0\"></iframe>";

TEST_F(CheckForUpdateTest, CaptionIsShownAndPaintedBeforeTheFetch) {
  Serve("【number】v1.0【/number】");
  Text captionDuringPause;
  size_t connectsDuringPause = 99;
  events.Post([&] {
    captionDuringPause = window.标签1().Caption();
    connectsDuringPause = http.requests.size();
  });
  CheckForUpdate(window, http, events);
  EXPECT_EQ(captionDuringPause, kCheckingCaption);
  EXPECT_EQ(connectsDuringPause, 0u);
  EXPECT_EQ(events.waits, std::vector<uint32_t>{50}) << "one 50 ms pause from tick 0";
  EXPECT_EQ(RequestTarget(0), std::string(UrlHost(UpdateInfoUrl()).View()) +
                                  std::string(UrlPath(UpdateInfoUrl()).View()));
}

TEST_F(CheckForUpdateTest, OwnVersionIsTheLatestAndTouchesNothingElse) {
  Serve("【number】v1.0【/number】【paper】notes【/paper】【website】http://pan.test/s【/website】",
        kDownloadPage);
  CheckForUpdate(window, http, events);
  AreaState expected = closed;
  expected.label1 = kLatestVersionCaption;
  EXPECT_EQ(State(), expected);
  EXPECT_EQ(http.requests.size(), 1u) << "no download page";
  EXPECT_TRUE(navigations.empty());
}

TEST_F(CheckForUpdateTest, AnotherVersionOpensTheAreaInOrderThenPointsTheView) {
  Serve(kAnnouncement, kDownloadPage);
  CheckForUpdate(window, http, events);

  const QString notes = QString::fromUtf8("1. <b>更快</b>&amp;\r\n2. 更稳");
  const Text address = ConcatText(DownloadBaseUrl(), "f/9?k=1");
  EXPECT_EQ(State(), (AreaState{kCheckingCaption, kUpdateAvailableCaption, notes, true,
                                kUpdateAreaHeight, address}));
  EXPECT_EQ(navigations, std::vector<Text>{address});
  ASSERT_EQ(http.requests.size(), 2u);
  EXPECT_EQ(RequestTarget(1), "pan.test/s/abc");
  // The area was open, and the view not yet pointed, when the download page was fetched.
  EXPECT_EQ(atConnect.at(1), (AreaState{kCheckingCaption, kUpdateAvailableCaption, notes, true,
                                        kUpdateAreaHeight, ""}));
}

TEST_F(CheckForUpdateTest, DownloadPageWithoutFrameSendsTheViewToTheBase) {
  const char* const pages[] = {"<iframe src=\"f/9\" width=\"1\">", ""};
  for (const char* page : pages) {
    SCOPED_TRACE(page);
    Serve("【number】v2.0【/number】【website】http://pan.test/s【/website】", page);
    CheckForUpdate(window, http, events);
    EXPECT_EQ(window.BrowserAddress(), DownloadBaseUrl());
    EXPECT_EQ(window.编辑框1().text(), "") << "no notes tag: empty notes";
  }
}

TEST_F(CheckForUpdateTest, NoVersionIsAFailureThatLeavesTheAreaAlone) {
  struct Row {
    const char* name;
    const char* page;
    bool reachable;
  };
  const Row rows[] = {
      {"Unreachable", "", false},
      {"NoVersionTag", "<html>【paper】n【/paper】【website】http://pan.test/s【/website】", true},
      {"EmptyVersionTag", "【number】【/number】【website】http://pan.test/s【/website】", true},
      {"AsciiBrackets", "[number]v1.1[/number][website]http://pan.test/s[/website]", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    MainWindow fresh;
    FakeHttp net;
    if (row.reachable) {
      net.responses = {FakeHttp::Answer(Cp936(row.page)), FakeHttp::Answer(kDownloadPage)};
    } else {
      net.unscripted = HttpResponse{};
    }
    CheckForUpdate(fresh, net, events);
    EXPECT_EQ(fresh.标签1().Caption(), kCheckFailedCaption);
    EXPECT_EQ(fresh.标签2().Caption(), "");
    EXPECT_FALSE(fresh.图片框1().isHidden());
    EXPECT_EQ(fresh.DesignedHeight(), MainWindow::kInitialHeight);
    EXPECT_EQ(fresh.BrowserAddress(), "");
    EXPECT_EQ(net.requests.size(), 1u) << "no download page";
  }
}

TEST_F(CheckForUpdateTest, AnOpenAreaStaysOpenAfterLaterOutcomes) {
  Serve(kAnnouncement, kDownloadPage);
  CheckForUpdate(window, http, events);
  const AreaState open = State();

  http.responses = {FakeHttp::Answer(Cp936("【number】v1.0【/number】"))};
  CheckForUpdate(window, http, events);
  AreaState expected = open;
  expected.label1 = kLatestVersionCaption;
  EXPECT_EQ(State(), expected);

  http.unscripted = HttpResponse{};
  CheckForUpdate(window, http, events);
  expected.label1 = kCheckFailedCaption;
  EXPECT_EQ(State(), expected);
  EXPECT_EQ(navigations.size(), 1u);
}

TEST_F(CheckForUpdateTest, ASecondUpdateFetchesTheDownloadPageAgainAndNavigatesAgain) {
  Serve(kAnnouncement, kDownloadPage);
  CheckForUpdate(window, http, events);
  http.responses.clear();
  Serve(
      "【number】v1.2【/number】【paper】newer【/paper】【website】http://pan.test/s/new【/"
      "website】",
      "<iframe src=\"f/10\" frameborder=\"1\">");
  CheckForUpdate(window, http, events);

  ASSERT_EQ(http.requests.size(), 4u);
  EXPECT_EQ(RequestTarget(3), "pan.test/s/new");
  EXPECT_EQ(window.DesignedHeight(), kUpdateAreaHeight);
  EXPECT_EQ(window.编辑框1().text(), "newer");
  EXPECT_EQ(navigations, (std::vector<Text>{ConcatText(DownloadBaseUrl(), "f/9?k=1"),
                                            ConcatText(DownloadBaseUrl(), "f/10")}));
}

using UpdateMenuItemTest = ShellFixture;

TEST_F(UpdateMenuItemTest, RunsTheCheckThroughTheShell) {
  http.responses = {FakeHttp::Answer(Cp936("【number】v1.0【/number】"))};
  ChooseMenuItem("update");
  EXPECT_EQ(window.标签1().Caption(), kLatestVersionCaption);
  EXPECT_EQ(events.waits.size(), 1u);
}

}  // namespace
}  // namespace tellavox
