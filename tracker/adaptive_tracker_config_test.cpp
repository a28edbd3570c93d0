#include "tracker/adaptive_tracker_config.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>

#include "tests/test_support.h"
#include "tracker/script_run_params.h"

namespace {

using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;
using varnu::test::TempDir;
using varnu::test::WriteFileBytes;

template <typename T>
T At(const std::vector<unsigned char>& bytes, std::size_t offset) {
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

AdaptiveTrackerSettings Distinct() {
  AdaptiveTrackerSettings s;
  s.RateStart = 1.25;
  s.RateStop = 2.5;
  s.Step = 0.75;
  s.LimitSpeed = 1;
  s.LimitPA = 2;
  s.ForceGranularity = 3;
  s.Granularity = 44;
  s.SpeedMin = 0.125;
  s.SpeedMax = 12.5;
  s.PAMin = 10.5;
  s.PAMax = 350.5;
  s.CropEdges = 0;
  s.CropPixels = 17;
  s.Multithreading = 1;
  s.Threads = 9;
  s.AdjustShift = 1;
  return s;
}

TEST(AdaptiveTrackerConfigTest, PackedFieldsAtTheirOffsets) {
  const auto bytes = EncodeAdaptiveTrackerConfig(Distinct());
  ASSERT_EQ(bytes.size(), kAdaptiveTrackerConfigBytes);
  EXPECT_EQ(At<std::int32_t>(bytes, 0), 0x20006);
  EXPECT_EQ(At<double>(bytes, 4), 1.25);
  EXPECT_EQ(At<double>(bytes, 12), 2.5);
  EXPECT_EQ(At<double>(bytes, 20), 0.75);
  EXPECT_EQ(bytes[28], 1);
  EXPECT_EQ(bytes[29], 2);
  EXPECT_EQ(bytes[30], 3);
  EXPECT_EQ(At<std::int32_t>(bytes, 31), 44);
  EXPECT_EQ(At<double>(bytes, 35), 0.125);
  EXPECT_EQ(At<double>(bytes, 43), 12.5);
  EXPECT_EQ(At<double>(bytes, 51), 10.5);
  EXPECT_EQ(At<double>(bytes, 59), 350.5);
  EXPECT_EQ(bytes[67], 0);
  EXPECT_EQ(At<std::int32_t>(bytes, 68), 17);
  EXPECT_EQ(bytes[72], 1);
  EXPECT_EQ(At<std::int32_t>(bytes, 73), 9);
  for (std::size_t i = 77; i < 86; ++i) EXPECT_EQ(bytes[i], 0) << i;
}

TEST(AdaptiveTrackerConfigTest, SaveAndLoadRoundTripWithoutUnsavedMembers) {
  ScopedDataDir data;
  ASSERT_TRUE(SaveAdaptiveTrackerConfig(Distinct()));
  EXPECT_EQ(ReadFileBytes(data.path() / "tracker_conf_adaptive.dat").size(), 86u);
  AdaptiveTrackerSettings loaded;
  LoadAdaptiveTrackerConfig(loaded);
  EXPECT_EQ(loaded.RateStop, 2.5);
  EXPECT_EQ(loaded.Granularity, 44);
  EXPECT_EQ(loaded.PAMax, 350.5);
  EXPECT_EQ(loaded.CropPixels, 17);
  EXPECT_EQ(loaded.Threads, 9);
  EXPECT_EQ(loaded.AdjustShift, 0);
}

TEST(AdaptiveTrackerConfigTest, ForeignShortOrMissingFileLeavesMembers) {
  ScopedDataDir data;
  const auto path = data.path() / "tracker_conf_adaptive.dat";
  auto good = EncodeAdaptiveTrackerConfig(Distinct());
  auto foreign = good;
  foreign[0] = 0x05;  // 0x20005
  auto shortFile = good;
  shortFile.resize(85);
  const std::vector<std::vector<unsigned char>> files = {foreign, shortFile, {}};
  for (const auto& bytes : files) {
    WriteFileBytes(path, bytes);
    AdaptiveTrackerSettings s;
    s.Granularity = 5;
    LoadAdaptiveTrackerConfig(s);
    EXPECT_EQ(s.Granularity, 5);
    EXPECT_EQ(s.RateStart, 16.0);
  }
  std::filesystem::remove(path);
  AdaptiveTrackerSettings s;
  LoadAdaptiveTrackerConfig(s);
  EXPECT_EQ(s.Threads, 2);
}

TEST(AdaptiveTrackerConfigTest, ValidationInOrder) {
  struct Case {
    double rateStart, step, rateStop;
    const char* message;
  } cases[] = {
      {0.00005, 0.00005, 1e12, "Start value must be 0.0001 or greater"},
      {1.0, 0.00005, 1e12, "Step must be 0.0001 or greater"},
      {ArcsecPerMinuteToRate(0.0, 1.0), 0.5, 1e12, "Start value must be less than stop value"},
      {1.0, 0.5, 1e12, ""},
  };
  for (const Case& c : cases) {
    AdaptiveTrackerSettings s;
    s.RateStart = c.rateStart;
    s.Step = c.step;
    s.RateStop = c.rateStop;
    EXPECT_EQ(ValidateAdaptiveTrackerSettings(s), c.message);
  }
}

TEST(AdaptiveTrackerConfigTest, SpeedConversionsAndOpeningRates) {
  EXPECT_NEAR(RateToArcsecPerMinute(15.0, 2.0), 8.0, 1e-12);
  EXPECT_NEAR(ArcsecPerMinuteToRate(8.0, 2.0), 15.0, 1e-12);
  AdaptiveTrackerSettings s;
  s.RateStop = 5;
  s.Step = 3;
  ApplyOpeningRates(s, 60.0);
  EXPECT_EQ(s.RateStart, 15.0);
  EXPECT_EQ(s.RateStop, 1e12);
  EXPECT_EQ(s.Step, 0.5);
}

// The peak resident size of whole automatic runs of generated nights on 8 threads (the first
// two measured with a wide search, the others with a narrow one), against the estimate.
TEST(AdaptiveTrackerConfigTest, MemoryEstimateIsWithinAFifthOfTheMeasuredPeak) {
  const struct {
    int frames, width, height;
    double peakMiB;
  } runs[] = {{15, 1024, 1024, 161.0},
              {12, 3072, 2048, 397.0},
              {15, 1024, 1024, 144.9},
              {11, 2048, 2048, 270.1},
              {12, 3072, 2048, 383.4}};
  AdaptiveTrackerSettings s;
  s.Multithreading = 1;
  for (int threads : {2, 8}) {
    s.Threads = threads;
    for (const auto& r : runs) {
      const double estimate = EstimateTrackerMemoryBytes(s, r.frames, r.width, r.height);
      EXPECT_NEAR(estimate / (r.peakMiB * 1024 * 1024), 1.0, 0.2)
          << r.frames << " x " << r.width << "x" << r.height << ", " << threads << " threads";
    }
  }
}

TEST(AdaptiveTrackerConfigTest, MemoryEstimateTexts) {
  EXPECT_EQ(FormatMemoryEstimate(40e6), "Estimated memory usage = 38.15 MB");
  EXPECT_EQ(FormatMemoryEstimate(1023), "Estimated memory usage = 1023 bytes");
  EXPECT_EQ(FormatMemoryEstimate(1536), "Estimated memory usage = 1.50 KB");
  EXPECT_EQ(FormatMemoryEstimate(3.0 * (1 << 30)), "Estimated memory usage = 3.00 GB");
  EXPECT_EQ(FormatVectorCount(36, false), "Total number of motion vectors = 36 (4*X*Y)");
  EXPECT_EQ(FormatVectorCount(7, true), "Total number of motion vectors = 7 (limits)");
}

TEST(AdaptiveTrackerConfigTest, EphemerisLimits) {
  struct Case {
    ImageEphemerisRate first, last;
    double speedMin, speedMax, paMin, paMax;
  } cases[] = {
      {{1.0, 355.0}, {2.0, 5.0}, 0.8, 2.2, 345.0, 15.0},
      {{2.0, 5.0}, {1.0, 355.0}, 0.8, 2.2, 345.0, 15.0},
      {{10.0, 100.0}, {20.0, 120.0}, 9.5, 21.0, 90.0, 130.0},
      {{0.1, 0.0}, {0.1, 0.0}, 0.01, 0.3, 350.0, 10.0},
  };
  for (const Case& c : cases) {
    AdaptiveTrackerSettings s;
    ApplyEphemerisLimits(s, c.first, c.last);
    EXPECT_NEAR(s.SpeedMin, c.speedMin, 1e-12);
    EXPECT_NEAR(s.SpeedMax, c.speedMax, 1e-12);
    EXPECT_EQ(s.PAMin, c.paMin);
    EXPECT_EQ(s.PAMax, c.paMax);
    EXPECT_EQ(s.LimitSpeed, 1);
    EXPECT_EQ(s.LimitPA, 1);
  }
}

TEST(AdaptiveTrackerConfigTest, MotionAdjustFile) {
  TempDir dir;
  {
    std::ofstream out(dir.path() / "auto-run-motion-adjust.txt", std::ios::binary);
    out << "speed_start=-100\r\nSPEED_STOP=1.5\nPA_START=20=5\nPA_Start=30\nPA_STOP=-20\n"
        << "SPEED_STOP=" << std::string(1024, '9') << "\n";
  }
  AdaptiveTrackerSettings s;
  s.SpeedMin = 1.0;
  s.SpeedMax = 2.0;
  s.PAMin = 340.0;
  s.PAMax = 10.0;
  ASSERT_TRUE(ApplyMotionAdjustFile(s, (dir.path() / "auto-run.txt").string()));
  EXPECT_EQ(s.SpeedMin, 0.0001);
  EXPECT_EQ(s.SpeedMax, 3.5);
  EXPECT_EQ(s.PAMin, 10.0);
  EXPECT_EQ(s.PAMax, 350.0);

  AdaptiveTrackerSettings untouched;
  EXPECT_FALSE(ApplyMotionAdjustFile(untouched, (dir.path() / "sub" / "run.txt").string()));
  EXPECT_EQ(untouched.SpeedMin, 0.5);
}

TEST(AdaptiveTrackerConfigTest, FillFromAutoRun) {
  AdaptiveTrackerSettings s;
  AutoRunTrackerValues v;
  v.shiftAmount = 0.8;
  v.maxStreak = 6.0;
  v.granularity = 90;
  v.forceGranularity = true;
  v.threads = 4;
  v.multithreading = true;
  FillFromAutoRun(s, 120.0, v);
  EXPECT_EQ(s.RateStart, 20.0);
  EXPECT_EQ(s.RateStop, 999999.0);
  EXPECT_EQ(s.Step, 0.8);
  EXPECT_EQ(s.Granularity, 90);
  EXPECT_EQ(s.Threads, 4);
  FillFromAutoRun(s, 120.0, AutoRunTrackerValues{});
  EXPECT_EQ(s.RateStart, 30.0);
  EXPECT_EQ(s.Step, 0.5);
}

TEST(ScriptRunParamsTest, DefaultsRestoredByInit) {
  ScriptRunParams p;
  p.SensitivityLevel = 3;
  p.ScriptRunActive = true;
  p.SyntheticRun = false;
  p.CropSch = false;
  p.ObsFilePath = "obs.txt";
  InitScriptRunParams(p);
  EXPECT_EQ(p.SensitivityLevel, 50);
  EXPECT_EQ(p.GranularityPct, 80);
  EXPECT_EQ(p.NumThreads, 1);
  EXPECT_EQ(p.MaxObjStreak, 4.0);
  EXPECT_EQ(p.PAStart, 200.0);
  EXPECT_EQ(p.SpeedStop, 0.8);
  EXPECT_TRUE(p.CropSch);
  EXPECT_TRUE(p.SyntheticRun);
  EXPECT_FALSE(p.ScriptRunActive);
  EXPECT_TRUE(p.ObsFilePath.empty());
  EXPECT_EQ(p.MatchAsteroidPA, 30.0);
  EXPECT_EQ(p.NumTracksToVerify, 10);
}

}  // namespace
