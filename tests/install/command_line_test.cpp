// The command line's outcomes: which arguments open the window, which end the program at
// once and with which exit code. What is printed is checked on the installed program
// (layout_test.sh).
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tellavox {
namespace {

struct CommandLineRow {
  const char* name;
  std::vector<std::string> args;  // after the program name
  std::optional<int> exitCode;    // nothing: the window opens
};
void PrintTo(const CommandLineRow& row, std::ostream* os) { *os << row.name; }

class CommandLineTest : public testing::TestWithParam<CommandLineRow> {};

TEST_P(CommandLineTest, EndsOrOpensTheWindow) {
  std::vector<std::string> args = {"tellavox"};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  EXPECT_EQ(HandleCommandLine(static_cast<int>(args.size()), argv.data()), GetParam().exitCode);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Rows, CommandLineTest, testing::Values(
    CommandLineRow{"NoOption",             {},                          std::nullopt},
    CommandLineRow{"EndOfOptionsOnly",     {"--"},                      std::nullopt},
    CommandLineRow{"Help",                 {"--help"},                  0},
    CommandLineRow{"ShortHelp",            {"-h"},                      0},
    CommandLineRow{"Version",              {"--version"},               0},
    CommandLineRow{"ShortVersion",         {"-v"},                      0},
    CommandLineRow{"VersionAndHelp",       {"--version", "--help"},     0},
    CommandLineRow{"UnknownLong",          {"--bogus"},                 2},
    CommandLineRow{"UnknownShort",         {"-x"},                      2},
    CommandLineRow{"HelpJoinedToUnknown",  {"-hx"},                     2},
    CommandLineRow{"Argument",             {"hello"},                   2},
    CommandLineRow{"ArgumentAfterEnd",     {"--", "hello"},             2},
    CommandLineRow{"ValueForHelp",         {"--help=yes"},              2},
    CommandLineRow{"VersionAndArgument",   {"--version", "hello"},      2},
    CommandLineRow{"Paused",               {"--paused"},                std::nullopt},
    CommandLineRow{"AutostartAndPaused",   {"--autostart", "--paused"}, std::nullopt},
    CommandLineRow{"ValueForPaused",       {"--paused=yes"},            2},
    CommandLineRow{"PausedAndArgument",    {"--paused", "hello"},       2},
    // Qt's own options are not read either: they would change the window.
    CommandLineRow{"QtPlatformOption",     {"-platform", "offscreen"},  2}),
    [](const testing::TestParamInfo<CommandLineRow>& row) { return row.param.name; });
// clang-format on

// What the window is told of how it starts.
TEST(CommandLineOptionsTest, PausedAndAutostartAreEachReadOnTheirOwn) {
  const std::vector<std::pair<std::vector<std::string>, StartOptions>> rows = {
      {{}, {false, false}},
      {{"--paused"}, {true, false}},
      {{"--autostart"}, {false, true}},
      {{"--autostart", "--paused"}, {true, true}},
  };
  for (const auto& [given, expected] : rows) {
    std::vector<std::string> args = {"tellavox"};
    args.insert(args.end(), given.begin(), given.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    StartOptions options{!expected.paused, !expected.autostart};
    EXPECT_EQ(HandleCommandLine(static_cast<int>(args.size()), argv.data(), &options),
              std::nullopt);
    EXPECT_EQ(options.paused, expected.paused) << args.size();
    EXPECT_EQ(options.autostart, expected.autostart) << args.size();
  }
}

}  // namespace
}  // namespace tellavox
