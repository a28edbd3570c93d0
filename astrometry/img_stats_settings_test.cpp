#include "astrometry/img_stats_settings.h"

#include <gtest/gtest.h>

#include "foundation/paths.h"
#include "tests/test_support.h"

namespace {

using varnu::test::Put;
using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;
using varnu::test::WriteFileBytes;

std::vector<unsigned char> FileBytes(std::int32_t version, std::size_t size = 16) {
  std::vector<unsigned char> b(size, 0);
  Put<std::int32_t>(b, 0, version);
  if (size >= 16) {
    Put<std::int32_t>(b, 4, 150);
    Put<std::int32_t>(b, 8, 0);
    Put<std::int32_t>(b, 12, 5);
  }
  return b;
}

TEST(ImgStatsSettings, ReadsAHandWrittenFileAndIgnoresOthers) {
  const ImgStatsSettings stored{150, 0, 5};
  struct Case {
    std::int32_t version;
    std::size_t size;
    bool read;
  } cases[] = {
      {0x20001, 16, true}, {0x20002, 16, false}, {0x10001, 16, false}, {0x20001, 12, false}};
  for (const Case& c : cases) {
    ScopedDataDir data;
    WriteFileBytes(DataFolderFile("/conf_img_stats.dat"), FileBytes(c.version, c.size));
    ImgStatsSettings s{1, 1, 1};
    EXPECT_EQ(ReadImgStatsSettings(s), c.read) << c.version;
    EXPECT_EQ(s, c.read ? stored : ImgStatsSettings{}) << c.version;
  }
}

TEST(ImgStatsSettings, DefaultsWithoutFileAndWritesSixteenBytes) {
  ScopedDataDir data;
  ImgStatsSettings s{7, 0, 0};
  EXPECT_FALSE(ReadImgStatsSettings(s));
  EXPECT_EQ(s, (ImgStatsSettings{2000, 1, 2}));
  ASSERT_TRUE(WriteImgStatsSettings({150, 0, 5}));
  EXPECT_EQ(ReadFileBytes(DataFolderFile("/conf_img_stats.dat")), FileBytes(0x20001));
}

}  // namespace
