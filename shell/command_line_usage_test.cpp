#include "shell/command_line_usage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/process.h"
#include "shell/command_line.h"
#include "tests/test_paths.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;

// Each mode the usage lists takes the arguments it names: its required ones (plus the program
// and the mode) are the count the mode expects, with the optional one its other count.
TEST(CommandLineUsageTest, EachListedModeNamesTheArgumentsItsCountChecks) {
  for (const shell::ModeUsage& usage : shell::ModeUsages()) {
    SCOPED_TRACE(usage.mode);
    const std::optional<shell::ModeInfo> info = shell::FindModeInfo(usage.mode);
    ASSERT_TRUE(info);
    const std::string_view args = usage.arguments;
    const auto all = static_cast<int>(std::count(args.begin(), args.end(), '<'));
    const auto optional = static_cast<int>(std::count(args.begin(), args.end(), '['));
    EXPECT_EQ(all - optional + 2, info->argc) << args;
    EXPECT_EQ(optional == 0 ? 0 : all + 2, info->alternateArgc) << args;
    EXPECT_NE(shell::CommandLineUsage().find(std::to_string(usage.mode) + " " + std::string(args)),
              std::string::npos);
  }
}

// `varnu --help` prints the usage, writes nothing into the data folder and ends with 0; a
// mode's argument that reads as an option is left to the mode.
TEST(CommandLineUsageTest, TheProgramPrintsItsUsageForHelp) {
  const fs::path program = fs::path(varnu::test::BinDir()) / "bin/varnu";
  ASSERT_TRUE(fs::exists(program)) << program;
  varnu::test::TempDir data;
  platform::ProcessOptions options;
  options.stdoutTarget.kind = platform::OutputKind::kCapture;
  options.stderrTarget.kind = platform::OutputKind::kCapture;
  options.extraEnvironment = {"VARNU_DATA_DIR=" + data.str(), "QT_QPA_PLATFORM=offscreen"};
  for (const std::string ask : {"--help", "-h"}) {
    SCOPED_TRACE(ask);
    const platform::ProcessResult run = platform::RunProcess(program, {&ask, 1}, options, 60000);
    EXPECT_EQ(run.exitCode, 0) << run.errorOutput;
    EXPECT_EQ(run.output, shell::CommandLineUsage());
    EXPECT_EQ(run.errorOutput, "");
  }
  EXPECT_TRUE(fs::is_empty(data.path()));
  const std::vector<std::string> mode = {"15", "--help"};
  const platform::ProcessResult run = platform::RunProcess(program, mode, options, 60000);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.output.find("usage: varnu"), std::string::npos) << run.output;
  EXPECT_NE(run.errorOutput.find("Expected [6] arguments; [3] were supplied."), std::string::npos)
      << run.errorOutput;
}

}  // namespace
