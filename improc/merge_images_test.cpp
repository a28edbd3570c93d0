/*
 * Tests the time grouping, the pixel mean and the thread clamp on in-memory data, then the
 * settings file through a save, a load and two altered copies in a scoped data folder.
 */
#include "improc/merge_images.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "improc/merge_settings.h"
#include "tests/test_support.h"

namespace {

using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;
using varnu::test::WriteFileBytes;

// MergeGroup has no operator==, so the groups become pairs that EXPECT_EQ can compare and print.
std::vector<std::pair<int, int>> Groups(std::vector<double> times, double delta) {
  std::vector<std::pair<int, int>> out;
  for (const MergeGroup& g : GroupByTime(times, delta)) out.emplace_back(g.first, g.last);
  return out;
}

TEST(MergeGroupingTest, GroupsAreMeasuredFromTheirFirstFrame) {
  // In the first row 2.0 joins the group that starts at 0.0 but 2.1 does not, and 5.0 lies 2.9
  // past the group begun at 2.1.
  const struct {
    const char* name;
    std::vector<double> times;
    double delta;
    std::vector<std::pair<int, int>> groups;
  } cases[] = {
      {"example set", {0.0, 1.5, 2.0, 2.1, 5.0}, 2.0, {{0, 2}, {3, 3}, {4, 4}}},
      {"chain of close frames", {0.0, 1.5, 3.0}, 2.0, {{0, 1}, {2, 2}}},
      {"exactly the delta joins", {10.0, 12.0}, 2.0, {{0, 1}}},
      {"a hundredth more does not", {10.0, 12.01}, 2.0, {{0, 0}, {1, 1}}},
      {"one frame", {7.0}, 2.0, {{0, 0}}},
      {"no frames", {}, 2.0, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Groups(c.times, c.delta), c.groups) << c.name;
}

TEST(MergePixelsTest, MeanOfTheValidValuesOnEveryRowWhateverTheThreads) {
  const struct {
    const char* name;
    std::vector<std::uint16_t> values;  // one pixel position across the frames
    std::uint16_t merged;
  } cases[] = {
      {"missing values left out", {0, 1, 1000}, 1000},
      {"nothing valid", {0, 1, 1}, 0},
      {"saturated stays saturated", {65535, 65535, 65535}, 65535},
      {"mean truncated", {3, 4}, 3},
      {"two counts as valid", {2, 10}, 6},
  };
  constexpr int kWidth = 3, kHeight = 5;
  for (const auto& c : cases) {
    // With 5 rows, 9 threads leave four without a row, while 2 and 4 get uneven shares.
    for (int threads : {1, 2, 4, 9}) {
      // Every pixel of every row carries the case, so each thread's rows are checked.
      std::vector<std::vector<std::uint16_t>> frames;
      for (std::uint16_t v : c.values) frames.emplace_back(kWidth * kHeight, v);
      std::vector<std::span<const std::uint16_t>> views(frames.begin(), frames.end());
      // The output is the same storage that views[0] reads, as when a group merges into its first
      // frame.
      MergePixels(views, frames[0], kWidth, threads);
      EXPECT_EQ(frames[0], std::vector<std::uint16_t>(kWidth * kHeight, c.merged))
          << c.name << ", " << threads << " threads";
    }
  }
}

TEST(MergePixelsTest, ThreadCountComesIntoRange) {
  EXPECT_EQ(MergeThreadCount(0), 1);
  EXPECT_EQ(MergeThreadCount(-5), 1);
  EXPECT_EQ(MergeThreadCount(1), 1);
  // The upper limit depends on the machine, so the result of a large request is only bracketed.
  EXPECT_LE(MergeThreadCount(100000), 100000);
  EXPECT_GE(MergeThreadCount(100000), 1);
}

TEST(MergeSettingsTest, FileKeepsItsRecordAndRefusesOtherVersions) {
  ScopedDataDir data;
  const std::filesystem::path file = data.path() / "settings_merge_images.dat";
  MergeSettings s;
  EXPECT_FALSE(LoadMergeSettings(s));
  EXPECT_EQ(s.maxDeltaTime, 2.0);
  EXPECT_EQ(s.threads, 4);

  s.maxDeltaTime = 0.75;
  s.threads = 3;
  // A byte in the reserved area shows that its content survives the round trip.
  s.reserved[100] = 0x5a;
  ASSERT_TRUE(SaveMergeSettings(s));
  const std::vector<unsigned char> bytes = ReadFileBytes(file);
  // 4 bytes of version word plus the 16456-byte record; 0x1ffff is stored low byte first.
  ASSERT_EQ(bytes.size(), 16460u);
  EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 4),
            (std::vector<unsigned char>{0xff, 0xff, 0x01, 0x00}));
  MergeSettings read;
  ASSERT_TRUE(LoadMergeSettings(read));
  EXPECT_EQ(read.maxDeltaTime, 0.75);
  EXPECT_EQ(read.threads, 3);
  EXPECT_EQ(read.reserved[100], 0x5a);

  std::vector<unsigned char> other = bytes;
  other[0] = 0x00;
  WriteFileBytes(file, other);
  EXPECT_FALSE(LoadMergeSettings(read));
  // read held 0.75 from the successful load, so 2.0 shows that a refused file resets it to the
  // defaults.
  EXPECT_EQ(read.maxDeltaTime, 2.0);
  WriteFileBytes(file, std::vector<unsigned char>(bytes.begin(), bytes.end() - 1));
  EXPECT_FALSE(LoadMergeSettings(read));
}

}  // namespace
