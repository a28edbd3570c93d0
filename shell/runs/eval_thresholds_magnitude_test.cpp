#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>

#include "astrometry/catalog_star.h"
#include "astrometry/star_catalog_settings.h"
#include "astrometry/ucac4_zone_test_support.h"
#include "shell/runs/eval_thresholds_test_set.h"
#include "tests/synthetic_star_field.h"

namespace {

using varnu::test::SyntheticStarField;
using varnu::test::WriteZone;
using varnu::test::ZoneStar;

constexpr int kFrames = 11;
constexpr int kMid = kFrames / 2;

// Eleven copies of the star field (1.8 arcsec per pixel), each plane padded to a square.
struct StarFieldSet {
  static std::vector<std::uint16_t> Planes(const SyntheticStarField& field) {
    const int side = field.width;
    std::vector<std::uint16_t> pixels(std::size_t(kFrames) * side * side, 1000);
    for (int k = 0; k < kFrames; ++k)
      std::copy(field.pixels.begin(), field.pixels.end(),
                pixels.begin() + std::ptrdiff_t(k) * side * side);
    return pixels;
  }
  static FitsFramesLayout Layout() {
    FitsFramesLayout l{kFrames, SyntheticStarField::width, 120.0, SyntheticStarField::width,
                       SyntheticStarField::height};
    l.ra = 150.0;
    l.dec = 20.0;
    l.degreesPerPixel = "0.0005";
    return l;
  }

  SyntheticStarField field{20.0};
  EvalSet e{Planes(field), Layout()};
  varnu::test::TempDir copy;
  StarCatalogSettings catalogSettings;

  // The field's stars as an offline UCAC4 copy in every band, each in the zone of its
  // declination, and the settings that name it.
  StarFieldSet() {
    std::map<int, std::vector<ZoneStar>> zones;
    for (const CatalogStar& s : field.stars) {
      const auto milli = static_cast<std::uint16_t>(std::lround(s.magnitude * 1000.0));
      ZoneStar z{s.ra, s.dec, milli};
      z.apass.fill(milli);
      zones[static_cast<int>(std::floor((s.dec + 90.0) / 0.2)) + 1].push_back(z);
    }
    for (const auto& [zone, stars] : zones) WriteZone(copy.path(), zone, stars);
    StarCatalogSettings s;
    s.online = false;
    s.catalogIndex = kCatalogUcac4;
    s.ucac4Path = copy.str();
    EXPECT_TRUE(SaveStarCatalogSettings(s));
    EXPECT_TRUE(LoadStarCatalogSettings(catalogSettings));
  }
  // Two steps of the same targets.
  EvalThresholdsSettings Grid(double snr) const {
    EvalThresholdsSettings s;
    s.injectedSpeed = 1.8;  // one pixel per minute
    s.injectedPA = 50.0;
    s.fwhmStart = s.fwhmStop = 3.0;
    s.snrStart = s.snrStop = snr;
    s.sensitivityStart = 0;
    s.sensitivityStop = 10;
    s.sensitivityStep = 10;
    s.granularityStart = s.granularityStop = 67;
    s.fwhmUnit = 1;
    s.computeMagnitude = 1;
    return s;
  }
  void Run() {
    e.main.runMode = 15;
    ASSERT_EQ(e.main.StartProcessing(), "");
    ASSERT_TRUE(e.WaitFor([&] { return e.window.resultsOpened > 0; }));
    e.Settle();
  }
};

// The targets' mean flux as drawn into the middle frame, from the frame itself.
double InjectedFlux(const std::vector<std::uint16_t>& before,
                    const std::vector<std::uint16_t>& after) {
  const std::size_t plane = std::size_t(SyntheticStarField::width) * SyntheticStarField::height;
  double sum = 0.0;
  for (std::size_t i = kMid * plane; i < (kMid + 1) * plane; ++i)
    sum += double(after[i]) - double(before[i]);
  return sum / 100.0;
}

TEST(EvalThresholdsMagnitude, SameTargetsAreMeasuredOnceAgainstTheCatalogStars) {
  StarFieldSet f;
  f.e.Slot(f.Grid(20.0));
  std::vector<std::uint16_t> before;
  double flux = 0.0;
  f.e.window.onCode = [&](int code) {
    if (code == kEvalThresholdsStart) before = f.e.Pixels();
    if (code == kEvalThresholdsInjected && flux == 0.0) flux = InjectedFlux(before, f.e.Pixels());
  };
  f.Run();
  EXPECT_TRUE(f.e.BoxTexts().empty()) << f.e.BoxTexts().front();
  EXPECT_EQ(
      std::count(f.e.window.codes.begin(), f.e.window.codes.end(), kEvalThresholdsLoadCatalog), 1);
  const auto& r = f.e.run().results();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(f.e.window.StatusCount("Computing magnitudes..."), 1);
  ASSERT_GT(flux, 0.0);
  // The field's zero point over the drawn flux; the aperture holds most of it.
  const double expected = SyntheticStarField::zeroPoint - 2.5 * std::log10(flux);
  EXPECT_NEAR(r[0].magnitude, expected, 0.5) << flux;
  EXPECT_EQ(r[1].magnitude, r[0].magnitude);
  for (const ThresholdStepResult& step : r) EXPECT_EQ(step.magnitudeComputed, 1);
}

// Fewer than five measured targets: here none, the catalog's load in this stand-in giving no
// star to measure them against.
TEST(EvalThresholdsMagnitude, UnmeasurableTargetsGiveNoMagnitudeAndAreMeasuredAgain) {
  StarFieldSet f;
  f.e.Slot(f.Grid(20.0));
  f.e.window.catalogLoad = [&] {
    f.e.main.starCatalog.settings = f.catalogSettings;
    f.e.main.StartEvalImages(true);
  };
  f.Run();
  const auto& r = f.e.run().results();
  ASSERT_EQ(r.size(), 2u);
  for (const ThresholdStepResult& step : r) EXPECT_EQ(step.magnitude, 0.0);
  // Nothing was kept: the second step measured again.
  EXPECT_EQ(f.e.window.StatusCount("Computing magnitudes..."), 2);
}

}  // namespace
