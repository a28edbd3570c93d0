// The zero-aperture series: its checks, its settings file and the apertures it measures with.

#include "photometry/zero_aperture.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/test_support.h"

namespace {

TEST(ZeroApertureTest, RangeChecksInOrder) {
  // The first row breaks both limits and expects the minimum's message, which pins the order of
  // the checks. "abc" reads as 0 and fails the minimum, while "  +3x" reads as 3, so only its 26
  // is refused.
  const struct {
    const char* min;
    const char* max;
    const char* refusal;
  } cases[] = {
      {"1", "26", "Min value must be at least 2"},
      {"abc", "7", "Min value must be at least 2"},
      {"  +3x", "26", "Max value must not exceed 25"},
      {"8", "7", "Min value must not exceed max value"},
      {"2", "25", ""},
      {"5", "5", ""},
      {"-99999999999", "5", "Min value must be at least 2"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CheckZeroApertureRange({ReadDialogInteger(c.min), ReadDialogInteger(c.max)}),
              c.refusal)
        << c.min << " " << c.max;
  EXPECT_EQ(ReadDialogInteger(" -12ab"), -12);
  // Eleven digits exceed the int32 range, so the result is the largest int32 and not a wrapped
  // number.
  EXPECT_EQ(ReadDialogInteger("99999999999"), 2147483647);
}

TEST(ZeroApertureTest, EachRadiusMeasuresWithItsOwnCircle) {
  std::vector<std::int32_t> radii;
  const int made = RunZeroApertureSeries({2, 25}, [&](const ApertureSettings& a, std::int32_t r) {
    radii.push_back(r);
    for (const ApertureShape& m : a.members) {
      EXPECT_EQ(m.semiAxisA, r);
      EXPECT_EQ(m.semiAxisB, r);
      EXPECT_EQ(m.rotation, 0.0);
      EXPECT_EQ(m.annulusGap, 2.0);
      EXPECT_EQ(m.annulusOuter, 9.0);
      EXPECT_EQ(m.shape, kCircularAperture);
    }
    EXPECT_TRUE(a.comparisonUsesTarget);
    EXPECT_FALSE(a.largeApertureMode);
    // Radius 10 reports failure, yet the series must go on to 25: 24 radii are visited and 23
    // counted.
    return r != 10;  // one measurement fails
  });
  EXPECT_EQ(radii.size(), 24u);
  EXPECT_EQ(radii.front(), 2);
  EXPECT_EQ(radii.back(), 25);
  EXPECT_EQ(made, 23);
  EXPECT_EQ(
      RunZeroApertureSeries({5, 5}, [](const ApertureSettings&, std::int32_t) { return true; }), 1);
}

TEST(ZeroApertureTest, SettingsFile) {
  varnu::test::ScopedDataDir data;
  // Nothing has been saved in this test yet, so the default maximum is expected.
  EXPECT_EQ(LoadZeroApertureSettings().maxAperture, 7);
  ASSERT_TRUE(SaveZeroApertureSettings({3, 12}));
  const auto path = data.path() / "settings_zero_aperture.dat";
  auto bytes = varnu::test::ReadFileBytes(path);
  // Four bytes of version plus the 64-byte record.
  ASSERT_EQ(bytes.size(), 68u);
  EXPECT_EQ(varnu::test::Get<std::int32_t>(bytes, 0), 0x1ffff);
  // The version is at offset 0 and the minimum at 4, which puts the maximum at 8.
  EXPECT_EQ(varnu::test::Get<std::int32_t>(bytes, 8), 12);
  EXPECT_EQ(LoadZeroApertureSettings().minAperture, 3);
  // One above the accepted version, with the length unchanged, so only the version check can
  // refuse the file. The minimum then falls back from the saved 3 to the default 2.
  varnu::test::Put<std::int32_t>(bytes, 0, 0x20000);
  varnu::test::WriteFileBytes(path, bytes);
  EXPECT_EQ(LoadZeroApertureSettings().minAperture, 2);
}

}  // namespace
