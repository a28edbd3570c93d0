// The offline UCAC4 box on frames far from the equator: every star on the frame, as an outside
// WCS (astropy) places it, comes back, whatever the declination, across RA 0 and over the pole.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "astrometry/catalog_test_frame.h"
#include "astrometry/ucac4_zone_reader.h"
#include "imagemodel/frame_geometry.h"
#include "imagemodel/wcs_loader.h"
#include "tests/python_oracle.h"
#include "tools/sample_night/ucac4_zone_writer.h"

namespace {

using varnu::test::CatalogTestFrame;
using varnu::test::PythonOutput;
using varnu::test::TempDir;

constexpr int kWidth = 600, kHeight = 400;
constexpr double kScale = 0.0015;  // degrees per pixel: 0.9 x 0.6 degrees

// Stars every 50 pixels over the frame and 150 pixels around it, each at least 24 pixels
// from the frame's edges.
std::vector<ZoneStar> StarsAround(const CatalogTestFrame& t) {
  std::vector<ZoneStar> stars;
  for (double y = -124.7; y < kHeight + 150; y += 50)
    for (double x = -124.7; x < kWidth + 150; x += 50) {
      const SkyPosition sky = t.Sky(x, y);
      stars.push_back({sky.ra, sky.dec, 12.0});
    }
  return stars;
}

// The stars astropy puts on the frame of the test's solution; nothing without astropy.
std::optional<std::vector<ZoneStar>> OnFrame(const CatalogTestFrame& t,
                                             const std::vector<ZoneStar>& stars) {
  const WCSSolution& s = t.solution();
  std::ostringstream sky;
  sky.precision(12);
  for (const ZoneStar& star : stars) sky << star.ra << ' ' << star.dec << ' ';
  std::ostringstream header;
  header.precision(17);
  header << s.CRVAL1 << ' ' << s.CRVAL2 << ' ' << s.CRPIX1 + kFitsPixelOffset << ' '
         << s.CRPIX2 + kFitsPixelOffset << ' ' << s.CD1_1 << ' ' << s.CD1_2 << ' ' << s.CD2_1 << ' '
         << s.CD2_2;
  const auto out =
      PythonOutput("import sys\nimport numpy as np\nfrom astropy.wcs import WCS",
                   "v = [float(a) for a in sys.argv[1].split()]\n"
                   "w = WCS(naxis=2)\n"
                   "w.wcs.ctype = ['RA---TAN', 'DEC--TAN']\n"
                   "w.wcs.crval = v[0:2]\n"
                   "w.wcs.crpix = v[2:4]\n"
                   "w.wcs.cd = np.array(v[4:8]).reshape(2, 2)\n"
                   "sky = np.array([float(a) for a in sys.argv[2].split()]).reshape(-1, 2)\n"
                   "x, y = w.all_world2pix(sky[:, 0], sky[:, 1], 0)\n"
                   "inside = (x >= -0.5) & (x < int(sys.argv[3]) - 0.5) & (y >= -0.5) & "
                   "(y < int(sys.argv[4]) - 0.5)\n"
                   "print(' '.join('1' if i else '0' for i in inside))\n",
                   {header.str(), sky.str(), std::to_string(kWidth), std::to_string(kHeight)});
  if (!out) return std::nullopt;
  std::istringstream flags(*out);
  std::vector<ZoneStar> inside;
  int flag = 0;
  for (const ZoneStar& star : stars)
    if (flags >> flag && flag == 1) inside.push_back(star);
  return inside;
}

bool SameStar(const ZoneStar& a, double ra, double dec) {
  return std::abs(a.ra - ra) < 1e-6 && std::abs(a.dec - dec) < 1e-6;
}

TEST(Ucac4FrameEdgesTest, EveryStarOnTheFrameComesBackAtAnyDeclination) {
  const struct {
    double ra, dec;
  } cases[] = {{150.0, 60.0}, {40.0, 80.0}, {0.3, 70.0}, {359.8, -75.0}, {200.0, 89.7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "RA " << c.ra << ", Dec " << c.dec);
    CatalogTestFrame t(c.ra, c.dec, kWidth, kHeight, kScale);
    t.query.fieldSize = *GetMaxDistanceFromPoint(*t.main.FirstFrame(), c.ra, c.dec) * 2 / 3600;
    const std::vector<ZoneStar> stars = StarsAround(t);
    const auto expected = OnFrame(t, stars);
    if (!expected) GTEST_SKIP() << "python3 with astropy is missing";
    ASSERT_GT(expected->size(), 50u);
    ASSERT_LT(expected->size(), stars.size());
    TempDir copy;
    ASSERT_TRUE(WriteUcac4Zones(copy.path(), stars));
    t.catalog.settings.ucac4Path = copy.str();

    ASSERT_TRUE(LoadUcac4Offline(t.catalog, t.query));
    EXPECT_EQ(t.catalog.stars.size(), expected->size());
    for (const ZoneStar& s : *expected) {
      const bool found = std::any_of(t.catalog.stars.begin(), t.catalog.stars.end(),
                                     [&](const auto& c) { return SameStar(s, c.ra, c.dec); });
      EXPECT_TRUE(found) << "missing the star at " << s.ra << ", " << s.dec;
    }
  }
}

}  // namespace
