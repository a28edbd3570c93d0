#include "tracker/eval_results_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/test_support.h"
#include "tracker/threshold_steps_test_set.h"

namespace {

using varnu::test::Put;

ThresholdStepResult Step(double fwhm, double snr, double mag, int sensitivity, int granularity) {
  return TestStep(fwhm, snr, mag, sensitivity, granularity, 12.5 + sensitivity,
                  1000.0 + granularity, 7 + sensitivity);
}

// A results file written field by field: one group of two steps, a second without steps.
std::vector<unsigned char> HandFile(std::int32_t version) {
  std::vector<unsigned char> f(4 + 80 + 8 + 4 + 30 + 2 * 96 + 30, 0);
  Put<std::int32_t>(f, 0, version);
  Put<std::int64_t>(f, 4, 1000);
  Put<std::int64_t>(f, 12, 1095);
  f[20] = 1;
  Put<std::int32_t>(f, 24, 2);
  Put<std::int32_t>(f, 92, 2);
  std::size_t g = 96;
  Put<double>(f, g, 2.5);
  Put<double>(f, g + 8, 1.3);
  Put<double>(f, g + 16, 17.75);
  f[g + 24] = 0;
  f[g + 25] = 1;
  Put<std::int32_t>(f, g + 26, 2);
  for (int i = 0; i < 2; ++i) {
    const std::size_t s = g + 30 + 96 * i;
    Put<double>(f, s, 2.5);
    Put<double>(f, s + 8, 1.3);
    Put<std::int32_t>(f, s + 28, 5 * i);
    Put<std::int32_t>(f, s + 32, 40);
    Put<double>(f, s + 40, 55.0 + i);
    Put<std::int32_t>(f, s + 56, 3);
  }
  g += 30 + 2 * 96;
  Put<double>(f, g, 4.0);
  Put<double>(f, g + 8, 0.8);
  return f;
}

TEST(EvalResultsFileTest, GroupsTakeStepsOfExactlyTheirSize) {
  const std::vector<ThresholdStepResult> steps = {
      Step(3.0, 0.8, 0, 0, 20),     Step(3.0, 1.3, 0, 0, 20), Step(3.0, 0.8, 0, 5, 20),
      Step(3.0, 0.8, 18.2, 10, 20), Step(3.0, 1.3, 0, 5, 20),
  };
  const auto groups = GroupResults(steps);
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0].snr, 0.8);
  ASSERT_EQ(groups[0].steps.size(), 2u);
  EXPECT_EQ(groups[0].steps[1].sensitivity, 5);
  EXPECT_EQ(groups[1].snr, 1.3);
  EXPECT_EQ(groups[1].steps.size(), 2u);
  EXPECT_EQ(groups[2].magnitude, 18.2);
  EXPECT_EQ(groups[2].magnitudeComputed, 1);
  EXPECT_EQ(groups[2].fwhmUnit, 1);
  EXPECT_EQ(OtherMagText(groups[2]), "---");
  EXPECT_EQ(GroupTitle(groups[2]), "Detection of FWHM=3.00, SNR=0.80 [Mag=18.20]");
  EXPECT_EQ(GroupTitle(groups[0]), "Detection of FWHM=3.00, SNR=0.80");
}

TEST(EvalResultsFileTest, ComparisonTakesTheFirstGroupWithinAThousandthInBothSizes) {
  const struct {
    const char* name;
    double dFwhm, dSnr;
    const char* text;
  } cases[] = {
      {"same size", 0.0, 0.0, "18.00 (0.50)"},
      {"half a thousandth off", 0.0005, -0.0005, "18.00 (0.50)"},
      {"FWHM off by 0.002: the next group", 0.002, 0.0, "17.00 (1.50)"},
      {"SNR off by 0.002: the next group", 0.0, -0.002, "17.00 (1.50)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto groups = GroupResults(std::vector{Step(3.0, 1.3, 18.5, 0, 20)});
    const auto others = GroupResults(
        std::vector{Step(3.0 + c.dFwhm, 1.3 + c.dSnr, 18.0, 0, 20), Step(3.0, 1.3, 17.0, 0, 20)});
    CompareGroups(groups, others);
    EXPECT_EQ(groups[0].compared, 1);
    EXPECT_EQ(OtherMagText(groups[0]), c.text);
  }
  // Without a match an earlier comparison is gone.
  auto groups = GroupResults(std::vector{Step(3.0, 1.3, 18.5, 0, 20)});
  groups[0].compared = 1;
  groups[0].comparisonMagnitude = 99.0;
  CompareGroups(groups, GroupResults(std::vector{Step(3.002, 1.3, 18.0, 0, 20)}));
  EXPECT_EQ(groups[0].compared, 0);
  EXPECT_EQ(groups[0].comparisonMagnitude, 0.0);
  EXPECT_EQ(OtherMagText(groups[0]), "---");
}

TEST(EvalResultsFileTest, FieldsAreReadFromTheirOffsets) {
  EvalResultsFile file;
  ASSERT_EQ(DecodeEvalResultsFile(HandFile(kEvalResultsFileVersion), file),
            EvalResultsReadError::kNone);
  EXPECT_EQ(file.summary.startTime, 1000);
  EXPECT_EQ(file.summary.endTime, 1095);
  EXPECT_EQ(file.summary.started, 1);
  EXPECT_EQ(file.summary.iterations, 2);
  ASSERT_EQ(file.groups.size(), 2u);
  const TargetSizeGroup& g = file.groups[0];
  EXPECT_EQ(g.fwhm, 2.5);
  EXPECT_EQ(g.snr, 1.3);
  EXPECT_EQ(g.magnitude, 17.75);
  EXPECT_EQ(g.fwhmUnit, 0);
  EXPECT_EQ(g.magnitudeComputed, 1);
  EXPECT_EQ(g.compared, 0);
  ASSERT_EQ(g.steps.size(), 2u);
  EXPECT_EQ(g.steps[1].sensitivity, 5);
  EXPECT_EQ(g.steps[1].granularity, 40);
  EXPECT_EQ(g.steps[1].percentDetected, 56.0);
  EXPECT_EQ(g.steps[1].numTracks, 3);
  EXPECT_EQ(file.groups[1].fwhm, 4.0);
  EXPECT_TRUE(file.groups[1].steps.empty());
  EXPECT_EQ(EncodeEvalResultsFile(file), HandFile(kEvalResultsFileVersion));
}

TEST(EvalResultsFileTest, BadFilesLeaveTheResults) {
  auto cut = HandFile(kEvalResultsFileVersion);
  cut.resize(cut.size() - 31);  // into the first group's second step
  auto manyGroups = HandFile(kEvalResultsFileVersion);
  Put<std::int32_t>(manyGroups, 92, 0x7fffffff);
  auto manySteps = HandFile(kEvalResultsFileVersion);
  Put<std::int32_t>(manySteps, 96 + 26, 1 << 30);
  auto negative = HandFile(kEvalResultsFileVersion);
  Put<std::int32_t>(negative, 96 + 26, -1);
  const struct {
    const char* name;
    std::vector<unsigned char> bytes;
    EvalResultsReadError error;
  } cases[] = {
      {"other version", HandFile(0x20000), EvalResultsReadError::kUnsupportedVersion},
      {"empty", {}, EvalResultsReadError::kCannotOpen},
      {"cut short", cut, EvalResultsReadError::kCannotOpen},
      {"group count past the end", manyGroups, EvalResultsReadError::kCannotOpen},
      {"step count past the end", manySteps, EvalResultsReadError::kCannotOpen},
      {"negative step count", negative, EvalResultsReadError::kCannotOpen},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EvalResultsFile file;
    file.groups.resize(3);
    EXPECT_EQ(DecodeEvalResultsFile(c.bytes, file), c.error);
    EXPECT_EQ(file.groups.size(), 3u);
  }
  EvalResultsFile file;
  EXPECT_EQ(LoadEvalResultsFile("/nonexistent/results.dat", file),
            EvalResultsReadError::kCannotOpen);
}

TEST(EvalResultsFileTest, SavedFileLoadsBack) {
  varnu::test::TempDir dir;
  EvalResultsFile file;
  file.summary.startTime = 5;
  file.summary.endTime = 65;
  file.summary.started = 1;
  file.summary.iterations = 3;
  file.groups = GroupResults(
      std::vector{Step(3.0, 0.8, 0, 0, 20), Step(3.0, 1.3, 0, 0, 20), Step(3.0, 0.8, 0, 5, 20)});
  const std::string path = dir.str() + "/results.dat";
  ASSERT_TRUE(SaveEvalResultsFile(path, file));
  EvalResultsFile read;
  ASSERT_EQ(LoadEvalResultsFile(path, read), EvalResultsReadError::kNone);
  EXPECT_EQ(EncodeEvalResultsFile(read), EncodeEvalResultsFile(file));
  ASSERT_EQ(read.groups.size(), 2u);
  EXPECT_EQ(read.groups[0].steps.size(), 2u);
  EXPECT_EQ(read.summary.iterations, 3);
}

TEST(EvalResultsFileTest, CsvHasOneLinePerStep) {
  auto groups = GroupResults(std::vector{Step(3.0, 0.8, 0, 10, 65), Step(2.5, 1.3, 18.25, 0, 20),
                                         Step(3.0, 0.8, 0, 15, 65)});
  EXPECT_EQ(EvalResultsCsv(groups),
            "FWHM,SNR,Mag,Sensitivity,Granularity,PctDetected,NumTracks,Time(ms)\r\n"
            "3.000000,0.800000,0.000000,10,65,22.500000,17,1065.000000\r\n"
            "3.000000,0.800000,0.000000,15,65,27.500000,22,1065.000000\r\n"
            "2.500000,1.300000,18.250000,0,20,12.500000,7,1020.000000\r\n");
  groups[0].steps[0].timeMs = 1e300;  // printed whole
  EXPECT_GT(EvalResultsCsv(groups).size(), 300u);
}

}  // namespace
