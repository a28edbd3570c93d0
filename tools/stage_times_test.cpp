// scripts/stage_times, the stage table of scripts/run: each stage of an automatic run's log
// under the name a user knows, with the seconds from its first line to the next stage's.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/process.h"
#include "tests/test_paths.h"
#include "tests/test_support.h"

namespace {

using varnu::test::TempDir;

// One line of the made-up log. The hour is fixed at 20, so second must stay below 3600; 62 becomes
// the stamp 20:01:02.
struct LogLine {
  int second;  // past 20:00:00
  const char* text;
};

// The log as the program writes it: a time stamp before each line, CR LF line ends.
std::string StageTimes(const std::vector<LogLine>& lines) {
  TempDir dir;
  // The first line carries no time, so each run also checks that the script copes with such a line
  // and counts nothing for it.
  std::string text = "Auto Run log, no stamp\r\n";
  for (const LogLine& line : lines) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "[03/01/2024 20:%02d:%02d]: ", line.second / 60,
                  line.second % 60);
    text += stamp + std::string(line.text) + "\r\n";
  }
  const std::string path = dir.str() + "/log_varnu.txt";
  varnu::test::WriteFileBytes(path, {text.begin(), text.end()});
  platform::ProcessOptions options;
  // Both streams are captured: the tests compare the table, and the error text explains an exit
  // code other than 0.
  options.stdoutTarget.kind = platform::OutputKind::kCapture;
  options.stderrTarget.kind = platform::OutputKind::kCapture;
  const std::vector<std::string> args = {varnu::test::SourceDir() + "/scripts/stage_times", path};
  const platform::ProcessResult r = platform::RunProcess("/bin/bash", args, options);
  EXPECT_EQ(r.exitCode, 0) << r.errorOutput;
  return r.output;
}

// Builds one expected row; its widths must match the script's to the character. The longest name
// used, "from first to last log line", has 27 characters and fits the 28 columns.
std::string Row(const std::string& stage, int seconds) {
  char row[64];
  std::snprintf(row, sizeof row, "  %-28s %4d s\n", stage.c_str(), seconds);
  return row;
}

TEST(StageTimesTest, EachStageUnderItsOwnWordsWithItsSeconds) {
  const std::string table = StageTimes({
      {0, "HandleCmdLine: Auto Run mode 1"},
      {1, "BeginProcessing: LoadOverrideFile(...) [OK]"},
      {2, "CheckFileCount: 12 image(s) identified"},
      {3, "PerformImageSelection: Use all images [OK]"},
      {4, "HandleTracker: Proceeding to start tracker..."},
      {5, "Total number of motion vectors = 264 (limits)"},
      {14, "HandleVerify: Creating output directory..."},
      {15, "HandleCatalogLoaded: Catalog loaded OK"},
      {16, "HandleConfidenceTracks: Track confidence computed OK"},
      {17, "HandleStepKnownObjects: Loading known objects..."},
      {20, "HandleStepKnownObjects: Matching known objects..."},
      {21, "HandleCreateObs: Creating observations..."},
      {25, "HandleSaveTracks: Saving tracks..."},
      {26, "HandleAutoRunFinished: Auto Run completed."},
      {28, "HandleAutoRunFinished: Closing program per user settings"},
  });
  // Lines that open no new stage count towards the running one: the tracker begins at 4 and verify
  // at 14, so the motion vector line at 5 leaves it 10 s. The two known-objects lines at 17 and 20
  // share one row that lasts until 21, 4 s.
  EXPECT_EQ(table, Row("start-up", 1) + Row("preparation", 2) + Row("image selection", 1) +
                       Row("tracker", 10) + Row("verify", 1) + Row("catalog loaded", 1) +
                       Row("confidence", 1) + Row("known objects", 4) + Row("observations", 4) +
                       Row("save tracks", 1) + Row("finish", 2) +
                       Row("from first to last log line", 28));
}

// Express mode's steps before the tracker, and a step the table has no word for.
TEST(StageTimesTest, ExpressStepsAndAnUnnamedStep) {
  const std::string table = StageTimes({
      {0, "Beginning Express mode..."},
      {2, "HandlePlateSolve: Solving 12 images"},
      {62, "HandleStepEvalImages: Evaluating images"},
      {70, "HandleSomethingNew: begun"},
      {71, "HandleTracker: Proceeding to start tracker..."},
      {73, "HandleTracker: done"},
  });
  // Plate solving runs from 2 to 62, across a minute, and gives 60 s. The unnamed step keeps the
  // log's own word, and the second tracker line only ends the last stage: 73 - 71 = 2.
  EXPECT_EQ(table, Row("express mode", 2) + Row("plate solving", 60) + Row("image evaluation", 8) +
                       Row("HandleSomethingNew", 1) + Row("tracker", 2) +
                       Row("from first to last log line", 73));
}

// Without a stage line even the total row is left out, and the script must still exit with 0.
TEST(StageTimesTest, ALogWithoutStagesGivesNoRows) {
  EXPECT_EQ(StageTimes({{0, "CheckFileCount: 3 image(s) identified"}}), "");
}

}  // namespace
