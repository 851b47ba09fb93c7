#include <dlfcn.h>
#include <gtest/gtest.h>

#include "platform/linux/espeak/espeak_engine.h"

// In a binary of its own, so that no other test has loaded the library first.

namespace tellavox {
namespace {

bool LibraryMapped() {
  void* handle = dlopen("libespeak-ng.so.1", RTLD_NOW | RTLD_NOLOAD);
  if (handle == nullptr) return false;
  dlclose(handle);  // drops only the reference RTLD_NOLOAD just took
  return true;
}

TEST(EspeakLoadTest, LoadsTheLibraryOnlyWhenFirstAsked) {
  ASSERT_FALSE(LibraryMapped()) << "something in this binary links libespeak-ng";
  { EspeakEngine unused; }
  EXPECT_FALSE(LibraryMapped()) << "making and destroying an engine loaded it";

  EspeakEngine engine;
  EXPECT_EQ(engine.ToIpa("", Accent::kBritish), "");
  EXPECT_FALSE(LibraryMapped()) << "an empty text needs no synthesiser";

  EXPECT_TRUE(engine.Available());
  EXPECT_TRUE(LibraryMapped());
  EXPECT_FALSE(engine.ToIpa("hello", Accent::kAmerican).empty());
}

}  // namespace
}  // namespace tellavox
