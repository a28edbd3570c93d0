#pragma once
// For the image statistics tests: a plate-solved first frame of a holder of the run's ports
// (the loaded set's double unless named) with Gaussian stars drawn at the pixels of its catalog's
// stars, and a report fed by the collection.

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "astrometry/catalog_test_frame.h"
#include "astrometry/img_stats_collection.h"
#include "imagemodel/img_frame.h"
#include "reports/img_stats_shown_frame.h"
#include "reports/observation_context.h"
#include "tests/run_ports_double.h"

namespace varnu::test {

constexpr int kStatsWidth = 200;
constexpr int kStatsHeight = 160;
constexpr double kStatsScale = 0.0005;  // degrees per pixel
constexpr double kStatsSigma = 1.5;

struct PixelStar {
  double x, y;
};

template <class Holder>
struct StatsFixtureOf {
  CatalogTestFrameOf<Holder> t{150.0, 20.0, kStatsWidth, kStatsHeight, kStatsScale};
  StarCatalog& catalog = t.main.starCatalog;
  std::vector<std::uint16_t> pixels;
  ImgStatsReport report;
  int doneCount = 0;

  explicit StatsFixtureOf(const std::vector<PixelStar>& stars) {
    pixels.assign(static_cast<std::size_t>(kStatsWidth) * kStatsHeight, 100);
    for (const PixelStar& s : stars) {
      Draw(s);
      const SkyPosition at = t.Sky(s.x, s.y);
      catalog.AddStar({}, {}, at.ra, at.dec, 12.0, {}, kCatalogUcac4,
                      kStarFromCatalog | kStarInMagnitudeLimits | kStarGenericMagnitudeUsable);
    }
    catalog.settings.valid = true;
    catalog.RebuildLists();
    t.main.FirstFrame()->SetPixelSlice(pixels, kStatsWidth, kStatsHeight);
  }
  void Draw(PixelStar s) {
    for (int y = 0; y < kStatsHeight; ++y)
      for (int x = 0; x < kStatsWidth; ++x) {
        const double dx = x + 0.5 - s.x, dy = y + 0.5 - s.y;
        pixels[static_cast<std::size_t>(y) * kStatsWidth + x] += static_cast<std::uint16_t>(
            std::lround(5000.0 * std::exp(-(dx * dx + dy * dy) / (2 * kStatsSigma * kStatsSigma))));
      }
  }
  // The first frame shown on its own.
  ShownImage Shown() const {
    return {pixels, pixels, pixels, kStatsWidth, kStatsHeight, 100.0, 0, true, false};
  }
  StarMeasurer Measurer() {
    return ShownImageMeasurer(std::make_shared<const ShownImage>(Shown()),
                              std::make_shared<const ObservationContext>(WorkerContext()), 2);
  }
  // The holder's context for a worker thread: no boxes and no log lines.
  ObservationContext WorkerContext() {
    ObservationContext context = ObservationContextFrom(t.main, t.main, t.main, t.main);
    context.showInfo = nullptr;
    context.log = nullptr;
    return context;
  }
  ImgStatsSinks Sinks() {
    return {[this](const StarStatRecord& r, int maxStars) { report.Add(r, maxStars); },
            [this] {
              report.Finish();
              ++doneCount;
            },
            nullptr};
  }
  // A whole collection on the first frame, magnitudes of a stack shown.
  void Run(const ImgStatsSettings& settings, ImgStatsCollection& collection,
           StarMeasurer measurer) {
    std::optional<ImgStatsFrame> frame = ShownImageStatsFrame(t.main, Shown(), 2.0);
    ASSERT_TRUE(frame);
    frame->magnitudeFrame = -1;
    ASSERT_TRUE(collection.Start(catalog, settings, *frame, std::move(measurer), Sinks()));
    collection.Wait();
    EXPECT_FALSE(collection.InProgress());
  }
  void Run(const ImgStatsSettings& settings) {
    ImgStatsCollection collection;
    Run(settings, collection, Measurer());
  }
};

using StatsFixture = StatsFixtureOf<varnu::test::RunPortsDouble>;

// Stars 30 pixels apart in rows of six.
inline std::vector<PixelStar> StarGrid(int count) {
  std::vector<PixelStar> stars;
  for (int k = 0; k < count; ++k) stars.push_back({20.3 + 30 * (k % 6), 20.7 + 30 * (k / 6)});
  return stars;
}

}  // namespace varnu::test
