#include "satellites/heatmap_settings.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/test_support.h"

namespace {

using varnu::test::Put;

TEST(HeatmapSettingsTest, FileVersionAndLayout) {
  varnu::test::ScopedDataDir data;
  const auto path = data.path() / "settings_plot_sat_heatmap.dat";
  std::vector<unsigned char> file(16, 0);
  Put<std::int32_t>(file, 4, 3);
  Put<std::int32_t>(file, 8, 0);
  Put<std::int32_t>(file, 12, 200);
  const struct {
    std::int32_t version;
    HeatmapSettings expected;
  } cases[] = {{0x1ffff, {3, 0, 200}}, {0x20000, {0, 1, 10}}};
  for (const auto& c : cases) {
    Put<std::int32_t>(file, 0, c.version);
    varnu::test::WriteFileBytes(path, file);
    const HeatmapSettings s = LoadHeatmapSettings();
    EXPECT_EQ(s.slot, c.expected.slot);
    EXPECT_EQ(s.minCount, c.expected.minCount);
    EXPECT_EQ(s.maxCount, c.expected.maxCount);
  }
  ASSERT_TRUE(SaveHeatmapSettings({3, 0, 200}));
  Put<std::int32_t>(file, 0, 0x1ffff);
  EXPECT_EQ(varnu::test::ReadFileBytes(path), file);
  file.resize(12);
  varnu::test::WriteFileBytes(path, file);
  EXPECT_EQ(LoadHeatmapSettings().maxCount, 10);
}

}  // namespace
