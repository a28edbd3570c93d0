// The automatic run as started by batch mode and the monitor queue: it takes the session's
// plate-solve password from its standard input when told to, and fails at once when the text
// there is not whole.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "astrometry/plate_solve_password_handoff.h"
#include "platform/process.h"
#include "tests/test_paths.h"
#include "tests/test_support.h"
#include "tracker/auto_run_settings.h"

namespace {

TEST(AutoRunPasswordHandoff, TheRunReadsThePasswordFromItsStandardInput) {
  varnu::test::ScopedDataDir data;
  varnu::test::ScopedEnv offscreen("QT_QPA_PLATFORM", "offscreen");
  ASSERT_TRUE(SaveAutoRunSettings(AutoRunSettings{}));
  varnu::test::TempDir dir;
  std::filesystem::create_directories(dir.path() / "night");
  const PasswordHandoff handoff = *HandOffSessionPassword(SessionPassword{"observer", "pw"});
  const std::string broken =
      "HandleCmdLine: the plate-solve password on standard input is incomplete";
  struct Case {
    std::string input;
    bool refused;
  } cases[] = {{handoff.standardInput, false}, {"observer\n", true}};
  for (const Case& c : cases) {
    platform::ProcessOptions options;
    options.stderrTarget.kind = platform::OutputKind::kCapture;
    options.extraEnvironment = {handoff.environmentEntry};
    options.standardInput = c.input;
    const std::vector<std::string> args{"1", (dir.path() / "night").string()};
    const platform::ProcessResult r =
        platform::RunProcess(varnu::test::BinDir() + "/bin/varnu", args, options, 120000);
    ASSERT_TRUE(r.started) << r.error;
    EXPECT_EQ(r.errorOutput.find(broken) != std::string::npos, c.refused) << r.errorOutput;
    if (c.refused) {
      EXPECT_EQ(r.exitCode, 1);
    }
    EXPECT_EQ(r.errorOutput.find("pw\n"), std::string::npos);
  }
}

}  // namespace
