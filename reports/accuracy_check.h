#pragma once
// The accuracy test: every photometry catalog star of a plate-solved frame is measured as an
// observed object; per-star astrometric and photometric errors go to test_astrometry.csv and the
// signal-to-noise ratios of stars whose astrometric error reaches 0.5" are summarised.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "astrometry/catalog_star.h"
#include "astrometry/star_catalog.h"
#include "imagemodel/wcs_solution.h"
#include "improc/pixel_frame.h"
#include "reports/shown_image.h"

class RunFramesPort;
class RunStatusPort;
class StarCatalogPort;

struct TestStarRecord {
  double ra = 0.0;  // degrees, from the catalog
  double dec = 0.0;
  double magnitude = 0.0;
  std::int32_t key = 0;  // x + 30000 y
  std::int32_t x = 0;
  std::int32_t y = 0;
};

struct TestStarResult {
  double maxRes = 0.0;  // arcsec
  double snrObject = 0.0;
  double snrPeak = 0.0;
  double snrCcd = 0.0;
};

// What one star's measurement gives, arcsec for the errors and uncertainties.
struct TestStarMeasurement {
  double errRa = 0.0;  // degrees of right ascension, not scaled by cos(Dec)
  double errDec = 0.0;
  double rmsRa = 0.0;
  double rmsDec = 0.0;
  double calcMag = 0.0;
  double rmsMag = 0.0;
  TestStarResult result;
};

enum class SnrKind { object = 0, peak = 1, ccd = 2 };

struct SnrSummary {
  double mean = 0.0;
  double deviation = 0.0;
  std::vector<double> kept;  // in list order
};

// What a test works on: copies of the measured image, the test stars and the catalog that the
// observations measure against, and the first frame.
struct AccuracyInput {
  std::vector<std::uint16_t> pixels;
  std::int32_t width = 0;
  std::int32_t height = 0;
  double background = 0.0;
  std::int32_t threshold = 0;
  std::int32_t frameIndex = 0;
  std::vector<CatalogStar> stars;
  WCSSolution solution;
  std::filesystem::path directory;  // where the files go
  std::string imageName;            // the first image's file name, for the stats line
  std::int32_t centroidRadius = 2;
  ObservationContext context;
  std::shared_ptr<StarCatalog> catalog;

  PixelFrame Frame() const { return {pixels, width, height}; }
  ObservationImages Images() const { return {Frame(), Frame(), Frame(), background, frameIndex}; }
};

inline constexpr std::size_t kMaxMeasuredTestStars = 2000;
inline constexpr double kAccuracySummaryMinError = 0.5;  // arcsec

// Candidates in descending key order.
std::vector<TestStarRecord> SortedTestStarCandidates(const AccuracyInput& input);
// The same with only the brightest star of each pixel.
std::vector<TestStarRecord> FindTestStarCandidates(const AccuracyInput& input);
std::vector<TestStarRecord> KeepBrightestPerPixel(std::vector<TestStarRecord> sorted);
// The observation engine at the star's pixel; nothing when it fails (off the frame, no
// centroid, no plate solution, no comparison stars).
std::optional<TestStarMeasurement> MeasureTestStar(const AccuracyInput& input,
                                                   const TestStarRecord& star);
std::string FormatTestStarLine(const TestStarRecord& star, const TestStarMeasurement& m);
SnrSummary SummariseSnrValues(std::span<const TestStarResult> results, SnrKind kind);
// Drops results outside SNR_CCD 0..50 or below 0.5", writes the per-ratio files and appends
// the stats line. Nothing when all were written, else one text naming each file that was not.
std::vector<std::string> WriteAccuracyStats(const AccuracyInput& input,
                                            std::span<const TestStarResult> results);

// The whole test in the run's generic progress window; stops early when cancel becomes true or
// the window is cancelled, or when the stars file cannot be written. A file that could not be
// written is told in a box naming it. Returns the measured results.
std::vector<TestStarResult> RunAccuracyTest(const AccuracyInput& input, const RunStatusPort& status,
                                            const std::atomic<bool>& cancel);

class AccuracyTest {
 public:
  // context: the observation context of a worker, made when a test starts.
  AccuracyTest(const RunStatusPort& status, const RunFramesPort& frames,
               const StarCatalogPort& catalog, std::function<ObservationContext()> context);
  ~AccuracyTest();
  AccuracyTest(const AccuracyTest&) = delete;
  AccuracyTest& operator=(const AccuracyTest&) = delete;

  // Empty when the test started, else the refusal text. The files go beside the first run frame;
  // the stars are observed against a copy of the run's catalog.
  std::string Start(std::span<const std::uint16_t> pixels, double background,
                    std::int32_t threshold, std::int32_t frameIndex, const CatalogStarRefs& stars);
  bool InProgress() const { return inProgress_; }
  void Cancel() { cancel_ = true; }
  // Waits for a running test to end, handling its messages when called on the main thread.
  void Wait();

 private:
  const RunStatusPort& status_;
  const RunFramesPort& frames_;
  const StarCatalogPort& catalog_;
  std::function<ObservationContext()> context_;
  AccuracyInput input_;
  std::thread worker_;
  std::atomic<bool> inProgress_{false};
  std::atomic<bool> cancel_{false};
};
