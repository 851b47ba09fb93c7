// The update decisions over the real libcurl client against a server on 127.0.0.1: the code
// page 936 tags arrive intact, the download page is requested at the announced address, and
// a page that cannot be fetched is no announcement.
#include <gtest/gtest.h>

#include <string>

#include "platform/codepage.h"
#include "tests/support/wire_test.h"
#include "update/update.h"

namespace tellavox {
namespace {

using UpdateWire = testing::WireTest;

TEST_F(UpdateWire, AnnouncedDownloadPageLeadsToTheSharedFile) {
  const std::string downloadPage = server.Url("/pan/abc");
  server.Serve("/update-info", 200,
               std::string(Utf8ToCp936("<p>公告</p>【number】v1.1【/number】"
                                       "【paper】1. 更快<br>\r\n2. 更稳【/paper】"
                                       "【website】" +
                                       downloadPage + "【/website】")
                               .View()),
               {}, "text/html; charset=gbk");
  server.Serve("/pan/abc", 200,
               "<html><title>\xE4\xB8\x8B\xE8\xBD\xBD</title>"
               "<iframe src=\"share/f/9?k=1\" frameborder=\"0\"></iframe></html>",
               {}, "text/html; charset=utf-8");

  UpdateAnnouncement a = FetchUpdateAnnouncement(http, Text(server.Url("/update-info")));
  EXPECT_EQ(a.version, "v1.1");
  EXPECT_EQ(a.notes, Utf8ToCp936("1. 更快<br>\r\n2. 更稳"));
  EXPECT_EQ(a.downloadPage, Text(downloadPage));
  EXPECT_EQ(CompareWithProgramVersion(a.version), UpdateOutcome::kUpdateAvailable);

  EXPECT_EQ(FetchDownloadAddress(http, a.downloadPage, "https://share.test/"),
            "https://share.test/share/f/9?k=1");
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].requestLine, "GET /update-info HTTP/1.1");
  EXPECT_EQ(requests[1].requestLine, "GET /pan/abc HTTP/1.1");
}

TEST_F(UpdateWire, PagesWithoutAVersionAreNoAnnouncement) {
  server.Serve("/moved", 404, "<html>not found</html>");
  struct Row {
    const char* name;
    std::string url;
  };
  const Row rows[] = {
      {"ErrorPage", server.Url("/moved")},
      {"NothingListening", "http://127.0.0.1:" + std::to_string(testing::ClosedPort()) + "/"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    UpdateAnnouncement a = FetchUpdateAnnouncement(http, Text(row.url));
    EXPECT_EQ(a.version, "");
    EXPECT_EQ(CompareWithProgramVersion(a.version), UpdateOutcome::kNoAnnouncement);
  }
}

}  // namespace
}  // namespace tellavox
