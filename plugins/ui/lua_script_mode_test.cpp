// Command-line mode 17 runs as a user would: the program itself, a script and a folder of FITS
// files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "improc/calibration_test_files.h"
#include "shell/ui/program_process.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;

struct ScriptRun {
  varnu::test::ScopedDataDir data;
  varnu::test::TempDir dir;
  std::string images = dir.str() + "/images";
  std::string script = dir.str() + "/s.lua";

  explicit ScriptRun(int frames = 3) {
    fs::create_directories(images);
    for (int n = 1; n <= frames; ++n) {
      caltest::FitsSpec s;
      s.width = 64;
      s.height = 48;
      s.pixels.assign(64 * 48, 1000.0 + n);
      s.cards = {"EXPTIME=30.0", "DATE-OBS='2024-03-01T20:0" + std::to_string(n) + ":00.000'"};
      caltest::WriteFits(images + "/f" + std::to_string(n) + ".fit", s);
    }
  }
  void Script(const std::string& code) { std::ofstream(script) << code; }
};

TEST(LuaScriptModeUiTest, ScriptLoadsTheFolderAndRunsTheTracker) {
  ScriptRun r;
  r.Script(R"(
    host.log('count ' .. host.images.get_count())
    host.images.load(function(ok, text)
      host.log('load ' .. tostring(ok) .. ' ' .. text)
      host.tracker.synthetic(function(ok2, text2)
        host.log('tracker ' .. tostring(ok2) .. ' ' .. text2)
        host.exit()
      end)
    end)
  )");
  // The path in double quotes loses them, as a shell would leave them.
  const auto result = RunVarnu({"17", "1", "\"" + r.script + "\"", r.images}, 600000);
  EXPECT_EQ(result.exitCode, 0) << result.errorOutput;
  const std::string log = AutoRunLogText(r.data.path());
  std::size_t at = 0;
  for (const char* line : {"count 3", "load true Success", "tracker "}) {
    at = log.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << log;
  }
}

TEST(LuaScriptModeUiTest, ScriptWithoutExitEndsWhenItsWorkIsDone) {
  ScriptRun r;
  r.Script("host.images.load(function(ok, text) host.log('done ' .. text) end)");
  const auto result = RunVarnu({"17", "1", r.script, r.images}, 120000);
  EXPECT_EQ(result.exitCode, 0) << result.errorOutput;
  EXPECT_NE(AutoRunLogText(r.data.path()).find("done Success"), std::string::npos);
}

TEST(LuaScriptModeUiTest, FailuresEndWithTheirReason) {
  struct Case {
    std::vector<std::string> args;
    const char* script;
    std::string line;
  };
  ScriptRun r(1);
  const Case cases[] = {
      {{"17", "1", r.script}, "", "Error: Expected [5] arguments; [4] were supplied."},
      {{"17", "1", r.dir.str() + "/missing.lua", r.images},
       "",
       "Specified path to script file does not exist."},
      {{"17", "1", r.script, r.images}, "error('broken script')", "broken script"},
      {{"17", "1", r.script, r.images},
       "local f = io.open('/etc/passwd')",
       "attempt to index a nil value (global 'io')"},
  };
  for (const Case& c : cases) {
    r.Script(c.script);
    const auto result = RunVarnu(c.args, 120000);
    EXPECT_NE(result.exitCode, 0) << c.line;
    EXPECT_NE(result.errorOutput.find(c.line) == std::string::npos
                  ? AutoRunLogText(r.data.path()).find(c.line)
                  : 0,
              std::string::npos)
        << c.line << "\n"
        << result.errorOutput;
  }
}

}  // namespace
