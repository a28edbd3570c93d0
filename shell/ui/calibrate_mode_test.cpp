// Command-line mode 7 run as a user would: the program itself on folders of FITS files.

#include <gtest/gtest.h>

#include <filesystem>

#include "improc/calibration_test_files.h"
#include "platform/process.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using caltest::FitsSpec;
using caltest::Light;
using caltest::ReadPixels;
using caltest::WriteFits;
using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;
using varnu::test::TempDir;

struct ProgramRun {
  ScopedDataDir data;
  TempDir dir;
  std::string lights = dir.str() + "/lights", masters = dir.str() + "/masters",
              out = dir.str() + "/out";
  platform::ProcessResult result;

  ProgramRun() {
    fs::create_directories(lights);
    fs::create_directories(masters);
  }
  void Lights(FitsSpec spec) {
    spec.width = 200;
    spec.height = 150;
    for (const char* name : {"l1.fit", "l2.fit", "l3.fit"}) WriteFits(lights + "/" + name, spec);
  }
  void Master(const std::string& name, double value, std::vector<std::string> cards) {
    FitsSpec s;
    s.width = 200;
    s.height = 150;
    s.value = value;
    s.cards = std::move(cards);
    WriteFits(masters + "/" + name, s);
  }
  void Run(std::vector<std::string> args) {
    platform::ProcessOptions options;
    options.stderrTarget.kind = platform::OutputKind::kCapture;
    result = platform::RunProcess(std::string(VARNU_TEST_BIN_DIR) + "/bin/varnu", args, options,
                                  60000);
    ASSERT_TRUE(result.started) << result.error;
    ASSERT_FALSE(result.timedOut);
  }
  std::string Log() const {
    const auto bytes = ReadFileBytes(data.path() / "auto_run" / "log_varnu.txt");
    return {bytes.begin(), bytes.end()};
  }
  std::vector<std::vector<unsigned char>> Inputs() const {
    std::vector<std::vector<unsigned char>> all;
    for (const std::string& folder : {lights, masters})
      for (const auto& e : fs::directory_iterator(folder)) all.push_back(ReadFileBytes(e.path()));
    return all;
  }
};

TEST(CalibrateModeUiTest, DarkChosenByExposureAndTemperatureIsSubtracted) {
  ProgramRun p;
  p.Lights(Light(1000));
  p.Master("d30.fit", 150, {"EXPTIME=30.0", "CCD-TEMP=-10.0"});
  p.Master("d60a.fit", 210, {"EXPTIME=60.0", "CCD-TEMP=-20.0"});
  p.Master("d60b.fit", 200, {"EXPTIME=60.0", "CCD-TEMP=-11.0"});
  const auto inputs = p.Inputs();
  p.Run({"7", "1", "\"" + p.masters + "\"", "0", "0", "0", "\"" + p.lights + "\"",
         "\"" + p.out + "\""});
  EXPECT_EQ(p.result.exitCode, 0) << p.result.errorOutput;
  const std::string log = p.Log();
  EXPECT_NE(log.find("Dark=[" + p.masters + "/d60b.fit]"), std::string::npos) << log;
  EXPECT_NE(log.find("Pedestal (offset)=[0] ADU"), std::string::npos) << log;
  for (const char* name : {"l1.fit", "l2.fit", "l3.fit"}) {
    const std::vector<std::uint16_t> pixels = ReadPixels(p.out + "/" + name);
    ASSERT_EQ(pixels.size(), 200u * 150u) << name;
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 800), 200 * 150) << name;
  }
  EXPECT_EQ(p.Inputs(), inputs);
}

TEST(CalibrateModeUiTest, WrongArgumentCountEndsWithTheMessageOnStandardError) {
  ProgramRun p;
  p.Run({"7", "1", p.masters, "0", "0", "0", p.lights});
  EXPECT_EQ(p.result.exitCode, 1);
  EXPECT_NE(p.result.errorOutput.find("Error: Expected [9] arguments; [8] were supplied."),
            std::string::npos)
      << p.result.errorOutput;
  EXPECT_FALSE(fs::exists(p.out));
}

TEST(CalibrateModeUiTest, LightsWithoutAFlatOfTheirFilterFailAndLeaveNothing) {
  ProgramRun p;
  p.Lights(Light(1000, "R"));
  p.Master("flat_v.fit", 20000, {"EXPTIME=5.0", "FILTER='V'"});
  const auto inputs = p.Inputs();
  p.Run({"7", "0", "0", p.masters, "0", "0", p.lights, p.out});
  EXPECT_EQ(p.result.exitCode, 1);
  EXPECT_NE(p.Log().find("Error: Unable to find a flat frame having filter=[R]"),
            std::string::npos);
  EXPECT_NE(p.result.errorOutput.find("Unable to find matching flat frames in specified "
                                      "directory; please verify calibration settings"),
            std::string::npos)
      << p.result.errorOutput;
  EXPECT_EQ(p.result.errorOutput.find("complete"), std::string::npos);
  EXPECT_TRUE(!fs::exists(p.out) || fs::is_empty(p.out));
  EXPECT_EQ(p.Inputs(), inputs);
}

}  // namespace
