// The lightcurve data settings: their checks and their file.

#include "lightcurves/lc_data_settings.h"

#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace {

// The second row has a factor of 0, one sample and a negative time, yet passes because both
// switches are off. The fifth sits on the accepted limits 1e-5, 2 and 0. The last breaks all three
// rules and gets the outlier text, as that check runs first.
TEST(LcDataSettingsTest, ChecksOnlyWhatIsSwitchedOn) {
  const struct {
    LcDataSettings s;
    const char* refusal;
  } cases[] = {
      {{1, 0, 0.0, 3, 8.0}, "Please specify an outlier factor"},
      {{0, 0, 0.0, 1, -5.0}, ""},
      {{0, 1, 0.0, 1, 8.0}, "Number of samples to combine must be 2 or more"},
      {{0, 1, 0.0, 2, -0.1}, "Max delta time must be 0 or more"},
      {{1, 1, 1e-5, 2, 0.0}, ""},
      {{1, 1, 0.0, 1, -1.0}, "Please specify an outlier factor"},
  };
  for (const auto& c : cases) EXPECT_EQ(CheckLcDataSettings(c.s), c.refusal);
}

TEST(LcDataSettingsTest, FileLayout) {
  varnu::test::ScopedDataDir data;
  LcDataSettings s;
  EXPECT_FALSE(LoadLcDataSettings(s));
  EXPECT_EQ(s, LcDataSettings{});
  ASSERT_TRUE(SaveLcDataSettings({0, 1, 2.5, 4, 12.0}));
  const auto path = data.path() / "lc_data_settings.dat";
  auto bytes = varnu::test::ReadFileBytes(path);
  // A 4-byte version word, then a 32-byte record: two flag bytes, the factor at 8, the sample
  // count at 16 and the minutes at 24.
  ASSERT_EQ(bytes.size(), 36u);
  EXPECT_EQ(varnu::test::Get<std::int32_t>(bytes, 0), 0x1ffff);
  EXPECT_EQ(bytes[4], 0);
  EXPECT_EQ(bytes[5], 1);
  EXPECT_EQ(varnu::test::Get<double>(bytes, 4 + 8), 2.5);
  EXPECT_EQ(varnu::test::Get<std::int32_t>(bytes, 4 + 16), 4);
  EXPECT_EQ(varnu::test::Get<double>(bytes, 4 + 24), 12.0);
  ASSERT_TRUE(LoadLcDataSettings(s));
  EXPECT_EQ(s, (LcDataSettings{0, 1, 2.5, 4, 12.0}));
  // Another version word must fail the load and leave kept as it was.
  varnu::test::Put<std::int32_t>(bytes, 0, 0x20000);
  varnu::test::WriteFileBytes(path, bytes);
  LcDataSettings kept{1, 1, 9.0, 9, 9.0};
  EXPECT_FALSE(LoadLcDataSettings(kept));
  EXPECT_EQ(kept.samplesToCombine, 9);
}

}  // namespace
