#include "update/update.h"

#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "platform/fake/fake_http.h"
#include "text/markers.h"

namespace tellavox {
namespace {

// Fixture pages are written in UTF-8 here and go to the code under test in code page 936,
// as the update page is published, unless a row says they stay UTF-8.
Text Cp936(const char* utf8) { return Utf8ToCp936(utf8); }

TEST(UpdateCaptionsTest, AreTheCodePage936BytesOfTheirTexts) {
  EXPECT_EQ(Text(kCheckingCaption), Cp936("检查更新中，软件可能有些延迟。"));
  EXPECT_EQ(Text(kLatestVersionCaption), Cp936("最新版本！"));
  EXPECT_EQ(Text(kUpdateAvailableCaption), Cp936("有更新！"));
  EXPECT_EQ(Text(kCheckFailedCaption), Cp936("检查更新失败，请稍后再试。"));
}

TEST(CutUpdateAnnouncementTest, TagBracketsAreTheBytesA1BEAndA1BF) {
  UpdateAnnouncement a = CutUpdateAnnouncement(
      // clang-format off
      "\xA1\xBE" "number" "\xA1\xBF" "v2.0" "\xA1\xBE" "/number" "\xA1\xBF");
  // clang-format on
  EXPECT_EQ(a.version, "v2.0");
}

struct CutRow {
  const char* name;
  const char* page;  // UTF-8 source text
  bool keepUtf8;     // true: handed over as UTF-8 bytes instead of code page 936
  const char* version;
  const char* notes;
  const char* downloadPage;
};

class CutUpdateAnnouncementTest : public testing::TestWithParam<CutRow> {};

TEST_P(CutUpdateAnnouncementTest, CutsEachValueBetweenItsFirstTags) {
  const CutRow& row = GetParam();
  Text page = row.keepUtf8 ? Text(row.page) : Cp936(row.page);
  UpdateAnnouncement a = CutUpdateAnnouncement(page);
  EXPECT_EQ(a.version, Text(row.version));
  EXPECT_EQ(a.notes, Cp936(row.notes));
  EXPECT_EQ(a.downloadPage, Text(row.downloadPage));
}

INSTANTIATE_TEST_SUITE_P(
    Pages, CutUpdateAnnouncementTest,
    testing::Values(
        CutRow{"AllThree",
               "【number】v1.1【/number】【paper】修复了查词【/paper】"
               "【website】http://pan.example/s/abc【/website】",
               false, "v1.1", "修复了查词", "http://pan.example/s/abc"},
        CutRow{"AnyOrderAmidArticleText",
               "<html><p>文章</p>【website】http://d/x【/website】<br>"
               "【paper】notes【/paper】 and 【number】v1.2【/number】</html>",
               false, "v1.2", "notes", "http://d/x"},
        CutRow{"NotesKeepMarkupLineBreaksEntitiesAndBlanks",
               "【paper】 1.<b>新</b>&amp;\r\n2. fixed \n【/paper】", false, "",
               " 1.<b>新</b>&amp;\r\n2. fixed \n", ""},
        // clang-format off
        CutRow{"BlankInsideVersionTagIsKept", "【number】v1.0 【/number】", false, "v1.0 ", "",
               ""},
        CutRow{"FirstOfTwoVersionTagsCounts",
               "【number】v1.0【/number】【number】v9.9【/number】", false, "v1.0", "", ""},
        // clang-format on
        CutRow{"EndTagOnlyBeforeStartTag", "【/number】v1.1【number】v1.2", false, "", "", ""},
        CutRow{"TagWordsAreCaseSensitive", "【Number】v1.1【/Number】", false, "", "", ""},
        CutRow{"EmptyTagsGiveEmptyValues", "【number】【/number】【paper】【/paper】", false, "",
               "", ""},
        CutRow{"AsciiBracketsAreNotTags",
               "[number]v1.1[/number][paper]n[/paper][website]http://d/[/website]", false, "", "",
               ""},
        CutRow{"Utf8TagsAreNotFound",
               // clang-format off
               "【number】v1.1【/number】【paper】n【/paper】【website】http://d/【/website】", true,
               "", "", ""},
        // clang-format on
        CutRow{"EmptyPage", "", false, "", "", ""}),
    [](const testing::TestParamInfo<CutRow>& row) { return row.param.name; });

TEST(CutUpdateAnnouncementTest, BracketBytesSplitAcrossTwoCharactersAreNoTag) {
  // B0 A1 is one character and BE 6E the next: the bytes A1 BE are there, the bracket is not.
  // clang-format off
  Text page = "\xB0\xA1\xBE" "number" "\xA1\xBF" "v1.1" "\xA1\xBE" "/number" "\xA1\xBF";
  EXPECT_EQ(CutUpdateAnnouncement(page).version, "");
  // After a whole two-byte character the same tag is found.
  Text aligned = "\xB0\xA1\xA1\xBE" "number" "\xA1\xBF" "v1.1" "\xA1\xBE" "/number" "\xA1\xBF";
  // clang-format on
  EXPECT_EQ(CutUpdateAnnouncement(aligned).version, "v1.1");
}

TEST(CompareWithProgramVersionTest, OnlyTheExactOwnVersionIsTheLatest) {
  struct Row {
    const char* version;
    UpdateOutcome outcome;
  };
  const Row rows[] = {
      // clang-format off
      {"v1.0", UpdateOutcome::kLatestVersion},  {"v1.1", UpdateOutcome::kUpdateAvailable},
      // clang-format on
      {"v0.9", UpdateOutcome::kUpdateAvailable},  // older counts as different
      {"v1.0 ", UpdateOutcome::kUpdateAvailable},
      {" v1.0", UpdateOutcome::kUpdateAvailable},
      {"V1.0", UpdateOutcome::kUpdateAvailable},
      {"v1.0\r\n", UpdateOutcome::kUpdateAvailable},
      {"", UpdateOutcome::kNoAnnouncement},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << '"' << row.version << '"');
    EXPECT_EQ(CompareWithProgramVersion(row.version), row.outcome);
  }
  EXPECT_EQ(CompareWithProgramVersion(Text()), UpdateOutcome::kNoAnnouncement);
}

struct PathRow {
  const char* name;
  const char* page;
  const char* path;
};

class DownloadPathTest : public testing::TestWithParam<PathRow> {};

TEST_P(DownloadPathTest, IsTheFirstSourceBeforeFrameborder) {
  EXPECT_EQ(DownloadPath(GetParam().page), Text(GetParam().path));
  EXPECT_EQ(DownloadAddress("https://share.example/", GetParam().page),
            ConcatText("https://share.example/", GetParam().path));
}

INSTANTIATE_TEST_SUITE_P(
    Pages, DownloadPathTest,
    testing::Values(
        // clang-format off
        PathRow{"Frame",
                "<iframe src=\"s/1a2b?pwd=x&amp;y=%20\" frameborder=\"0\"></iframe>",
                // clang-format on
                "s/1a2b?pwd=x&amp;y=%20"},
        // Odd counts of three-byte UTF-8 characters before the markers: the two-byte
        // stepping search would step over them.
        PathRow{"Utf8BeforeBothMarkers",
                "<title>\xE4\xB8\x8B</title><iframe src=\"s/\xE8\xBD\xBD\" frameborder=\"0\">",
                "s/\xE8\xBD\xBD"},
        PathRow{"AnEarlierSourceStartsTheCut",
                "<img src=\"a.png\"><iframe src=\"s/1\" frameborder=\"0\">",
                "a.png\"><iframe src=\"s/1"},
        PathRow{"NoFrameborderNextToTheSource", "<iframe src=\"s/1\" width=\"9\">", ""},
        PathRow{"SingleQuotedSource", "<iframe src='s/1' frameborder='0'>", ""},
        PathRow{"EmptyPage", "", ""}),
    [](const testing::TestParamInfo<PathRow>& row) { return row.param.name; });

TEST(DownloadPathTest, Utf8PagesNeedTheExactCut) {
  // The fault the exact cut guards against: a path ending in a three-byte character, whose
  // last byte the stepping search pairs with the closing quote.
  Text page = "<iframe src=\"s/\xE4\xB8\x8B\" frameborder=\"0\">";
  ASSERT_NE(TextBetween(page, "src=\"", "\" frameborder"), "s/\xE4\xB8\x8B");
  EXPECT_EQ(DownloadPath(page), "s/\xE4\xB8\x8B");
}

TEST(FetchUpdateAnnouncementTest, GetsTheAddressAndCutsTheBody) {
  FakeHttp http;
  http.responses = {
      FakeHttp::Answer(std::string(Cp936("【number】v1.1【/number】【paper】n【/paper】").View()))};
  UpdateAnnouncement a = FetchUpdateAnnouncement(http, "http://blog.test/update-info");
  EXPECT_EQ(a.version, "v1.1");
  EXPECT_EQ(a.notes, "n");
  ASSERT_EQ(http.requests.size(), 1u);
  EXPECT_EQ(http.requests[0].method, "GET");
  EXPECT_EQ(http.requests[0].url, "http://blog.test:80/update-info");
}

TEST(FetchUpdateAnnouncementTest, NothingFetchedIsNoAnnouncementNotAnUpdate) {
  FakeHttp http;
  http.unscripted = FakeHttp::NoAnswer();
  UpdateAnnouncement a = FetchUpdateAnnouncement(http, "http://blog.test/update-info");
  EXPECT_EQ(a.version, "");
  EXPECT_EQ(CompareWithProgramVersion(a.version), UpdateOutcome::kNoAnnouncement);
}

TEST(FetchDownloadAddressTest, UnfetchableDownloadPageGivesTheBaseAlone) {
  FakeHttp http;
  http.unscripted = FakeHttp::NoAnswer();
  EXPECT_EQ(FetchDownloadAddress(http, "http://pan.test/s/abc", "https://share.test/"),
            "https://share.test/");
  ASSERT_EQ(http.requests.size(), 1u);
  EXPECT_EQ(http.requests[0].url, "http://pan.test:80/s/abc");
}

}  // namespace
}  // namespace tellavox
