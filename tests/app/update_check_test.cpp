/*
 * Exercises the update check through the shared window fixture: Announce serves an update page
 * with number, paper and website tags in code page 936, and the test then starts the check and
 * reads the window back. A check shows the checking caption, waits one step, then fetches the
 * update page. If the number differs from the program's own version (v1.0 here), it opens the
 * update area, fetches the download page and points the web view once. Check waits first for a new
 * request and then for the check to go idle. State() takes a snapshot that is compared whole
 * against `closed` or a variant of it.
 */
#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "platform/linux/window_frame_for.h"
#include "tests/app/window_fixture.h"
#include "update/update.h"

namespace tellavox {
namespace {

// Pages are written in UTF-8 here and served in code page 936, as the update page is.
std::string Cp936(const std::string& utf8) { return std::string(Utf8ToCp936(utf8).View()); }

// What the window shows of the check, compared as a whole.
struct AreaState {
  Text word;
  Text caption;
  QString notes;
  // True once the update area is open, because opening it hides the cover.
  bool coverHidden;
  int height;
  // Size of the recording view's address list, so every navigation counts, even a repeat of the
  // same address.
  size_t navigations;
  bool operator==(const AreaState&) const = default;
};

// gtest prints an AreaState with this when a comparison fails, turning the code page 936 captions
// back into UTF-8 so they can be read.
std::ostream& operator<<(std::ostream& os, const AreaState& s) {
  return os << "{word " << Cp936ToUtf8(s.word) << ", caption " << Cp936ToUtf8(s.caption)
            << ", notes " << s.notes.toStdString() << ", cover "
            << (s.coverHidden ? "hidden" : "shown") << ", height " << s.height << ", "
            << s.navigations << " navigations}";
}

class UpdateCheckTest : public WindowFixture {
 protected:
  AreaState State() {
    return {window.wordLabel().Caption(), window.updateCaption().Caption(),
            window.releaseNotes().text(), window.cover().isHidden(),
            window.OuterHeight(),         webView.addresses.size()};
  }

  /// The update page announcing version, notes and /pan/abc as the download page.
  void Announce(const std::string& version, const std::string& notes = "1. 更快") {
    // The paragraph ahead of the tags is page text that the check passes over, and the website tag
    // holds an absolute loopback address.
    web.Page("/update-info",
             Cp936("<p>公告</p>【number】" + version + "【/number】【paper】" + notes +
                   "【/paper】【website】" + web.server.Url("/pan/abc") + "【/website】"));
  }

  /// One whole check by c against w, until its last fetch is done.
  static bool Check(UpdateCheck& c, const TestWeb& w) {
    // Count the requests made so far, because right after Start nothing is fetched yet and the
    // check is not busy. Waiting on !Busy() alone would therefore return before the check had done
    // anything.
    const size_t before = w.Targets().size();
    c.Start();
    return RunEventsUntil([&] { return w.Targets().size() > before; }) &&
           RunEventsUntil([&] { return !c.Busy(); });
  }
  bool CheckAndWait() { return Check(update, web); }

  // How many requests the loopback web has logged for exactly this target, query included.
  size_t Count(const std::string& target) {
    auto targets = web.Targets();
    return static_cast<size_t>(std::count(targets.begin(), targets.end(), target));
  }

  // The untouched window: empty word and update captions, no notes, cover shown, initial height
  // and no navigation.
  const AreaState closed{"", "", "", false, MainWindow::kInitialHeight, 0};
  // A relative iframe source that carries a query and a frameborder attribute; the title bytes are
  // only page content.
  const char* const downloadPage =
      "<title>\xE4\xB8\x8B\xE8\xBD\xBD</title><iframe src=\"f/9?k=1\" frameborder=\"0\">";
};

TEST_F(UpdateCheckTest, TheCheckingCaptionComesFirstAndTheFetchAfterTheStep) {
  Announce("v1.0");
  const auto start = TestWeb::Clock::now();
  update.Start();
  EXPECT_EQ(window.wordLabel().Caption(), kCheckingCaption);
  EXPECT_FALSE(Busy()) << "nothing is fetched before the step";
  ASSERT_TRUE(RunEventsUntil([&] { return web.Asked("/update-info"); }));
  // The first request's arrival time minus the start time must be at least kStepMs, which is 5 ms.
  const auto waited = web.Arrivals().at(0).at - start;
  EXPECT_GE(waited, std::chrono::milliseconds(kStepMs));
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(window.wordLabel().Caption(), kLatestVersionCaption);
}

TEST_F(UpdateCheckTest, OwnVersionIsTheLatestAndTouchesNothingElse) {
  Announce("v1.0");
  web.Page("/pan/abc", downloadPage);
  ASSERT_TRUE(CheckAndWait());
  AreaState expected = closed;
  expected.word = kLatestVersionCaption;
  EXPECT_EQ(State(), expected);
  EXPECT_EQ(Count("/pan/abc"), 0u) << "no download page";
}

TEST_F(UpdateCheckTest, AnotherVersionOpensTheAreaThenFetchesTheDownloadPageThenPointsTheView) {
  // The notes keep markup, the entity and the CRLF exactly as written once they are back in UTF-8;
  // nothing is stripped or unescaped.
  Announce("v1.1", "1. <b>更快</b>&amp;\r\n2. 更稳");
  web.Page("/pan/abc", downloadPage);
  // Holding the download page's answer freezes the check between opening the area and navigating,
  // so that in-between state can be checked.
  web.Hold("/pan/abc");
  update.Start();
  ASSERT_TRUE(RunEventsUntil([&] { return web.Asked("/pan/abc"); }));
  const QString notes = QString::fromUtf8("1. <b>更快</b>&amp;\r\n2. 更稳");
  // The area is open, the view not yet pointed, while the download page is out.
  EXPECT_EQ(State(), (AreaState{kCheckingCaption, kUpdateAvailableCaption, notes, true,
                                MainWindow::kUpdateAreaHeight, 0}));
  web.Release("/pan/abc");
  ASSERT_TRUE(RunUntilIdle());
  // The view gets the download base joined to the iframe source as written, with the query kept.
  EXPECT_EQ(webView.addresses,
            std::vector<Text>{ConcatText(web.addresses.downloadBase, "f/9?k=1")});
  EXPECT_EQ(State().word, kCheckingCaption) << "the word label keeps the checking caption";
}

TEST_F(UpdateCheckTest, ADownloadPageWithoutFrameSendsTheViewToTheBase) {
  // Neither an iframe without a frameborder attribute nor an empty page yields a frame, so both
  // send the view to the bare base.
  const char* const pages[] = {"<iframe src=\"f/9\" width=\"1\">", ""};
  for (const char* page : pages) {
    SCOPED_TRACE(page);
    web.Page("/update-info", Cp936("【number】v2.0【/number】【website】" +
                                   web.server.Url("/pan/abc") + "【/website】"));
    web.Page("/pan/abc", page);
    ASSERT_TRUE(CheckAndWait());
    EXPECT_EQ(webView.addresses.back(), web.addresses.downloadBase);
    EXPECT_EQ(window.releaseNotes().text(), "") << "no notes tag: empty notes";
  }
}

TEST_F(UpdateCheckTest, NoVersionIsAFailureThatLeavesTheAreaAlone) {
  struct Row {
    const char* name;
    const char* page;  // UTF-8; nullptr: no update page at all (404)
    bool servedIn936;
  };
  const Row rows[] = {
      {"NoPage", nullptr, true},
      {"NoVersionTag", "<html>【paper】n【/paper】【website】http://127.0.0.1:1/s【/website】",
       true},
      {"EmptyVersionTag", "【number】【/number】【website】http://127.0.0.1:1/s【/website】", true},
      {"AsciiBrackets", "[number]v1.1[/number][website]http://127.0.0.1:1/s[/website]", true},
      {"Utf8Tags", "【number】v1.1【/number】【website】http://127.0.0.1:1/s【/website】", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row gets a fresh web, window and check, so every failure starts from the closed area
    // and a fresh request log.
    TestWeb fresh;
    if (row.page != nullptr)
      fresh.Page("/update-info", row.servedIn936 ? Cp936(row.page) : row.page);
    MainWindow w{WindowFrameFor};
    WordCaption wc(w.wordLabel());
    UpdateCheck c(w, wc, copy, webView, http, fresh.addresses.updateInfo,
                  fresh.addresses.downloadBase, kStepMs);
    ASSERT_TRUE(Check(c, fresh));
    EXPECT_EQ(w.wordLabel().Caption(), kCheckFailedCaption);
    EXPECT_EQ(w.updateCaption().Caption(), "");
    EXPECT_FALSE(w.cover().isHidden());
    EXPECT_EQ(w.OuterHeight(), MainWindow::kInitialHeight);
    EXPECT_TRUE(webView.addresses.empty());
    // Only the update page was requested.
    EXPECT_EQ(fresh.Targets().size(), 1u) << "no download page";
  }
}

// The version is compared byte for byte, so "v1.0 " with a trailing blank is a new version. Only
// the first number tag is read, so the later v9 is ignored.
TEST_F(UpdateCheckTest, AVersionWithABlankOrTwoVersionTagsCountAsTheFirstAsWritten) {
  const std::pair<const char*, bool> rows[] = {
      {"【number】v1.0 【/number】", true},                         // a blank: not the same
      {"【number】v1.0【/number】【number】v9【/number】", false},  // only the first counts
  };
  for (auto [page, update] : rows) {
    SCOPED_TRACE(page);
    MainWindow w{WindowFrameFor};
    web.Page("/update-info", Cp936(page));
    WordCaption wc(w.wordLabel());
    UpdateCheck c(w, wc, copy, webView, http, web.addresses.updateInfo, web.addresses.downloadBase,
                  kStepMs);
    ASSERT_TRUE(Check(c, web));
    EXPECT_EQ(w.cover().isHidden(), update);
    EXPECT_EQ(w.wordLabel().Caption(), update ? kCheckingCaption : kLatestVersionCaption);
  }
}

// Once open, the area stays open: a later latest-version or failed check changes only the word
// label, not the area, notes or navigation count.
TEST_F(UpdateCheckTest, AnOpenAreaStaysOpenAfterLaterOutcomes) {
  Announce("v1.1");
  web.Page("/pan/abc", downloadPage);
  ASSERT_TRUE(CheckAndWait());
  const AreaState open = State();

  Announce("v1.0");
  ASSERT_TRUE(CheckAndWait());
  AreaState expected = open;
  expected.word = kLatestVersionCaption;
  EXPECT_EQ(State(), expected);

  // An empty update page has no version tag, so this check fails.
  web.Page("/update-info", "");
  ASSERT_TRUE(CheckAndWait());
  expected.word = kCheckFailedCaption;
  EXPECT_EQ(State(), expected);
}

TEST_F(UpdateCheckTest, ASecondUpdateFetchesTheDownloadPageAgainAndNavigatesAgain) {
  Announce("v1.1");
  web.Page("/pan/abc", downloadPage);
  ASSERT_TRUE(CheckAndWait());
  Announce("v1.2", "newer");
  // frameborder="1" counts too; only the attribute's presence matters, not its value.
  web.Page("/pan/abc", "<iframe src=\"f/10\" frameborder=\"1\">");
  ASSERT_TRUE(CheckAndWait());
  EXPECT_EQ(Count("/pan/abc"), 2u);
  EXPECT_EQ(window.OuterHeight(), MainWindow::kUpdateAreaHeight);
  EXPECT_EQ(window.releaseNotes().text(), "newer");
  EXPECT_EQ(webView.addresses, (std::vector<Text>{ConcatText(web.addresses.downloadBase, "f/9?k=1"),
                                                  ConcatText(web.addresses.downloadBase, "f/10")}));
}

// A copy made while the update page is held takes the word label, and the check's outcome does not
// overwrite it.
TEST_F(UpdateCheckTest, AWordCopiedDuringTheCheckKeepsTheLabel) {
  Announce("v1.0");
  web.Hold("/update-info");
  update.Start();
  ASSERT_TRUE(RunEventsUntil([&] { return web.Asked("/update-info"); }));
  ClipboardChange change;
  change.text = "copied";
  lookup.OnCopied(change);
  web.Release("/update-info");
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(window.wordLabel().Caption(), "copied");
}

}  // namespace
}  // namespace tellavox
