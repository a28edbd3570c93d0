// The artwork program as the build runs it: --help and unknown options make no folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/process.h"
#include "tests/test_paths.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

// Runs the built program once per case in a fresh temporary folder, then once more with a real
// folder to draw into. The help cases expect exit code 0, the refused ones 2 with the usage on
// standard error after the message.
TEST(ChartArtworkProgramTest, HelpPrintsTheUsageAndUnknownOptionsAreRefused) {
  const fs::path program = fs::path(varnu::test::BinDir()) / "varnu_chart_artwork";
  ASSERT_TRUE(fs::exists(program)) << program;
  struct Case {
    Args args;
    int exitCode;
    std::string errorStart;  // empty: nothing on standard error, the usage on standard output
  };
  const Case cases[] = {
      {{"--help"}, 0, ""},
      {{"-h"}, 0, ""},
      {{"out", "--help"}, 0, ""},
      {{"out", "--bogus"}, 2, "varnu_chart_artwork: unknown option --bogus\n"},
      {{}, 2, "varnu_chart_artwork: no folder given\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args.back());
    varnu::test::TempDir dir;
    platform::ProcessOptions options;
    // The relative folder "out" would be created here, so the emptiness check at the end of the
    // loop catches a program that makes it before it has looked at the later arguments.
    options.workingFolder = dir.path();
    options.stdoutTarget.kind = platform::OutputKind::kCapture;
    options.stderrTarget.kind = platform::OutputKind::kCapture;
    const platform::ProcessResult run = platform::RunProcess(program, c.args, options, 60000);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.errorOutput;
    const std::string& usage = c.errorStart.empty() ? run.output : run.errorOutput;
    EXPECT_NE(usage.find("usage: varnu_chart_artwork FOLDER..."), std::string::npos) << usage;
    EXPECT_TRUE(run.errorOutput.starts_with(c.errorStart)) << run.errorOutput;
    // Every string starts with the empty string, so the check above proves nothing for the help
    // cases and silence needs its own comparison.
    if (c.errorStart.empty()) {
      EXPECT_EQ(run.errorOutput, "");
    }
    EXPECT_TRUE(fs::is_empty(dir.path()));
  }

  // A folder is drawn into as before.
  varnu::test::TempDir dir;
  // The test does not create img itself, so the two files looked for below also show that the
  // program made the folder.
  const platform::ProcessResult drawn = platform::RunProcess(program, Args{dir.str() + "/img"});
  EXPECT_EQ(drawn.exitCode, 0) << drawn.errorOutput;
  EXPECT_TRUE(fs::is_regular_file(dir.path() / "img/symbols1.png"));
  EXPECT_TRUE(fs::is_regular_file(dir.path() / "img/artsat/sol.png"));
}

}  // namespace
