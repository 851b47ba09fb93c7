/*
 * Checks the address set built from a root: a given root re-roots every address under it, and an
 * empty root yields the built-in addresses, each of them plain HTTP.
 */
#include "app/built_in_addresses.h"

#include <gtest/gtest.h>

#include "net/url.h"

namespace tellavox {
namespace {

// Each address is the root followed by a fixed path and, for search and voice, an open query key.
// This lets a local test server answer for every remote page.
TEST(AddressesTest, RootReRootsAllSix) {
  Addresses a = AddressesFor("http://127.0.0.1:18931");
  EXPECT_EQ(a.dictionarySearch, "http://127.0.0.1:18931/search?q=");
  EXPECT_EQ(a.connectivityTest, "http://127.0.0.1:18931/");
  EXPECT_EQ(a.updateInfo, "http://127.0.0.1:18931/update-info");
  EXPECT_EQ(a.downloadBase, "http://127.0.0.1:18931/share/");
  EXPECT_EQ(a.forumPage, "http://127.0.0.1:18931/forum");
  EXPECT_EQ(a.dictionaryVoice, "http://127.0.0.1:18931/voice?audio=");
}

TEST(AddressesTest, ProductionDictionaryIsPlainHttpEndingInItsQueryKey) {
  Addresses a = AddressesFor("");
  for (const Text* t : {&a.dictionarySearch, &a.connectivityTest, &a.updateInfo, &a.downloadBase,
                        &a.forumPage, &a.dictionaryVoice}) {
    EXPECT_EQ(TextLeft(*t, 7), "http://") << t->View();
  }
  EXPECT_EQ(TextRight(a.dictionarySearch, 10), "/search?q=");
}

// The built-in voice address is expected to share its host with the search address.
TEST(AddressesTest, VoiceIsInProductionOnTheSearchHost) {
  Addresses a = AddressesFor("");
  EXPECT_EQ(a.dictionaryVoice, "http://dict.youdao.com/dictvoice?audio=");
  EXPECT_EQ(UrlHost(a.dictionaryVoice), UrlHost(a.dictionarySearch));
}

}  // namespace
}  // namespace tellavox
