#include "viewer/object_profile.h"

#include <gtest/gtest.h>

#include "foundation/paths.h"
#include "tests/test_support.h"

namespace {

using varnu::test::Put;
using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;
using varnu::test::WriteFileBytes;

constexpr int kBase = kProfilePlotSide - kProfileBaseMargin;

std::string SettingsPath() {
  return DataFolderFile("/settings_obj_profile.dat");
}

std::vector<unsigned char> StoredFile(std::int32_t tag, std::int32_t zoom, std::size_t size = 68) {
  std::vector<unsigned char> b(68, 0);
  Put<std::int32_t>(b, 0, tag);
  Put<std::int32_t>(b, 4, 3);  // refresh every 400 ms
  b[8] = 1;                    // apertures
  Put<std::int32_t>(b, 44, zoom);
  b[60] = 1;  // half Gaussian
  b.resize(size);
  return b;
}

TEST(ObjectProfileSettingsTest, ReadsTheStoredRecordAndTakesZoomZeroAsTwo) {
  struct Case {
    std::int32_t tag, zoom;
    std::size_t size;
    bool read;
    std::int32_t readZoom;
  } cases[] = {{0x20000, 3, 68, true, 3},
               {0x20000, 0, 68, true, 2},
               {0x1FFFF, 3, 68, false, 2},
               {0x20000, 3, 67, false, 2}};
  for (const Case& c : cases) {
    ScopedDataDir data;
    WriteFileBytes(SettingsPath(), StoredFile(c.tag, c.zoom, c.size));
    ObjectProfileSettings s;
    EXPECT_EQ(ReadObjectProfileSettings(s), c.read) << c.tag << " " << c.size;
    EXPECT_EQ(s.profileZoom, c.readZoom) << c.zoom;
    EXPECT_EQ(s.refreshMode, c.read ? 3 : 0);
    EXPECT_EQ(s.showApertures, c.read ? 1 : 0);
    EXPECT_EQ(s.halfGaussian, c.read ? 1 : 0);
  }
}

TEST(ObjectProfileSettingsTest, WritesTheTagAndTheWholeRecord) {
  ScopedDataDir data;
  ObjectProfileSettings s;
  s.refreshMode = 4;
  s.profileZoom = 1;
  s.halfGaussian = 1;
  WriteObjectProfileSettings(s);
  std::vector<unsigned char> expected = StoredFile(0x20000, 1);
  Put<std::int32_t>(expected, 4, 4);
  expected[8] = 0;
  EXPECT_EQ(ReadFileBytes(SettingsPath()), expected);
}

ProfileMeasurement Band(double peak, double noiseMin, double noiseMax) {
  ProfileMeasurement m;
  m.peak = peak;
  m.noiseMin = noiseMin;
  m.noiseMax = noiseMax;
  return m;
}

TEST(ObjectProfileTest, PixelsOffTheFrameLieOnTheBaseLine) {
  constexpr int kSide = 64;
  std::vector<std::uint16_t> pixels(kSide * kSide, 1200);
  pixels[1 * kSide + 1] = 9000;
  const ObjectProfile p =
      MakeObjectProfile({pixels, kSide, kSide}, 1.5, 1.5, 1.2, Band(9000, 1000, 1400));
  const std::vector<ProfilePoint> points = ProfilePixelPoints(p, ObjectProfileSettings{});
  ASSERT_EQ(points.size(), p.stamp.size());
  int outside = 0;
  for (int j = 0; j < kProfileStampSide; ++j)
    for (int i = 0; i < kProfileStampSide; ++i) {
      const auto k = static_cast<std::size_t>(j * kProfileStampSide + i);
      const bool off = i < 24 || j < 24;  // stamp column 24 is frame column 0
      EXPECT_EQ(p.stamp[k] == 0, off) << i << " " << j;
      if (!off) continue;
      ++outside;
      EXPECT_GE(points[k].y, kBase) << i << " " << j;
    }
  EXPECT_EQ(outside, 50 * 50 - 26 * 26);
  // The star's pixel stands at the top of the plot: the peak is three quarters up.
  const std::size_t star = 25 * kProfileStampSide + 25;
  EXPECT_EQ(p.stamp[star], 9000);
  EXPECT_EQ(points[star].y, kBase - static_cast<int>(0.75 * kProfilePlotSide));
}

TEST(ObjectProfileTest, PeakAtTheNoiseMinimumDividesByOne) {
  constexpr int kSide = 60;
  std::vector<std::uint16_t> pixels(kSide * kSide, 1000);
  pixels[30 * kSide + 30] = 1001;
  pixels[30 * kSide + 31] = 40000;  // above the signed 16-bit range
  const ObjectProfile p =
      MakeObjectProfile({pixels, kSide, kSide}, 30.5, 30.5, 1.0, Band(1000, 1000, 1200));
  EXPECT_EQ(p.noiseMax, 1000.0);  // held at the peak
  const std::vector<ProfilePoint> points = ProfilePixelPoints(p, ObjectProfileSettings{});
  const auto at = [&](int i, int j) { return points[static_cast<std::size_t>(j * 50 + i)].y; };
  EXPECT_EQ(at(25, 25), kBase - static_cast<int>(1.0 * 0.75 * kProfilePlotSide));
  EXPECT_EQ(at(24, 24), kBase);
  EXPECT_LT(at(26, 25), 0);  // far above the plot, not below its base
  for (const ProfilePoint& q : ProfileCurve(p, ObjectProfileSettings{})) {
    EXPECT_GE(q.y, 0);
    EXPECT_LE(q.y, kBase);
  }
}

TEST(ObjectProfileTest, ListRowsInOrder) {
  ProfileMeasurement m;
  m.snr = 41.256;
  m.flux = 12345.4;
  m.peak = 8000.4;
  m.median = 1000.2;
  m.average = 1001.7;
  m.deviation = 12.346;
  m.noiseMax = 1026.4;
  m.noiseMin = 976.6;
  const std::vector<ProfileRow> rows = ProfileListRows(m, 1.5, 2.0, 1.25, 30.126, 40.5);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"SNR", "41.26"},      {"Flux", "24691"},    {"C", "1.500"},      {"FWHM", "4.42\""},
      {"Peak_ADU", "8000"},  {"Median", "1000"},   {"Average", "1002"}, {"Std_Dev", "12.35"},
      {"Noise_Max", "1026"}, {"Noise_Min", "977"}, {"X", "30.13"},      {"Y", "40.50"}};
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].key, expected[i].first);
    EXPECT_EQ(rows[i].value, expected[i].second) << rows[i].key;
  }
  EXPECT_EQ(ProfileListRows(m, 1.5, 1.0, std::nullopt, 0, 0)[3].value, "<no WCS>");
}

}  // namespace
