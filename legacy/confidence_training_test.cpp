/*
 * Runs the training-data functions on small raw files in a temporary folder, with message boxes
 * recorded so that their number and text can be checked. Line builds raw lines with the program's
 * own formatter, so the tests also tie the writer's field order to the parser's. The cases cover
 * which lines are accepted, how samples are ordered and split over the output files, and what is
 * reported when the raw file is missing or unusable.
 */
#include "legacy/confidence_training.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "review/confidence_label_line.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;

// The path contains a comma on purpose: the formatter has to replace it, or the line would have 29
// fields and be rejected. Features not set here keep their defaults.
std::string Line(ConfidenceLabel label, double peak, int number) {
  ConfidenceFeatures f;
  f.PeakFull = peak;     // F1, the vector's first value
  f.PeakHalfMin = 0.75;  // F2, its second
  f.BlobCountMax = 4.5;  // F18, its thirteenth
  f.RingCountMax = -2;   // F24, its last
  return FormatConfidenceLabelLine("C:\\data\\a,b.fits", number, label, f);
}

std::vector<std::string> Lines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

TEST(ConfidenceTrainingTest, SamplesLoadFromValidLinesOnly) {
  varnu::test::TempDir dir;
  varnu::test::MessageBoxRecorder boxes;
  std::string valid = Line(ConfidenceLabel::kTrueNormal, 1.5, 7);
  // Cuts the last value and the mark, then puts the mark back: 27 fields with a valid mark, so
  // only the field count can reject it.
  std::string shortLine = valid.substr(0, valid.rfind(',', valid.rfind(',') - 1)) + ",131071\r\n";
  // Keeps all 28 fields and changes only the mark, so this line tests the mark alone.
  std::string otherMark = valid.substr(0, valid.rfind(',')) + ",131070\r\n";
  std::ofstream(dir.path() / "conf-info-raw.dat") << valid << shortLine << otherMark;
  std::vector<ConfidenceSample> samples;
  ASSERT_TRUE(LoadConfidenceSamples(dir.str(), samples));
  ASSERT_EQ(samples.size(), 1u);
  EXPECT_EQ(samples[0].imagePath, "C:\\data\\a_b.fits");
  EXPECT_EQ(samples[0].trackNumber, 7);
  EXPECT_EQ(samples[0].features.Label, 1);
  EXPECT_EQ(samples[0].features.PeakHalfMin, 0.75);
  EXPECT_EQ(samples[0].features.BlobCountMax, 4.5);
  // The scaled values show the mapping: 1.5 becomes 0.5 and 0.75 becomes 0.25, while 4.5 ends at
  // the upper limit 1 and -2 at the lower limit 0.
  EXPECT_EQ(SvmTrainingLine(samples[0]).substr(0, 21), "+1 1:0.500000 2:0.250");
  EXPECT_NE(SvmTrainingLine(samples[0]).find(" 13:1.000000 "), std::string::npos);
  EXPECT_NE(SvmTrainingLine(samples[0]).find(" 16:0.000000\r\n"), std::string::npos);
  // Counting looks at line ends only, so the two rejected lines are included.
  EXPECT_EQ(CountConfidenceSamples(dir.str()), 3);
  EXPECT_TRUE(boxes.boxes().empty());
}

TEST(ConfidenceTrainingTest, TrainingFilesLeadWithTheImportantSamples) {
  varnu::test::TempDir dir;
  varnu::test::MessageBoxRecorder boxes;
  const ConfidenceLabel labels[] = {
      ConfidenceLabel::kFalseNormal,   ConfidenceLabel::kTrueImportant,
      ConfidenceLabel::kTrueNormal,    ConfidenceLabel::kFalseImportant,
      ConfidenceLabel::kTrueImportant, ConfidenceLabel::kFalseNormal};
  {
    std::ofstream out(dir.path() / "conf-info-raw.dat", std::ios::binary);
    // The peak identifies each sample in the output: 0.3 * i scales to 0.1 * i, so sample 3 shows
    // up as 0.3. Sample 4 gets 4.5 to exercise the clamping.
    for (int i = 0; i < 6; ++i) out << Line(labels[i], i == 4 ? 4.5 : 0.3 * i, i);
  }
  GenerateConfidenceFiles(dir.str());
  EXPECT_TRUE(boxes.boxes().empty());
  const auto combined = Lines(dir.path() / "svm-data-combined.txt");
  ASSERT_EQ(combined.size(), 6u);
  EXPECT_EQ(combined[0].substr(0, 13), "+1 1:0.100000");  // sample 1
  EXPECT_EQ(combined[1].substr(0, 13), "-1 1:0.300000");  // sample 3
  EXPECT_EQ(combined[2].substr(0, 13), "+1 1:1.000000");  // sample 4: 4.5 clamped
  // Samples 1, 2 and 4 carry the true labels; samples 0, 3 and 5 the false ones.
  EXPECT_EQ(Lines(dir.path() / "svm-data-true.txt").size(), 3u);
  EXPECT_EQ(Lines(dir.path() / "svm-data-false.txt").size(), 3u);
  for (const auto& l : Lines(dir.path() / "svm-data-false.txt")) EXPECT_EQ(l.substr(0, 2), "-1");
  const auto scored = Lines(dir.path() / "conf-info-scored.txt");
  ASSERT_EQ(scored.size(), 6u);
  // Sample 4 is still in fifth place because the scored file follows the raw file's order. Its
  // label, true and important, is stored as 0.
  EXPECT_EQ(scored[4].substr(0, 7), "0,4.50,");
  EXPECT_EQ(std::count(scored[4].begin(), scored[4].end(), ','), 25);
  EXPECT_EQ(scored[4].back(), '\r');
}

TEST(ConfidenceTrainingTest, MissingAndUnusableFilesAreReported) {
  varnu::test::TempDir dir;
  varnu::test::MessageBoxRecorder boxes;
  GenerateConfidenceFiles(dir.str());
  // Loading fails silently when the file is missing, so only the caller's box appears.
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "Unable to load object file");
  EXPECT_FALSE(StartNewConfidenceDataFile(dir.str(), 1700000000));
  EXPECT_EQ(ConfidenceSampleCountText(CountConfidenceSamples(dir.str())), "<empty>");

  boxes.clear();
  // Both lines have too few fields. The file counts two objects yet loads none, which gives the
  // loader's box followed by the caller's.
  std::ofstream(dir.path() / "conf-info-raw.dat") << "a,b,c\r\n1,2\r\n";
  EXPECT_EQ(ConfidenceSampleCountText(CountConfidenceSamples(dir.str())), "[2] objects stored");
  GenerateConfidenceFiles(dir.str());
  ASSERT_EQ(boxes.boxes().size(), 2u);
  EXPECT_EQ(boxes.boxes()[0].text, "Unsupported object file version");
  EXPECT_EQ(boxes.boxes()[1].text, "Unable to load object file");
  EXPECT_FALSE(fs::exists(dir.path() / "svm-data-combined.txt"));

  std::ofstream(dir.path() / "conf-info-raw_1700000001.dat") << "x";
  // The refused rename leaves the raw file in place, which the next call with a free name depends
  // on.
  EXPECT_FALSE(StartNewConfidenceDataFile(dir.str(), 1700000001));
  EXPECT_TRUE(StartNewConfidenceDataFile(dir.str(), 1700000000));
  EXPECT_TRUE(fs::exists(dir.path() / "conf-info-raw_1700000000.dat"));
  EXPECT_EQ(CountConfidenceSamples(dir.str()), 0);
}

}  // namespace
