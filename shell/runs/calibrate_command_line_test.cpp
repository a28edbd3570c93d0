/*
 * Checks how calibrate and resize command lines become a request, and how a request is then laid
 * over the stored run settings. Parsing returns the request as an optional and passes the image
 * folder and the error text back through references. Applying a request is tested on one that was
 * just parsed and on one built by hand, and the last test goes on to lay a script's requests over
 * the same run.
 */
#include "shell/runs/calibrate_command_line.h"

#include <gtest/gtest.h>

#include "improc/processing_run_settings.h"
#include "tests/test_support.h"

namespace {

// Puts the program name at index 0, so the first string given is argument 1, the mode number, and
// the checked counts include the name.
shell::CommandLine Args(std::vector<std::string> args) {
  args.insert(args.begin(), "varnu");
  return shell::CommandLine(std::move(args));
}

TEST(CalibrateCommandLine, MastersAndFlagsAreReadWithoutQuotes) {
  varnu::test::TempDir darks;
  struct Case {
    std::vector<std::string> args;
    // Kind 0 means no master, 1 a path that is not a folder, 2 a folder. Argument 4 has two uses:
    // a path gives the second master, while 1 asks for a pseudo flat and leaves the second kind at
    // 0.
    std::int32_t firstKind, secondKind;
    bool pseudoFlat, normalise, hotPixels, cpu;
  } cases[] = {
      {{"7", "1", "\"" + darks.str() + "\"", "0", "1", "0", "\"in\"", "\"out\""},
       2,
       0,
       false,
       true,
       false,
       true},
      {{"7", "0", darks.str() + "/d.fit", "1", "0", "1", "in", "out"},
       1,
       0,
       true,
       false,
       true,
       false},
      {{"7", "x", "0", darks.str(), "0", "0", "in", "out"}, 0, 2, false, false, false, false},
  };
  for (const Case& c : cases) {
    std::string folder, error;
    const auto r = ParseCalibrateCommandLine(Args(c.args), folder, error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->firstMasterKind, c.firstKind);
    EXPECT_EQ(r->secondMasterKind, c.secondKind);
    EXPECT_EQ(r->pseudoFlat, c.pseudoFlat);
    EXPECT_EQ(r->normalise, c.normalise);
    EXPECT_EQ(r->fixHotPixels, c.hotPixels);
    EXPECT_EQ(r->cpuOnly, c.cpu);
    EXPECT_TRUE(r->calibrate);
    EXPECT_EQ(folder, "in");
    EXPECT_EQ(r->outputFolder, "out");
    if (c.firstKind == 2) {
      EXPECT_EQ(r->firstMasterPath, darks.str());
    }
  }
  std::string folder, error;
  // Seven strings and the program name make 8, one short of the 9 required.
  EXPECT_FALSE(
      ParseCalibrateCommandLine(Args({"7", "1", "a", "b", "0", "0", "in"}), folder, error));
  EXPECT_EQ(error, "Error: Expected [9] arguments; [8] were supplied.");
}

TEST(CalibrateCommandLine, ResizeNumbersBecomeIndexesOfTheRun) {
  std::string folder, error;
  const auto r = ParseResizeCommandLine(
      Args({"8", "1", "640", "480", "1", "2", "3", "x", "2", "5", "1", "\"in\"", "out"}), folder,
      error);
  ASSERT_TRUE(r) << error;
  EXPECT_TRUE(r->resize);
  EXPECT_FALSE(r->calibrate);
  EXPECT_EQ(folder, "in");
  ProcessingRunSettings run;
  // Set beforehand to show that applying the request replaces the stored resize settings, not just
  // the numbers named. The arguments 2, 5 and 1 arrive one lower, as 1, 4 and 0, and the x reads
  // as 0.
  run.resize.unitPercent = true;
  ApplyCalibrateRequest(*r, run);
  const ResizeSettings expected{640, 480, 1, 2, 3, 0, 1, 4, 0, false};
  EXPECT_EQ(run.resize, expected);
  EXPECT_EQ(run.requestedFolder, "out");
  EXPECT_EQ(ResizeFactorFromIndex(run.resize.horizontalDivisions), 1);  // 5 counts as 1
  EXPECT_FALSE(ParseResizeCommandLine(Args({"8", "1"}), folder, error));
  EXPECT_EQ(error, "Error: Expected [14] arguments; [3] were supplied.");
}

TEST(CalibrateCommandLine, RequestsOverTheStoredSettings) {
  CalibrateRequest request;
  request.calibrate = true;
  request.firstMasterKind = 2;
  request.firstMasterPath = "darks";
  request.pseudoFlat = true;
  request.normalise = true;
  request.outputFolder = "out";
  ProcessingRunSettings run;
  run.calibration.biasMode = 1;
  // The request has no second master, so this stored 1 must drop to 0.
  run.calibration.flatMode = 1;
  ApplyCalibrateRequest(request, run);
  EXPECT_EQ(run.calibration.biasMode, 1);  // not the request's
  EXPECT_EQ(run.calibration.flatMode, 0);
  EXPECT_EQ(run.calibration.darkMode, 2);
  EXPECT_TRUE(run.calibration.pseudoFlat);
  EXPECT_EQ(run.requestedFolder, "out");
  ScriptCalibrationRequest script;
  script.settings.invertPixels = true;
  // The script's settings replace the calibration as a whole, so nothing of the request applied
  // before survives, and the folder becomes the one of the resize request.
  ApplyScriptRequests(script, ScriptResizeRequest{{}, "tiles"}, run);
  EXPECT_EQ(run.calibration, script.settings);
  EXPECT_EQ(run.requestedFolder, "tiles");
}

}  // namespace
