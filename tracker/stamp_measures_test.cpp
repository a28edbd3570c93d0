#include "tracker/stamp_measures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

constexpr int kSide = 65, kCentre = 32;

// A square stamp of one value with pixels set by hand.
struct Stamp {
  explicit Stamp(std::uint16_t fill = 0) : pixels(kSide * kSide, fill) {}
  Stamp& Set(int x, int y, std::uint16_t v) {
    pixels[static_cast<std::size_t>(y) * kSide + x] = v;
    return *this;
  }
  Stamp& Block(int x0, int y0, int w, int h, std::uint16_t v) {
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) Set(x, y, v);
    return *this;
  }
  PixelFrame Frame() const { return {pixels, kSide, kSide}; }
  std::vector<std::uint16_t> pixels;
};

Stamp GaussianStamp(double sigma, int cx = kCentre, int cy = kCentre) {
  Stamp s;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const double d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
      s.Set(x, y, static_cast<std::uint16_t>(100.0 + 2000.0 * std::exp(-d2 / (2 * sigma * sigma))));
    }
  return s;
}

TEST(StampMeasuresTest, FwhmFindsTheSigmaOfAGaussian) {
  for (double sigma : {0.8, 1.5, 2.0, 3.5}) {
    SCOPED_TRACE(sigma);
    EXPECT_NEAR(MeasureStampFwhm(GaussianStamp(sigma).Frame()), sigma, 0.1);
  }
  // The peak is looked for near the centre only.
  EXPECT_NEAR(MeasureStampFwhm(GaussianStamp(2.0, kCentre + 2, kCentre - 1).Frame()), 2.0, 0.1);
}

TEST(StampMeasuresTest, CountCompetingBlobs) {
  const Stamp central = Stamp(50).Block(kCentre - 2, kCentre - 2, 4, 4, 1000);  // 16 pixels
  const struct {
    const char* name;
    Stamp stamp;
    int count;
  } cases[] = {
      {"only the central blob", central, 0},
      {"an equal blob far off", Stamp(central).Block(5, 5, 4, 4, 1000), 1},
      {"a larger and an equal one",
       Stamp(central).Block(5, 5, 5, 5, 1000).Block(50, 10, 4, 4, 1000), 2},
      {"a smaller blob", Stamp(central).Block(5, 5, 3, 3, 1000), 0},
      {"single pixels are no blobs", Stamp(central).Set(5, 5, 1000).Set(60, 60, 1000), 0},
      {"diagonal pixels join",
       Stamp(central).Block(5, 5, 4, 4, 1000).Set(9, 9, 1000).Set(10, 10, 1000), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CountCompetingBlobs(c.stamp.Frame()), c.count);
  }
}

TEST(StampMeasuresTest, CountBrighterAroundPeak) {
  const Stamp base = Stamp(10).Set(10, 10, 500).Set(12, 10, 600).Set(8, 8, 700).Set(13, 10, 900);
  const struct {
    const char* name;
    Stamp stamp;
    int x, y, count;
  } cases[] = {
      // (12, 10) is outside the 3 x 3 block, (13, 10) outside the 5 x 5 one around (10, 10).
      {"peak off the given pixel", base, 10, 11, 2},
      {"tie goes to the later column",
       Stamp(base).Set(11, 10, 500).Set(12, 10, 10).Set(13, 11, 900), 10, 11, 2},
      {"the brightest itself", base, 8, 8, 0},
      {"cut at the corner", Stamp(10).Set(1, 1, 5).Set(0, 0, 9), 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CountBrighterAroundPeak(c.stamp.Frame(), c.x, c.y), c.count);
  }
}

TEST(StampMeasuresTest, MeanOfBlock3x3DividesByNineAtTheEdge) {
  const Stamp s(90);
  EXPECT_DOUBLE_EQ(MeanOfBlock3x3(s.Frame(), 20, 20), 90.0);
  EXPECT_DOUBLE_EQ(MeanOfBlock3x3(s.Frame(), 0, 0), 40.0);
  EXPECT_DOUBLE_EQ(MeanOfBlock3x3(s.Frame(), -5, 0), 0.0);
}

TEST(StampMeasuresTest, AnnulusNormalizedValue) {
  // Samples 10 pixels from the centre, inside the ring of 6 to 21 pixels.
  const std::pair<int, int> ring[] = {{10, 0}, {-10, 0}, {0, 10}, {0, -10}, {7, 7}, {-7, -7}};
  const auto withRing = [&](std::vector<std::uint16_t> values) {
    Stamp s;
    s.Set(kCentre, kCentre, 1000);
    for (std::size_t i = 0; i < values.size(); ++i)
      s.Set(kCentre + ring[i].first, kCentre + ring[i].second, values[i]);
    return s;
  };
  const struct {
    const char* name;
    Stamp stamp;
    double value;
  } cases[] = {
      {"no samples: the peak", withRing({}), 1000.0},
      // Four distinct values would lose the smallest and largest under the outlier rule.
      {"four samples kept whole", withRing({100, 110, 120, 400}), 2.114346362},
      {"outlier dropped", withRing({100, 101, 102, 103, 104, 1000}), 142.486267},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(ComputeAnnulusNormalizedValue(c.stamp.Frame(), 4.0, kCentre, kCentre, false,
                                              {true, false, 0}),
                c.value, 1e-3);
  }
}

TEST(StampMeasuresTest, PeakRatio) {
  const struct {
    double low, high, ratio;
  } cases[] = {{0.05, 3.0, 99.0}, {0.1, 3.0, 99.0}, {2.0, 3.0, 1.5}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(PeakRatio(c.low, c.high), c.ratio) << c.low;
}

}  // namespace
