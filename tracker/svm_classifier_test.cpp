#include "tracker/svm_classifier.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/process.h"
#include "tests/test_support.h"
#include "tracker/svm_settings.h"

namespace {

namespace fs = std::filesystem;
using varnu::test::MessageBoxRecorder;
using varnu::test::ScopedDataDir;
using varnu::test::TempDir;

const fs::path kSvmPredict = "/usr/bin/svm-predict";
const fs::path kSvmTrain = "/usr/bin/svm-train";

constexpr const char* kIncompatibleText =
    "The specified SVM .model file is not compatible with current version.\r\nPlease recreate "
    "training data to generate compatible model, or use the\r\ndefault confidence model "
    "available in Settings->Tracker";

// Every one of the 16 features set through one callback, in vector order.
ConfidenceFeatures WithFeatures(const std::function<double(int)>& value) {
  ConfidenceFeatures f;
  double* fields[] = {&f.PeakFull,        &f.PeakHalfMin,  &f.PeakHalfMax,     &f.PeakThirdMin,
                      &f.PeakThirdMid,    &f.PeakThirdMax, &f.AnnulusThirdMin, &f.AnnulusThirdMid,
                      &f.AnnulusThirdMax, &f.TrackPeak,    &f.BlobCountMin,    &f.BlobCountMid,
                      &f.BlobCountMax,    &f.RingCountMin, &f.RingCountMid,    &f.RingCountMax};
  for (int i = 0; i < 16; ++i) *fields[i] = value(i + 1);
  return f;
}

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

fs::path WriteProgram(const fs::path& path, const std::string& body) {
  WriteText(path, "#!/bin/sh\n" + body + "\n");
  fs::permissions(path, fs::perms::owner_all);
  return path;
}

std::vector<std::string> SvmFilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().starts_with("svm-"))
      names.push_back(entry.path().filename().string());
  return names;
}

std::vector<std::string> BoxTexts(const MessageBoxRecorder& boxes) {
  std::vector<std::string> texts;
  for (const auto& box : boxes.boxes()) {
    EXPECT_EQ(box.caption, "Error");
    EXPECT_FALSE(box.owner);
    texts.push_back(box.text);
  }
  return texts;
}

TEST(SvmClassifierTest, InputLineOfOneRecord) {
  const FeatureScaleTables tables = BuildFeatureScaleTables();
  const struct {
    ConfidenceFeatures record;
    std::int32_t label;
    std::string line;
  } cases[] = {
      {WithFeatures([](int n) { return 0.03 * n; }), 0,
       "+1 1:0.010000 2:0.020000 3:0.030000 4:0.040000 5:0.050000 6:0.060000 7:0.070000 "
       "8:0.080000 9:0.090000 10:0.100000 11:0.110000 12:0.120000 13:0.130000 14:0.140000 "
       "15:0.150000 16:0.160000\r\n"},
      {WithFeatures([](int n) { return n % 2 ? 4.5 : -1.0; }), 2,
       "-1 1:1.000000 2:0.000000 3:1.000000 4:0.000000 5:1.000000 6:0.000000 7:1.000000 "
       "8:0.000000 9:1.000000 10:0.000000 11:1.000000 12:0.000000 13:1.000000 14:0.000000 "
       "15:1.000000 16:0.000000\r\n"},
      {WithFeatures([](int) { return 3.0; }), 1,
       "+1 1:1.000000 2:1.000000 3:1.000000 4:1.000000 5:1.000000 6:1.000000 7:1.000000 "
       "8:1.000000 9:1.000000 10:1.000000 11:1.000000 12:1.000000 13:1.000000 14:1.000000 "
       "15:1.000000 16:1.000000\r\n"},
  };
  for (auto c : cases) {
    c.record.Label = c.label;
    EXPECT_EQ(SvmInputLine(c.record, tables), c.line);
  }
  FeatureScaleTables shorter = tables;
  shorter.divisors.pop_back();
  ConfidenceFeatures wrong;
  wrong.Label = 5;
  EXPECT_EQ(SvmInputLine(wrong, shorter), "-1\r\n");
}

TEST(SvmClassifierTest, OutputParser) {
  const std::string longLine = std::string(1023, 'x') + " 0.5 0.5";
  const struct {
    std::string text;
    std::vector<double> values;
  } cases[] = {
      {"labels 1 -1\n1 0.9 0.1\n-1 0.25 0.75\n", {0.9, 0.25}},
      {"labels 1 -1\r\n1 0.9 0.1\r\n-1 0.25 0.75\r\n", {0.9, 0.25}},
      {"labels 1 -1\r1 0.9 0.1\r-1 0.25 0.75", {0.9, 0.25}},
      {"1 0.9 0.1\n", {}},
      {"labels 1 -1\n1\n-1 4.5e-05 0.99995\n", {4.5e-05}},
      {"labels 1 -1\n" + longLine + "\n1 0.125 0.875\n", {0.125}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseSvmOutput(c.text), c.values) << c.text;
}

class SvmRunTest : public ::testing::Test {
 protected:
  void Store(const fs::path& program, const fs::path& primary, const fs::path& secondary = {},
             std::int32_t choice = 0) {
    ASSERT_TRUE(
        SaveTrackerSettings3({program.string(), primary.string(), secondary.string(), choice}));
  }
  fs::path Model(int linesWithLastFeature) {
    std::string text = "svm_type c_svc\nSV\n";
    for (int i = 0; i < linesWithLastFeature; ++i) text += "0.5 1:0.1 16:0.2\n";
    const fs::path path = tools_.path() / ("m" + std::to_string(linesWithLastFeature) + ".model");
    WriteText(path, text);
    return path;
  }

  ScopedDataDir data_;
  TempDir tools_;
  MessageBoxRecorder boxes_;
};

TEST_F(SvmRunTest, RefusalsBeforeTheRun) {
  const fs::path program = WriteProgram(tools_.path() / "svm-predict", "exit 0");
  const fs::path good = Model(3);
  const fs::path input = data_.path() / "svm-input-000001.txt";
  WriteText(input, "+1\r\n");
  const fs::path missing = tools_.path() / "missing";
  const struct {
    fs::path program, primary, secondary;
    std::int32_t choice;
    fs::path input;
    std::string text;
  } cases[] = {
      {{},
       good,
       {},
       0,
       input,
       "Path to 'svm-predict.exe' not specified\r\nPlease go to Settings->Tracker and specify "
       "its path."},
      {missing, good, {}, 0, input, "'svm-predict.exe' is not accessible at the specified path."},
      {program, {}, {}, 0, input, "Please specify an SVM .model file\r\nGo to Settings->Tracker"},
      {program, good, {}, 1, input, "Please specify an SVM .model file\r\nGo to Settings->Tracker"},
      {program, missing, {}, 0, input, "SVM .model file is not accessible at the specified path."},
      {program, Model(2), {}, 0, input, kIncompatibleText},
      {program, good, Model(2), 1, input, kIncompatibleText},
      {program, good, {}, 0, missing, "SVM input file missing from installation folder"},
  };
  for (const auto& c : cases) {
    boxes_.clear();
    Store(c.program, c.primary, c.secondary, c.choice);
    EXPECT_FALSE(RunSvmPredict(c.input.string()));
    EXPECT_EQ(BoxTexts(boxes_), std::vector<std::string>{c.text});
  }
  EXPECT_EQ(SvmFilesIn(data_.path()), std::vector<std::string>{"svm-input-000001.txt"});
}

// The stand-in records how it was started and writes only the label line.
TEST_F(SvmRunTest, ProgramRunsInItsOwnFolderAndShortOutputIsRefused) {
  const fs::path program = WriteProgram(tools_.path() / "svm-predict",
                                        "pwd > started.txt\n"
                                        "for a in \"$@\"; do echo \"$a\" >> started.txt; done\n"
                                        "printf 'labels 1 -1\\n' > \"$5\"");
  const fs::path model = Model(3);
  Store(program, model);
  EXPECT_FALSE(ClassifyTracksSvm(std::vector<ConfidenceFeatures>(2)));
  EXPECT_EQ(BoxTexts(boxes_), std::vector<std::string>{"Unable to load SVM output file"});
  std::ifstream started(tools_.path() / "started.txt");
  std::vector<std::string> lines;
  for (std::string line; std::getline(started, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], tools_.str());
  EXPECT_EQ(lines[1], "-b");
  EXPECT_EQ(lines[2], "1");
  EXPECT_TRUE(lines[3].starts_with(data_.str() + "/svm-input-")) << lines[3];
  EXPECT_EQ(lines[4], model.string());
  EXPECT_TRUE(lines[5].starts_with(data_.str() + "/svm-output-")) << lines[5];
  EXPECT_TRUE(SvmFilesIn(data_.path()).empty());
}

TEST_F(SvmRunTest, SlowProgramIsStopped) {
  Store(WriteProgram(tools_.path() / "svm-predict", "printf 'labels 1 -1\\n' > \"$5\"\nsleep 30"),
        Model(3));
  EXPECT_FALSE(ClassifyTracksSvm(std::vector<ConfidenceFeatures>(1), {.timeoutMs = 200}));
  EXPECT_EQ(BoxTexts(boxes_),
            (std::vector<std::string>{"Timeout exceeded", "Unable to load SVM output file"}));
  EXPECT_TRUE(SvmFilesIn(data_.path()).empty());
}

// Training lines of two well separated classes, the "+1" class first.
std::string TrainingLines() {
  std::ostringstream text;
  for (int i = 0; i < 40; ++i) {
    const bool positive = i % 2 == 0;
    text << (positive ? "+1" : "-1");
    for (int n = 1; n <= 16; ++n)
      text << ' ' << n << ':' << (positive ? 0.7 : 0.05) + 0.01 * ((i * 7 + n * 3) % 20);
    text << '\n';
  }
  return text.str();
}

TEST_F(SvmRunTest, RoundTripWithATrainedModel) {
  ASSERT_TRUE(fs::exists(kSvmTrain) && fs::exists(kSvmPredict)) << "libsvm-tools is missing";
  WriteText(tools_.path() / "train.txt", TrainingLines());
  const fs::path model = tools_.path() / "tracks.model";
  const std::vector<std::string> args{"-b", "1", "-q", (tools_.path() / "train.txt").string(),
                                      model.string()};
  ASSERT_EQ(platform::RunProcess(kSvmTrain, args, {}, 60000).exitCode, 0);
  Store(kSvmPredict, model);

  // Given out of order: the answer follows TrackIndex.
  std::vector<ConfidenceFeatures> records{WithFeatures([](int) { return 0.3; }),
                                          WithFeatures([](int) { return 2.7; }),
                                          WithFeatures([](int) { return 0.4; })};
  records[0].TrackIndex = 2;
  records[1].TrackIndex = 0;
  records[2].TrackIndex = 1;
  const auto probabilities = ClassifyTracksSvm(records);
  EXPECT_TRUE(boxes_.boxes().empty());
  ASSERT_TRUE(probabilities);
  ASSERT_EQ(probabilities->size(), 3u);
  for (double p : *probabilities) {
    EXPECT_GE(p, 0.0);
    EXPECT_LE(p, 1.0);
  }
  EXPECT_GT((*probabilities)[0], 0.5);
  EXPECT_LT((*probabilities)[1], 0.5);
  EXPECT_LT((*probabilities)[2], 0.5);
  EXPECT_TRUE(SvmFilesIn(data_.path()).empty());
}

}  // namespace
