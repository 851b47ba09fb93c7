// The command line's outcomes: which arguments open the window, which end the program at
// once and with which exit code. What is printed is checked on the installed program
// (layout_test.sh).
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tellavox {
namespace {

struct CommandLineRow {
  std::vector<std::string> args;  // after the program name
  std::optional<int> exitCode;    // nothing: the window opens
};

class CommandLineTest : public testing::TestWithParam<CommandLineRow> {};

TEST_P(CommandLineTest, EndsOrOpensTheWindow) {
  std::vector<std::string> args = {"tellavox"};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  EXPECT_EQ(HandleCommandLine(static_cast<int>(args.size()), argv.data()), GetParam().exitCode);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CommandLineTest,
    testing::Values(CommandLineRow{{}, std::nullopt}, CommandLineRow{{"--"}, std::nullopt},
                    CommandLineRow{{"--help"}, 0}, CommandLineRow{{"-h"}, 0},
                    CommandLineRow{{"--version"}, 0}, CommandLineRow{{"-v"}, 0},
                    CommandLineRow{{"--version", "--help"}, 0}, CommandLineRow{{"--bogus"}, 2},
                    CommandLineRow{{"-x"}, 2}, CommandLineRow{{"-hx"}, 2},
                    CommandLineRow{{"hello"}, 2}, CommandLineRow{{"--", "hello"}, 2},
                    CommandLineRow{{"--help=yes"}, 2}, CommandLineRow{{"--version", "hello"}, 2},
                    // Qt's own options are not read either: they would change the window.
                    CommandLineRow{{"-platform", "offscreen"}, 2}));

}  // namespace
}  // namespace tellavox
