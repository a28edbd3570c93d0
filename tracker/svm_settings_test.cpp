#include "tracker/svm_settings.h"

#include <gtest/gtest.h>

#include "foundation/binary_io.h"
#include "foundation/override_file.h"
#include "tests/test_support.h"
#include "tracker/track_count_settings.h"

namespace {

using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;
using varnu::test::WriteFileBytes;

std::int32_t Int32At(const std::vector<unsigned char>& file, std::size_t offset) {
  ByteReader r(std::span<const unsigned char>(file).subspan(offset));
  return r.Int32().value_or(-1);
}

TEST(TrackCountSettingsTest, FileLayoutAndVersionRule) {
  ScopedDataDir data;
  std::int32_t maxTracks = kDefaultMaxTracks;
  EXPECT_FALSE(LoadTrackerSettings1(maxTracks));
  EXPECT_EQ(maxTracks, 1000);
  ASSERT_TRUE(SaveTrackerSettings1(250));
  const auto file = ReadFileBytes(data.path() / "settings_tracker_conf.dat");
  ASSERT_EQ(file.size(), 8u);
  EXPECT_EQ(Int32At(file, 0), 0x1ffff);
  EXPECT_EQ(Int32At(file, 4), 250);
  EXPECT_TRUE(LoadTrackerSettings1(maxTracks));
  EXPECT_EQ(maxTracks, 250);

  auto foreign = file;
  foreign[0] = 0x00;  // version 0x1ff00
  WriteFileBytes(data.path() / "settings_tracker_conf.dat", foreign);
  maxTracks = 7;
  EXPECT_FALSE(LoadTrackerSettings1(maxTracks));
  EXPECT_EQ(maxTracks, 7);
  WriteFileBytes(data.path() / "settings_tracker_conf.dat", {file.begin(), file.begin() + 6});
  EXPECT_FALSE(LoadTrackerSettings1(maxTracks));
}

// A limit of 0 or less would drop every track of a run without a word.
TEST(TrackCountSettingsTest, LimitsOutOfRangeReadAsTheDefault) {
  ScopedDataDir data;
  const struct {
    std::int32_t stored, read;
  } cases[] = {{0, kDefaultMaxTracks},
               {-5, kDefaultMaxTracks},
               {kMaxTrackLimit + 1, kDefaultMaxTracks},
               {1, 1},
               {kMaxTrackLimit, kMaxTrackLimit}};
  for (const auto& c : cases) {
    ASSERT_TRUE(SaveTrackerSettings1(c.stored));
    std::int32_t maxTracks = 7;
    EXPECT_TRUE(LoadTrackerSettings1(maxTracks));
    EXPECT_EQ(maxTracks, c.read) << c.stored;
  }
}

TEST(SvmSettingsTest, FileLayoutRoundTripAndLongPaths) {
  ScopedDataDir data;
  SvmSettings s;
  s.svmPredictPath = "/usr/bin/svm-predict";
  s.primaryModelPath = "/m/primary.model";
  s.secondaryModelPath = std::string(5000, 'x');  // longer than its field
  s.modelFileChoice = 1;
  ASSERT_TRUE(SaveTrackerSettings3(s));
  const auto file = ReadFileBytes(data.path() / "settings_tracker3_conf.dat");
  ASSERT_EQ(file.size(), 4u + 20536u);
  EXPECT_EQ(Int32At(file, 0), 0x1ffff);
  EXPECT_EQ(file[4], '/');
  EXPECT_EQ(file[4 + 4096], '/');
  EXPECT_EQ(file[4 + 8192 + 4094], 'x');
  EXPECT_EQ(file[4 + 8192 + 4095], 0);
  EXPECT_EQ(Int32At(file, 4 + 20516), 1);
  for (std::size_t i = 4 + 12288; i < 4 + 20516; ++i) ASSERT_EQ(file[i], 0) << i;

  SvmSettings back;
  ASSERT_TRUE(LoadTrackerSettings3(back));
  EXPECT_EQ(back.svmPredictPath, s.svmPredictPath);
  EXPECT_EQ(back.primaryModelPath, s.primaryModelPath);
  EXPECT_EQ(back.secondaryModelPath, std::string(4095, 'x'));
  EXPECT_EQ(back.modelFileChoice, 1);

  auto foreign = file;
  foreign[2] = 0x02;
  WriteFileBytes(data.path() / "settings_tracker3_conf.dat", foreign);
  EXPECT_FALSE(LoadTrackerSettings3(back));
  EXPECT_TRUE(back.svmPredictPath.empty());
  EXPECT_EQ(back.modelFileChoice, 0);
  WriteFileBytes(data.path() / "settings_tracker3_conf.dat", {file.begin(), file.begin() + 9000});
  EXPECT_FALSE(LoadTrackerSettings3(back));
  EXPECT_TRUE(back.svmPredictPath.empty());
}

TEST(SvmSettingsTest, OverrideKeyPicksTheModelOnlyInAutomaticRuns) {
  ScopedDataDir data;
  SvmSettings stored;
  stored.modelFileChoice = 1;
  ASSERT_TRUE(SaveTrackerSettings3(stored));
  struct Case {
    const char* line;  // nullptr: key left at its default
    bool autoRun;
    int choice;
  } cases[] = {
      {"SVM_USE_PRIMARY_MODEL=true", true, 0},
      {"SVM_USE_PRIMARY_MODEL=TRUE", false, 1},
      {"SVM_USE_PRIMARY_MODEL=no", true, 1},
      {"SVM_USE_PRIMARY_MODEL=current_value", true, 1},
      {nullptr, true, 1},
  };
  for (const Case& c : cases) {
    CConfig config;
    config.AddParameter("SVM_USE_PRIMARY_MODEL", false, "CURRENT_VALUE");
    if (c.line) {
      ASSERT_TRUE(config.ProcessKeyVal(c.line));
    }
    SvmSettings s;
    EXPECT_TRUE(LoadTrackerSettings3(s, c.autoRun, &config));
    EXPECT_EQ(s.modelFileChoice, c.choice) << (c.line ? c.line : "default");
  }
  stored.modelFileChoice = 0;
  ASSERT_TRUE(SaveTrackerSettings3(stored));
  CConfig config;
  config.AddParameter("SVM_USE_PRIMARY_MODEL", false, "CURRENT_VALUE");
  ASSERT_TRUE(config.ProcessKeyVal("SVM_USE_PRIMARY_MODEL=FALSE"));
  SvmSettings s;
  LoadTrackerSettings3(s, true, &config);
  EXPECT_EQ(s.modelFileChoice, 1);
}

}  // namespace
