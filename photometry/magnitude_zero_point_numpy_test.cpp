// The zero point of a plate-solved frame drawn from an offline UCAC4 field against numpy: the
// median over the same stars of catalog minus instrumental magnitude, numpy summing each star
// in 16 x 16 samples a pixel over the zero point's 4-pixel aperture (whose one-pixel taper is a
// circle of 4.5 pixels) less the median of its 6 to 15 pixel annulus.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>

#include "astrometry/catalog_test_frame.h"
#include "astrometry/ucac4_zone_reader.h"
#include "photometry/magnitude_zero_point.h"
#include "tests/python_oracle.h"
#include "tools/sample_night/ucac4_zone_writer.h"

namespace {

using namespace varnu::test;

constexpr int kWidth = 420, kHeight = 320;
constexpr double kScale = 0.0005;  // degrees per pixel
constexpr double kTrueZeroPoint = 24.0, kSigma = 1.4, kSky = 800.0;

struct DrawnStar {
  double x, y, magnitude;
};

// 7 x 7 stars of 11.5 to 15 on a noisy sky, each a whole Gaussian of its catalog flux.
std::vector<DrawnStar> Stars() {
  // The fixed seed draws the same field each time, so the tolerances at the end are met or missed
  // repeatably.
  std::mt19937 random(5);
  std::uniform_real_distribution<double> jitter(-0.5, 0.5), magnitude(11.5, 15.0);
  std::vector<DrawnStar> stars;
  // The grid leaves room on all sides: positions reach at most 370.5 and 288.5, so the 12-pixel
  // stamps in Draw and the 15-pixel rings stay inside the frame. Neighbours are at least 42 pixels
  // apart, which keeps their light out of each other's rings.
  for (int j = 0; j < 7; ++j)
    for (int i = 0; i < 7; ++i)
      stars.push_back({40.0 + 55.0 * i + jitter(random), 30.0 + 43.0 * j + jitter(random),
                       std::round(magnitude(random) * 1000.0) / 1000.0});
  return stars;
}

// Relies on the margins of Stars(): the stamp loops do not check the frame's edges, so a star
// closer than 12 pixels to one would write outside the image.
std::vector<std::uint16_t> Draw(const std::vector<DrawnStar>& stars) {
  std::mt19937 random(9);
  std::normal_distribution<double> noise(0.0, 6.0);
  std::vector<double> image(std::size_t(kWidth) * kHeight, kSky);
  for (const DrawnStar& s : stars) {
    // Magnitude 14 with the zero point 24 gives 10000 counts. The brightest possible star, 11.5,
    // has 100000, which peaks near 8100 above the sky, far from the 65535 limit.
    const double flux = std::pow(10.0, -0.4 * (s.magnitude - kTrueZeroPoint));
    for (int y = static_cast<int>(s.y) - 12; y <= static_cast<int>(s.y) + 12; ++y)
      for (int x = static_cast<int>(s.x) - 12; x <= static_cast<int>(s.x) + 12; ++x) {
        // Pixel x covers x to x + 1, so its centre is at x + 0.5. The script uses the same
        // convention; a mismatch would shift each star by half a pixel.
        const double dx = x + 0.5 - s.x, dy = y + 0.5 - s.y;
        image[std::size_t(y) * kWidth + x] +=
            flux / (2 * M_PI * kSigma * kSigma) *
            std::exp(-(dx * dx + dy * dy) / (2 * kSigma * kSigma));
      }
  }
  std::vector<std::uint16_t> pixels(image.size());
  // Clamping comes before the cast because converting a value outside the range of the 16-bit type
  // is undefined.
  for (std::size_t k = 0; k < image.size(); ++k)
    pixels[k] = static_cast<std::uint16_t>(std::clamp(image[k] + noise(random), 0.0, 65535.0));
  return pixels;
}

// The arguments are the image file, width, height and the star list as x, y, magnitude triples.
// The 11 x 11 box begins 5 pixels before the star's own pixel, which is enough to hold the whole
// 4.5-pixel circle wherever the star lies in that pixel.
const char* kNumpyZeroPoint = R"(
img = np.fromfile(sys.argv[1], dtype='<u2').reshape(int(sys.argv[3]), int(sys.argv[2]))
stars = np.array([float(v) for v in sys.argv[4].split()]).reshape(-1, 3)
yy, xx = np.mgrid[0:img.shape[0], 0:img.shape[1]]
s = (np.arange(16) + 0.5) / 16
d = []
for x, y, m in stars:
    r = np.hypot(xx + 0.5 - x, yy + 0.5 - y)
    sky = np.median(img[(r >= 6) & (r <= 15)])
    x0, y0 = int(x) - 5, int(y) - 5
    total = 0.0
    for j in range(y0, y0 + 11):
        for i in range(x0, x0 + 11):
            sx, sy = np.meshgrid(i + s, j + s)
            total += (img[j, i] - sky) * np.count_nonzero(np.hypot(sx - x, sy - y) <= 4.5) / 256
    d.append(m + 2.5 * np.log10(total))
print('%.6f %d' % (np.median(d), len(d)))
)";

TEST(MagnitudeZeroPointNumpyTest, FrameZeroPointIsTheMedianNumpyGivesOnTheSameStars) {
  CatalogTestFrame t(150.0, 20.0, kWidth, kHeight, kScale);
  const std::vector<DrawnStar> drawn = Stars();
  std::vector<ZoneStar> zone;
  for (const DrawnStar& s : drawn) {
    // The catalog position is derived from the drawn pixel position through the frame's own
    // solution, so the code under test has to find its way back to the same pixel.
    const SkyPosition sky = t.Sky(s.x, s.y);
    zone.push_back({sky.ra, sky.dec, s.magnitude});
  }
  TempDir copy;
  ASSERT_TRUE(WriteUcac4Zones(copy.path() / "ucac4", zone));
  StarCatalog& catalog = t.main.starCatalog;
  catalog.settings.ucac4Path = (copy.path() / "ucac4").string();
  ASSERT_TRUE(LoadUcac4Offline(catalog, t.query));
  // The photometry star list checked next is the one the zero point code walks through, so it must
  // be rebuilt after loading.
  catalog.RebuildLists();
  ASSERT_EQ(catalog.photometryStars.size(), drawn.size()) << "the whole field comes back";

  std::vector<std::uint16_t> pixels = Draw(drawn);
  ImgFrame& frame = *t.main.FirstFrame();
  frame.SetPixelSlice(pixels, kWidth, kHeight);
  frame.SetOwner(&t.main);
  MagnitudeZeroPoint zp;
  std::string error;
  ASSERT_TRUE(ComputeMagnitudeZeroPoint(frame, frame.owner(), 0, zp, error)) << error;

  const std::string image = (copy.path() / "frame.u16").string();
  // Numpy gets the very pixels the frame was given, noise included, so both sides measure the same
  // data. The stream is closed at the end of the statement, before Python opens the file.
  std::ofstream(image, std::ios::binary)
      .write(reinterpret_cast<const char*>(pixels.data()),
             static_cast<std::streamsize>(pixels.size() * 2));
  std::ostringstream list;
  // The default six digits would cut a position such as 370.12345 to three decimals.
  list.precision(10);
  for (const DrawnStar& s : drawn) list << s.x << ' ' << s.y << ' ' << s.magnitude << ' ';
  const auto out =
      PythonOutput("import sys\nimport numpy as np", kNumpyZeroPoint,
                   {image, std::to_string(kWidth), std::to_string(kHeight), list.str()});
  if (!out) GTEST_SKIP() << "python3 with numpy is missing";
  std::istringstream read(*out);
  double expected = 0;
  int count = 0;
  ASSERT_TRUE(read >> expected >> count) << *out;
  // All 49 stars stay below the limit of 210 accepted stars, so the shuffled order does not decide
  // which ones count.
  ASSERT_EQ(count, 49);
  EXPECT_NEAR(zp.zeroPoint, expected, 0.01);
  // A circle of 4.5 pixels holds about 99.4 percent of a Gaussian with a sigma of 1.4, a loss of
  // some 0.006 magnitudes, well within the 0.1 allowed.
  EXPECT_NEAR(zp.zeroPoint, kTrueZeroPoint, 0.1) << "the aperture holds nearly all the light";
}

}  // namespace
