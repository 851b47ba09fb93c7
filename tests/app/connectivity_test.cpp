#include "app/connectivity.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_internet.h"

namespace tellavox {
namespace {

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

}  // namespace
}  // namespace tellavox
