#include "astrometry/img_stats_collection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "astrometry/img_stats_test_frame.h"
#include "imagemodel/img_frame.h"
#include "tests/test_support.h"

namespace {

using namespace varnu::test;

std::size_t CountValues(const std::string& line) {
  std::size_t commas = 0;
  for (char c : line) commas += c == ',';
  return commas + 1;
}

TEST(ImgStatsCollection, MaxStarsOneWithThreeThreadsReportsExactlyOneRecord) {
  StatsFixture f(StarGrid(24));
  f.Run({1, 0, 2});
  EXPECT_EQ(f.report.records().size(), 1u);
  EXPECT_EQ(f.doneCount, 1);
  EXPECT_EQ(f.report.records()[0].item, 1.0);
}

TEST(ImgStatsCollection, MeasuresEveryStarOnTheFrameOfASmallSample) {
  std::vector<PixelStar> stars = StarGrid(12);
  stars.push_back({-40.0, 30.0});
  stars.push_back({30.0, kStatsHeight + 25.0});
  StatsFixture f(stars);
  f.Run({2000, 1, 1});
  ASSERT_EQ(f.report.records().size(), 12u);
  for (const StarStatRecord& r : f.report.records()) {
    EXPECT_NEAR(r.ctX, r.inX, 0.3);
    EXPECT_NEAR(r.ctY, r.inY, 0.3);
    EXPECT_LT(r.maxRes, 0.3 * kStatsScale * 3600);
    EXPECT_NEAR(r.eDE, (r.tDE - r.cDE) * 3600, 1e-9);
    EXPECT_NEAR(r.fwhm, kStatsSigma * 2.35482 * kStatsScale * 3600, 0.4 * kStatsScale * 3600);
    EXPECT_GT(r.flux, 0.0);
    EXPECT_GT(r.snrObject, 10.0);
    EXPECT_GT(r.snrCcd, 10.0);
    EXPECT_EQ(r.tMag, 12.0);
    EXPECT_NEAR(r.cMag, 12.0, 0.01);  // stars of one flux: the zero point gives their magnitude
    EXPECT_NEAR(r.dMag, r.tMag - r.cMag, 1e-12);
    EXPECT_EQ(r.adMag, std::abs(r.dMag));
  }
}

TEST(ImgStatsCollection, RefusedMeasurementsAreSentAndCountedWithZeroFields) {
  StatsFixture f(StarGrid(4));
  ImgStatsCollection collection;
  int calls = 0;
  f.Run({3, 0, 0}, collection, [&calls](const StarCatalog&, double, double) {
    ++calls;
    return std::optional<StarMeasurementAtPosition>{};
  });
  EXPECT_EQ(calls, 3);
  ASSERT_EQ(f.report.records().size(), 3u);
  for (const StarStatRecord& r : f.report.records()) {
    EXPECT_EQ(r.ctX, 0.0);
    EXPECT_EQ(r.flux, 0.0);
    EXPECT_GT(r.inX, 0.0);
  }
}

TEST(ImgStatsCollection, AbortEndsNormallyWithWhatWasMeasured) {
  StatsFixture f(StarGrid(10));
  ImgStatsCollection collection;
  const StarMeasurer measure = f.Measurer();
  f.Run({2000, 0, 0}, collection, [&](const StarCatalog& c, double x, double y) {
    collection.Abort();
    return measure(c, x, y);
  });
  EXPECT_EQ(f.report.records().size(), 1u);
  EXPECT_EQ(f.doneCount, 1);
}

TEST(ImgStatsCollection, FixedSelectionGivesTheSameSampleEveryTime) {
  StatsFixture f(StarGrid(24));
  auto order = [&f] {
    std::vector<double> ra;
    for (const CatalogStar& s : ImgStatsSample(f.catalog, {10, 0, 0})) ra.push_back(s.ra);
    return ra;
  };
  const std::vector<double> first = order();
  EXPECT_EQ(first.size(), 10u);
  EXPECT_EQ(order(), first);
}

TEST(ImgStatsCollection, StartErrors) {
  StatsFixture f(StarGrid(2));
  StarCatalog empty(&f.t.main, &f.t.main);
  struct Case {
    ImgStatsSettings settings;
    const StarCatalog* catalog;
    std::optional<std::string> error;
  } cases[] = {
      {{0, 1, 2}, &f.catalog, "'Max Stars' must be at least 1"},
      {{5, 2, 2}, &f.catalog, "Please choose a valid star selection"},
      {{5, 1, 2}, nullptr, "Star catalog not loaded (1)"},
      {{5, 1, 2}, &empty, "Star catalog not loaded (3)"},
      {{5, 1, 2}, &f.catalog, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ImgStatsStartError(c.settings, c.catalog), c.error);
}

TEST(ImgStatsReport, CsvHasNineteenValuesOnEveryLine) {
  StatsFixture f(StarGrid(3));
  f.Run({2000, 0, 2});
  ASSERT_EQ(f.report.records().size(), 3u);
  varnu::test::TempDir dir;
  const std::string path = (dir.path() / "stats.csv").string();
  ASSERT_TRUE(f.report.WriteCsv(path));
  const std::vector<unsigned char> bytes = varnu::test::ReadFileBytes(path);
  const std::string text(bytes.begin(), bytes.end());
  EXPECT_EQ(text.rfind("in_x,in_y,ct_x,", 0), 0u);
  std::size_t lines = 0;
  for (std::size_t begin = 0; begin < text.size(); ++lines) {
    const std::size_t end = text.find("\r\n", begin);
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(CountValues(text.substr(begin, end - begin)), kStatCsvValues);
    begin = end + 2;
  }
  EXPECT_EQ(lines, 4u);
}

TEST(ImgStatsReport, MedianOfAbsoluteMagnitudeErrors) {
  struct Case {
    std::vector<double> adMag;
    double median;
  } cases[] = {{{}, 0.0},
               {{0.5}, 0.5},
               {{0.1, 0.3}, 0.2},
               {{0.3, 0.1, 0.2}, 0.2},
               {{0.4, 0.1, 0.3, 0.2}, 0.3}};
  for (const Case& c : cases) {
    ImgStatsReport report;
    for (double v : c.adMag) report.Add({.adMag = v}, 10);
    EXPECT_DOUBLE_EQ(report.MedianAbsMagnitudeError(), c.median);
  }
  ImgStatsReport report;
  for (double v : {0.4, 0.1, 0.3, 0.2}) report.Add({.adMag = v}, 10);
  EXPECT_EQ(report.MedianLabel(), "Median(admag)=0.300000");
}

TEST(ImgStatsReport, DropsRecordsBeyondMaxStarsAndNumbersInOrder) {
  ImgStatsReport report;
  for (double v : {1.0, 2.0, 3.0}) report.Add({.inX = v}, 2);
  report.Finish();
  ASSERT_EQ(report.records().size(), 2u);
  EXPECT_EQ(report.records()[1].inX, 2.0);
  EXPECT_EQ(report.records()[1].item, 2.0);
}

}  // namespace

namespace {

TEST(ImgStatsShownFrame, NeedsAPlateSolvedFirstFrameAndAShownImage) {
  StatsFixture f(StarGrid(1));
  ImgFrame& first = *f.t.main.FirstFrame();
  ShownImage shown = f.Shown();
  shown.frameIndex = 3;
  const auto frame = ShownImageStatsFrame(f.t.main, shown, 1.5);
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->magnitudeFrame, 3);
  EXPECT_EQ(frame->width, kStatsWidth);
  EXPECT_EQ(frame->gain, 1.5);
  shown.plainFrame = false;  // a stack: the generic magnitudes
  EXPECT_EQ(ShownImageStatsFrame(f.t.main, shown, 1.0)->magnitudeFrame, -1);
  EXPECT_FALSE(ShownImageStatsFrame(f.t.main, ShownImage{}, 1.0));
  first.SetPlateSolutionValid(false);
  EXPECT_FALSE(ShownImageStatsFrame(f.t.main, shown, 1.0));
  f.t.main.runFrames.clear();
  EXPECT_FALSE(ShownImageStatsFrame(f.t.main, shown, 1.0));
  EXPECT_FALSE(ShownImageMeasurer(nullptr, nullptr, 2));
}

TEST(ImgStatsShownFrame, NothingIsMeasuredWhileTheViewerBlinks) {
  StatsFixture f(StarGrid(6));
  ShownImage shown = f.Shown();
  const auto context = std::make_shared<const ObservationContext>(f.WorkerContext());
  const StarMeasurer plain = ShownImageMeasurer(std::make_shared<ShownImage>(shown), context, 2);
  shown.blinking = true;
  const StarMeasurer blinking = ShownImageMeasurer(std::make_shared<ShownImage>(shown), context, 2);
  EXPECT_TRUE(plain(f.catalog, 20.3, 20.7));
  EXPECT_FALSE(blinking(f.catalog, 20.3, 20.7));
}

}  // namespace
