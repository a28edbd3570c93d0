/*
 * Runs the accuracy test on a synthetic star field whose true positions are known, so residuals,
 * zero point and written files can be checked against numbers. SyntheticField builds the input,
 * RunAccuracyTest measures it and writes CSV files into a temporary directory, and ReadRows or
 * ReadText reads them back. Other tests call single steps directly: the choice of candidates, the
 * SNR summary and the statistics files. The last two go through the main dialog's accuracyTest,
 * where Start returns an empty string on success and Wait has to come before the files are read.
 */
#include "reports/accuracy_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <random>
#include <sstream>

#include "astrometry/catalog_star_list.h"
#include "compute/compute_device.h"
#include "foundation/printf_text.h"
#include "imagemodel/fits_test_files.h"
#include "imagemodel/img_frame.h"
#include "improc/list_statistics.h"
#include "shell/runs/progress_test_window.h"
#include "shell/skyloom_dlg.h"
#include "tests/full_disk.h"
#include "tests/synthetic_star_field.h"
#include "tests/test_support.h"

namespace {

using namespace varnu::test;

// The synthetic field as the test's input, its stars also the catalog the observations
// measure against.
struct SyntheticField {
  // Each star's sky position is computed from its true pixel with the field's own solution, and
  // the same numbers go into the input list and the catalog. An error the test reports therefore
  // comes from measuring the pixels, not from a disagreement between the two lists.
  explicit SyntheticField(double dec) : field(dec) {
    input.solution = field.solution;
    input.width = field.width;
    input.height = field.height;
    input.background = field.sky;
    input.pixels = field.pixels;
    input.catalog = std::make_shared<StarCatalog>(nullptr);
    // The field puts a pixel's centre at its index, the observations at index + 0.5.
    for (std::size_t k = 0; k < field.stars.size(); ++k) {
      // A true x of 100 goes in as 100.5; without the half pixel every reference position would be
      // off by the same amount.
      const SkyPosition at =
          field.solution.PixelToSky(field.truth[k].x + 0.5, field.truth[k].y + 0.5);
      input.stars.push_back(field.stars[k]);
      input.stars.back().ra = at.ra;
      input.stars.back().dec = at.dec;
      input.catalog->AddStar(
          {}, {}, at.ra, at.dec, field.stars[k].magnitude, {}, 0,
          kStarFromCatalog | kStarInMagnitudeLimits | kStarGenericMagnitudeUsable);
    }
    // Comes after the last AddStar, so that the lists are built from the whole catalog.
    input.catalog->RebuildLists();
    input.catalog->settings.valid = true;
    input.context.catalogSettings.valid = true;
    ObservationFrame& frame = input.context.frame.emplace();
    frame.solution = field.solution;
    frame.solved = true;
    frame.width = field.width;
    frame.height = field.height;
    frame.pixelScale = 1.8;
  }
  SyntheticStarField field;
  AccuracyInput input;
};

// Skips the header and turns every field into a number, so it suits purely numeric tables:
// std::stod throws on other text. It stops before a carriage return left at the end of a row. A
// file that can't be opened gives no rows, and a blank line gives an empty row, which the checks
// on row size catch.
std::vector<std::vector<double>> ReadRows(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);  // header
  std::vector<std::vector<double>> rows;
  while (std::getline(in, line)) {
    std::vector<double>& row = rows.emplace_back();
    std::stringstream fields(line);
    for (std::string field; std::getline(fields, field, ',');) row.push_back(std::stod(field));
  }
  return rows;
}

// Zero-based positions in a row of 15 fields; kMaxRes is the last one. They have to follow the
// column order of test_astrometry.csv.
enum Column { kErrRa = 6, kErrDe = 7, kErrMag = 10, kRefMag = 12, kCalcMag = 13, kMaxRes = 14 };

// Binary mode keeps the "\r\n" line ends as they are on disk, since the tests compare them byte
// for byte.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST(AccuracyCheck, SyntheticFieldGivesSmallResidualsAndItsZeroPoint) {
  TempDir dir;
  ScopedDataDir data;
  CSkyloomDlg main;
  ProgressTestWindow window(main);
  SyntheticField field(20.0);
  field.input.directory = dir.path();
  // The copy is one magnitude fainter and falls on the same pixel, so the run has to drop it: the
  // first box counts it, the second doesn't.
  field.input.stars.push_back(field.input.stars[0]);  // the same pixel twice
  field.input.stars.back().magnitude += 1.0;
  const std::size_t distinct = field.input.stars.size() - 1;
  MessageBoxRecorder boxes;
  const std::atomic<bool> cancel{false};
  const std::vector<TestStarResult> results = RunAccuracyTest(field.input, main, cancel);
  ASSERT_EQ(boxes.boxes().size(), 2u);
  EXPECT_EQ(boxes.boxes()[0].text, PrintfText("listTestStars.size()=%i", int(distinct + 1)));
  EXPECT_EQ(boxes.boxes()[1].text, PrintfText("listTestStars_Final.size()=%i", int(distinct)));
  EXPECT_EQ(boxes.boxes()[1].caption, "Info");
  // Opened with the caption and the range of the stars, one position a star, then closed.
  ASSERT_GE(window.steps.size(), 4u);
  EXPECT_EQ(window.steps[2].value, static_cast<platform::LPARAM>(field.input.stars.size()));
  EXPECT_EQ(window.steps[3].text, "Processing...");
  // The range was set from the full list, duplicate included, but the position advances only for
  // the stars that are measured.
  EXPECT_EQ(window.positions, static_cast<int>(distinct));
  EXPECT_EQ(window.steps.back().command, 5);
  const auto rows = ReadRows(dir.path() / "test_astrometry.csv");
  ASSERT_EQ(rows.size(), distinct);
  EXPECT_EQ(results.size(), rows.size());
  // Medians are compared below, so a few badly measured stars can't decide the result.
  std::vector<double> residuals, offsets;
  for (const auto& row : rows) {
    ASSERT_EQ(row.size(), 15u);
    residuals.push_back(row[kMaxRes]);
    offsets.push_back(row[kCalcMag] - row[kRefMag]);
    // The magnitude error in the file is unsigned, while the offset keeps its sign for the zero
    // point check.
    EXPECT_NEAR(row[kErrMag], std::abs(offsets.back()), 1e-5);
  }
  // Centroids of these undersampled stars scatter by 0.2 px; half a pixel off would read 0.9".
  EXPECT_LT(MedianOfList(residuals), 0.5);
  EXPECT_LT(std::abs(MedianOfList(offsets)), 0.02);
}

TEST(AccuracyCheck, RightAscensionErrorIsNotScaledByDeclination) {
  TempDir dir;
  SyntheticField field(60.0);
  field.input.directory = dir.path();
  // Only the input star is moved. The catalog was filled by the constructor and keeps the
  // unshifted positions, so the shift shows up as the error.
  field.input.stars.resize(1);
  // One arcsecond of angle on the sky at declination 60 is two of right ascension.
  field.input.stars[0].ra +=
      1.0 / 3600.0 / std::cos(field.input.stars[0].dec * std::numbers::pi / 180.0);
  ScopedDataDir data;
  CSkyloomDlg main;
  const std::atomic<bool> cancel{false};
  RunAccuracyTest(field.input, main, cancel);
  const auto rows = ReadRows(dir.path() / "test_astrometry.csv");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_NEAR(rows[0][kErrRa], 2.0, 0.4);  // scaled by cos(Dec) it would read 1
  // Declination was left alone, so right ascension has the larger error and the maximum residual
  // has to be equal to it.
  EXPECT_NEAR(rows[0][kMaxRes], rows[0][kErrRa], 1e-9);
}

TEST(AccuracyCheck, CancelEndsTheLoopAndStillWritesTheStatistics) {
  TempDir dir;
  ScopedDataDir data;
  CSkyloomDlg main;
  ProgressTestWindow window(main);
  // The stop comes from the progress window after three positions; the atomic flag passed to the
  // run stays false throughout.
  window.cancelAfter = 3;
  SyntheticField field(20.0);
  field.input.directory = dir.path();
  field.input.imageName = "first.fits";
  const std::atomic<bool> cancel{false};
  EXPECT_EQ(RunAccuracyTest(field.input, main, cancel).size(), 3u);
  EXPECT_EQ(ReadRows(dir.path() / "test_astrometry.csv").size(), 3u);
  EXPECT_TRUE(ReadText(dir.path() / "test_astrometry_stats.csv").starts_with("first.fits,"));
}

TEST(AccuracyCheck, OnePixelKeepsOnlyTheBrighterStar) {
  SyntheticField field(20.0);
  field.input.stars.resize(2);
  CatalogStar fainter = field.input.stars[0];
  fainter.magnitude += 1.0;
  // 0.0005 degrees is 1.8 arcseconds, one pixel at this field's scale, so the shift is about 0.3
  // pixel.
  fainter.ra += 0.3 * 0.0005;  // less than a pixel away: climbs to the same peak
  // The fainter star is put first, so keeping the brighter one can't be a result of input order.
  field.input.stars = {fainter, field.input.stars[0], field.input.stars[1]};
  const auto candidates = FindTestStarCandidates(field.input);
  ASSERT_EQ(candidates.size(), 2u);
  // Candidates come back sorted by descending key.
  EXPECT_GT(candidates[0].key, candidates[1].key);
  // Exact comparison of the right ascension works because a candidate carries the star's value
  // unchanged; index 1 is the brighter of the pair.
  const auto kept = std::find_if(candidates.begin(), candidates.end(),
                                 [&](const auto& c) { return c.ra == field.input.stars[1].ra; });
  EXPECT_NE(kept, candidates.end());
}

TEST(AccuracyCheck, SummaryRejectsOutliersOfFiveDistinctValuesOnly) {
  struct Case {
    std::vector<double> values;
    std::vector<double> kept;
    double mean;
  };
  // With five values 100 is rejected and the mean is 46 / 4 = 11.5. Four values are all kept, 26 /
  // 4 = 6.5, and an empty list gives a mean of 0 instead of a division by zero.
  const std::vector<Case> cases = {
      {{10, 100, 11, 12, 13}, {10, 11, 12, 13}, 11.5},
      {{5, 6, 7, 8}, {5, 6, 7, 8}, 6.5},
      {{}, {}, 0.0},
  };
  for (const Case& c : cases) {
    std::vector<TestStarResult> results;
    // The third field holds the peak ratio, the one SnrKind::peak selects.
    for (double v : c.values) results.push_back({1.0, 0.0, v, 0.0});
    const SnrSummary s = SummariseSnrValues(results, SnrKind::peak);
    EXPECT_EQ(s.kept, c.kept);
    EXPECT_DOUBLE_EQ(s.mean, c.mean);
  }
  // A sample deviation divides by n - 1, which is 0 for one value; the summary has to give 0 here,
  // not NaN.
  const SnrSummary single =
      SummariseSnrValues(std::vector<TestStarResult>{{1, 4, 0, 0}}, SnrKind::object);
  EXPECT_DOUBLE_EQ(single.deviation, 0.0);
}

TEST(AccuracyCheck, StatisticsLeaveOutSmallErrorsAndLargeCcdRatios) {
  TempDir dir;
  AccuracyInput input;
  input.directory = dir.path();
  input.imageName = "first.fits";
  // The fields are the error followed by the object, peak and CCD ratios. The second row drops out
  // for its error of 0.4 and the third for its CCD ratio of 60, while an error of exactly 0.5
  // still counts.
  const std::vector<TestStarResult> results = {
      {0.6, 10, 20, 30}, {0.4, 99, 99, 20}, {0.7, 99, 99, 60}, {0.5, 14, 24, 34}};
  // Two calls tell the files apart: the SNR lists are replaced and hold one set of values, the
  // statistics file grows by a line per call.
  WriteAccuracyStats(input, results);
  WriteAccuracyStats(input, results);
  EXPECT_EQ(ReadText(dir.path() / "test_astrometry_snr_object.csv"), "10.000000\r\n14.000000\r\n");
  EXPECT_EQ(ReadText(dir.path() / "test_astrometry_snr_ccd.csv"), "30.000000\r\n34.000000\r\n");
  // mean 12, sample deviation 2 sqrt(2)
  const std::string line = "first.fits,17.656854,27.656854,37.656854\r\n";
  // Each figure is the mean plus two sample deviations: 12 + 2 x 2.828427 = 17.656854, and
  // likewise from 22 and 32.
  EXPECT_EQ(ReadText(dir.path() / "test_astrometry_stats.csv"), line + line);
}

// A disk that fills: each list keeps its old bytes (the stats file its old lines) and the
// failure names the file.
TEST(AccuracyCheck, FilesThatCannotBeWrittenKeepTheirOldBytesAndAreNamed) {
  TempDir dir;
  ScopedDataDir data;
  CSkyloomDlg main;
  MessageBoxRecorder boxes;
  SyntheticField field(20.0);
  field.input.directory = dir.path();
  field.input.imageName = "first.fits";
  const std::vector<unsigned char> old = {'o', 'l', 'd', '\r', '\n'};
  const auto named = [&](const char* name) {
    return "Could not write '" + (dir.path() / name).string() + "'";
  };
  const char* const files[] = {"test_astrometry.csv", "test_astrometry_stats.csv",
                               "test_astrometry_snr_object.csv", "test_astrometry_snr_peak.csv",
                               "test_astrometry_snr_ccd.csv"};
  // The old contents have to be in place before the disk is made full.
  for (const char* name : files) WriteFileBytes(dir.path() / name, old);
  const std::atomic<bool> cancel{false};
  std::vector<std::string> problems;
  {
    // Lives only to the end of this block, so the comparisons below run with the disk back to
    // normal.
    ScopedFullDisk full;
    problems = WriteAccuracyStats(field.input, std::vector<TestStarResult>(8, {0.6, 10, 20, 30}));
  }
  // Problems are listed in the order of writing: the three SNR lists first, then the statistics
  // file.
  EXPECT_EQ(problems, (std::vector<std::string>{named(files[2]), named(files[3]), named(files[4]),
                                                named(files[1])}));
  for (const char* name : files) EXPECT_EQ(ReadFileBytes(dir.path() / name), old) << name;
  {
    ScopedFullDisk full;
    RunAccuracyTest(field.input, main, cancel);
  }
  // RunAccuracyTest returns star results, so its write failures are visible only as message boxes;
  // the caption separates them from the "Info" ones.
  std::vector<std::string> errors;
  for (const auto& box : boxes.boxes())
    if (box.caption == "Error") errors.push_back(box.text);
  EXPECT_EQ(errors, (std::vector<std::string>{named(files[0]), named(files[1])}));
  for (const char* name : {files[0], files[1]})
    EXPECT_EQ(ReadFileBytes(dir.path() / name), old) << name;
  EXPECT_EQ(FolderNames(dir.path()).size(), std::size(files)) << "no temporary is left";
}

TEST(AccuracyCheck, StartedTestWritesBesideTheFirstFrame) {
  TempDir dir;
  ScopedDataDir data;
  SyntheticField field(20.0);
  const std::string path = dir.str() + "/first.fits";
  std::vector<std::int16_t> samples;
  // FITS stores 16-bit samples as signed numbers and BZERO adds 32768 on reading, so a pixel of
  // 1000 is written as -31768.
  for (std::uint16_t v : field.input.pixels)
    samples.push_back(static_cast<std::int16_t>(v - 32768));
  auto bytes =
      FitsHeaderBytes(ImageCards(16, field.field.width, field.field.height,
                                 {FitsCardText("BZERO", "32768"), FitsCardText("BSCALE", "1")}));
  Append(bytes, FitsDataBytes(samples));
  WriteFileBytes(path, bytes);

  CSkyloomDlg main;
  ComputeDevice device;
  ASSERT_TRUE(device.Init(std::uint64_t(field.field.width) * field.field.height * 2, 1,
                          field.field.width, field.field.height, true));
  auto& frame = *main.runFrames.emplace_back(std::make_unique<ImgFrame>());
  frame.AttachDevice(&device);
  ASSERT_EQ(frame.LoadFits(path, 0), ImgFrame::kLoaded);
  // The known solution is set by hand, so the frame counts as solved without a plate solver.
  frame.plateSolution() = field.input.solution;
  frame.SetPlateSolutionValid(true);
  main.starCatalog = CopyStarCatalog(*field.input.catalog);
  const CatalogStarRefs& refs = main.starCatalog.photometryStars;

  AccuracyTest& test = *main.accuracyTest;
  const auto pixels = frame.pixels();
  ASSERT_EQ(test.Start({pixels.begin(), pixels.end()}, SyntheticStarField::sky, 3, 0, refs), "");
  // The files may be read only after the test has ended.
  test.Wait();
  EXPECT_FALSE(test.InProgress());
  EXPECT_EQ(ReadRows(dir.path() / "test_astrometry.csv").size(), refs.size());
  EXPECT_TRUE(ReadText(dir.path() / "test_astrometry_stats.csv").starts_with("first.fits,"));
}

TEST(AccuracyCheck, StartWithoutFirstFrameIsRefused) {
  ScopedDataDir data;
  CSkyloomDlg main;
  AccuracyTest& test = *main.accuracyTest;
  // With no run frame loaded, Start returns the reason as text and begins nothing.
  EXPECT_EQ(test.Start({}, 0.0, 0, 0, {}), "Reference image is NULL");
}
