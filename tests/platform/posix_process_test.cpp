#include "platform/linux/posix_process.h"

#include <gtest/gtest.h>

#include <string>

namespace tellavox {
namespace {

// The program's own file, read once from /proc/self/exe: the restart starts it again and the
// US dictionary is found beside it.
TEST(PosixProcessTest, ExecutablePathNamesTheRunningProgram) {
  PosixProcess process;
  const std::string path = process.ExecutablePath();
  EXPECT_TRUE(path.starts_with("/")) << path;
  EXPECT_TRUE(path.ends_with("/tellavox_platform_tests")) << path;
}

}  // namespace
}  // namespace tellavox
