/*
 * Checks how the viewer finds the star under a pixel, first in its separate steps and then as a
 * whole. The early tests feed hand-made stars to the nearest-star search and to the choice between
 * a catalog star and a variable star. The later ones need a plate solution, so LoadedSet writes
 * small FITS files and loads them as the run's frames. Pixel distances decide which star is
 * nearer, while the distance on the sky decides whether the two are one star.
 */
#include "viewer/star_at_pixel.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "compute/compute_device.h"
#include "imagemodel/img_frame.h"
#include "tests/run_ports_double.h"
#include "tests/test_support.h"
#include "tracker/synthetic_fits_set.h"

namespace {

constexpr int kSide = 64;

// Two 64 x 64 frames of a ramp written as FITS files and loaded as the run's frames on the CPU.
struct LoadedSet {
  varnu::test::TempDir dir;
  varnu::test::RunPortsDouble main;
  ComputeDevice device{nullptr};

  // The ramp has 2 * 64 * 64 = 8192 values, 0 to 8191, so none of them wraps in 16 bits. Failures
  // are reported with EXPECT because the fatal ASSERT macros cannot be used in a constructor.
  explicit LoadedSet(bool plateSolved) {
    std::vector<std::uint16_t> pixels(2 * kSide * kSide);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint16_t>(i);
    const auto paths = WriteFitsFrames(dir.str(), pixels, {2, kSide}, plateSolved);
    EXPECT_TRUE(device.Init(std::uint64_t(2) * kSide * kSide * 2, 2, kSide, kSide, true));
    for (int k = 0; k < 2; ++k) {
      auto frame = std::make_unique<ImgFrame>();
      frame->AttachDevice(&device);
      frame->SetOwner(&main);
      EXPECT_EQ(frame->LoadFits(paths[k], k), ImgFrame::kLoaded);
      if (plateSolved) {
        EXPECT_TRUE(frame->LoadPlateSolution());
      }
      main.runFrames.push_back(std::move(frame));
    }
  }
  // Members are destroyed in reverse order, so device would go before main. The frames hold a
  // pointer to device and therefore have to be released here, while it still exists.
  ~LoadedSet() { main.runFrames.clear(); }
};

VariableStar At(double x, double y) {
  VariableStar v;
  v.x = x;
  v.y = y;
  return v;
}

TEST(StarAtPixelTest, NearestVariableStarWithinTenPixels) {
  const std::vector<VariableStar> stars = {At(10, 10), At(20, 20), At(13, 14), At(40, 30),
                                           At(42, 30)};
  struct Case {
    double x, y;
    int index;  // -1 for none
  };
  // Truncation decides the second case: (16.5, 17) is equally far from the stars at (20, 20) and
  // (13, 14), but (16, 17) is 5 pixels from the first and about 4.2 from the second. The limit of
  // 10 pixels is inclusive, as the fourth case shows.
  for (const Case& c : {
           Case{10.9, 10.9, 0},  // the pixel is truncated first
           Case{16.5, 17.0, 2},
           Case{41.0, 30.0, 3},  // equal distances: the earlier star
           Case{30.0, 30.0, 3},  // 10 pixels away
           Case{29.9, 40.0, -1},
       }) {
    const NearestVariableStar nearest = FindNearestVariableStar(stars, c.x, c.y);
    // The addresses are compared, so the result has to point into the vector passed in and not at
    // a copy.
    EXPECT_EQ(nearest.star, c.index < 0 ? nullptr : &stars[c.index]) << c.x << "," << c.y;
  }
  EXPECT_EQ(FindNearestVariableStar({}, 1, 1).star, nullptr);
}

TEST(StarAtPixelTest, BothStaySameStarElseTheNearer) {
  CatalogStar star;
  const VariableStar variable;
  struct Case {
    double catalogDistance, variableDistance, skyDistance;
    bool catalog, variable;
  };
  // A sky distance of exactly 2 still counts as one star. Above that only the star with the
  // smaller pixel distance is kept.
  for (const Case& c : {
           Case{1.0, 3.0, 2.0, true, true},  // within 2 pixels: one star
           Case{1.0, 3.0, 2.5, true, false}, Case{3.0, 1.0, 2.5, false, true},
           Case{2.0, 2.0, 9.0, true, false},  // equal: the catalog star
       }) {
    const StarAtPixel chosen = ChooseStarAtPixel({&star, c.catalogDistance},
                                                 {&variable, c.variableDistance}, c.skyDistance);
    EXPECT_EQ(chosen.catalog != nullptr, c.catalog) << c.skyDistance;
    EXPECT_EQ(chosen.variable != nullptr, c.variable) << c.skyDistance;
  }
  EXPECT_TRUE(ChooseStarAtPixel({}, {}, 0.0).empty());
  EXPECT_EQ(ChooseStarAtPixel({}, {&variable, 4.0}, 1e9).variable, &variable);
  EXPECT_EQ(ChooseStarAtPixel({&star, 4.0}, {}, 1e9).catalog, &star);
}

TEST(StarAtPixelTest, SkyDistanceThroughTheFirstFramesSolution) {
  LoadedSet unsolved(false);
  // Without a plate solution, or without frames, the distance is 1e9, far above the 2 pixels
  // within which two stars count as one.
  EXPECT_EQ(SkyDistanceInPixels(unsolved.main, 150.0, 20.0, 150.01, 20.0), 1e9);
  varnu::test::RunPortsDouble empty;
  EXPECT_EQ(SkyDistanceInPixels(empty, 150.0, 20.0, 150.01, 20.0), 1e9);

  LoadedSet solved(true);
  const WCSSolution& wcs = solved.main.FirstFrame()->plateSolution();
  const SkyPosition a = wcs.PixelToSky(10, 10), b = wcs.PixelToSky(13, 14);
  // The pixels differ by 3 and 4, so their distance is 5 once converted to the sky and back.
  EXPECT_NEAR(SkyDistanceInPixels(solved.main, a.ra, a.dec, b.ra, b.dec), 5.0, 1e-6);
}

TEST(StarAtPixelTest, CatalogAndVariableStarAtAPixel) {
  LoadedSet set(true);
  const WCSSolution& wcs = set.main.FirstFrame()->plateSolution();
  const SkyPosition sky = wcs.PixelToSky(30, 30);
  CatalogStar& star = set.main.starCatalog.AddStar("s", "", sky.ra, sky.dec, 12.0, {},
                                                   kCatalogUcac4, kStarFromCatalog);
  std::vector<VariableStar> variables = {At(31, 30)};
  variables[0].ra = sky.ra;
  variables[0].dec = sky.dec;
  // Both stars share one sky position, so both are returned although the catalog star lies at
  // pixel 30 and the variable star at 31.
  StarAtPixel found = FindStarAtPixel(set.main, set.main, variables, 31, 30);
  EXPECT_EQ(found.catalog, &star);
  EXPECT_EQ(found.variable, &variables[0]);

  const SkyPosition apart = wcs.PixelToSky(36, 30);  // a different star, nearer to the pixel
  variables[0] = At(34, 30);
  variables[0].ra = apart.ra;
  variables[0].dec = apart.dec;
  // Seen from pixel 33, the variable star is 1 pixel away and the catalog star 3. Their sky
  // positions are 6 pixels apart, so they are two stars and the nearer one wins alone.
  found = FindStarAtPixel(set.main, set.main, variables, 33, 30);
  EXPECT_EQ(found.catalog, nullptr);
  EXPECT_EQ(found.variable, &variables[0]);

  EXPECT_TRUE(FindStarAtPixel(set.main, set.main, {}, 50, 50).empty());
}

}  // namespace
