/*
 * Measures catalogue stars on one frame and records how far their positions and magnitudes come
 * out from the catalogue's. Stars are projected to pixels, sorted, thinned to one per pixel and
 * measured, with a CSV line for each one measured; the results then give a file of values for each
 * kind of SNR and one line in a running stats file. AccuracyTest gathers the input on the caller's
 * thread and runs the measuring on a worker, so the worker reads input_ while inProgress_ is set,
 * and Start refuses a second test until it clears.
 */
#include "reports/accuracy_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "astrometry/catalog_star_list.h"
#include "astrometry/generic_progress.h"
#include "astrometry/star_catalog_port.h"
#include "astrometry/star_centroids.h"
#include "foundation/checked_file_write.h"
#include "foundation/paths.h"
#include "foundation/printf_text.h"
#include "foundation/run_status_port.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/run_frames_port.h"
#include "improc/list_statistics.h"
#include "platform/atomic_file_writer.h"
#include "platform/message_box.h"
#include "platform/messages.h"

namespace {

constexpr double kArcsecPerDegree = 3600.0;
constexpr const char* kStarsFile = "test_astrometry.csv";
constexpr const char* kStatsFile = "test_astrometry_stats.csv";
constexpr const char* kStarsHeader =
    "SNR_Object,SNR_Peak,SNR_CCD,Pos,X,Y,Err_RA,Err_DE,RMS_RA,RMS_DE,Err_Mag,RMS_Mag,RefMag,"
    "CalcMag,MaxRes\r\n";

// The format and the values must agree in type and number, and text beyond 511 characters is cut.
std::string FormatNumbers(const char* format, auto... values) {
  char line[512];
  std::snprintf(line, sizeof line, format, values...);
  return line;
}

double SnrOf(const TestStarResult& r, SnrKind kind) {
  switch (kind) {
    case SnrKind::object:
      return r.snrObject;
    case SnrKind::peak:
      return r.snrPeak;
    case SnrKind::ccd:
      return r.snrCcd;
  }
  return 0.0;
}

const char* SnrFileName(SnrKind kind) {
  switch (kind) {
    case SnrKind::object:
      return "test_astrometry_snr_object.csv";
    case SnrKind::peak:
      return "test_astrometry_snr_peak.csv";
    case SnrKind::ccd:
      return "test_astrometry_snr_ccd.csv";
  }
  return "";
}

}  // namespace

std::vector<TestStarRecord> SortedTestStarCandidates(const AccuracyInput& input) {
  const PixelFrame frame = input.Frame();
  std::vector<TestStarRecord> records;
  for (const CatalogStar& star : input.stars) {
    const PixelPosition p = input.solution.SkyToPixel(star.ra, star.dec);
    // Comes before the casts, since turning a NaN or an infinity into an integer is undefined.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    // Rounds to the nearest pixel: 10.4 gives 10 and 10.5 gives 11.
    auto x = static_cast<std::int32_t>(std::trunc(p.x + 0.5));
    auto y = static_cast<std::int32_t>(std::trunc(p.y + 0.5));
    if (!frame.Contains(x, y)) continue;
    const StarPosition c =
        FindStarCentroidAboveBackground(frame, input.background, input.centroidRadius, x, y);
    const BrightestPixel b = FindBrightestPixel(frame, 1, static_cast<std::int32_t>(c.x),
                                                static_cast<std::int32_t>(c.y));
    // Moves the star to the brightest pixel found near its centroid; a negative x leaves the
    // rounded catalogue position. Two catalogue stars can land on the same pixel this way.
    if (b.x >= 0) x = b.x, y = b.y;
    // The key numbers pixels row by row, so x=12, y=3 gives 90012. It tells pixels apart as long
    // as x stays below 30000.
    records.push_back({star.ra, star.dec, star.magnitude, x + 30000 * y, x, y});
  }
  // Brings equal keys together for KeepBrightestPerPixel. Being stable, the sort leaves stars of
  // one pixel in catalogue order, which settles ties in magnitude.
  std::stable_sort(records.begin(), records.end(),
                   [](const auto& a, const auto& b) { return a.key > b.key; });
  return records;
}

std::vector<TestStarRecord> FindTestStarCandidates(const AccuracyInput& input) {
  return KeepBrightestPerPixel(SortedTestStarCandidates(input));
}

// Compares each star with the last one kept only, so equal keys must be adjacent. The smaller
// magnitude is the brighter star: 12.1 replaces 13.4, and at equal magnitudes the earlier one
// stays.
std::vector<TestStarRecord> KeepBrightestPerPixel(std::vector<TestStarRecord> sorted) {
  std::vector<TestStarRecord> kept;
  for (const TestStarRecord& r : sorted) {
    if (!kept.empty() && kept.back().key == r.key) {
      if (r.magnitude < kept.back().magnitude) kept.back() = r;
      continue;
    }
    kept.push_back(r);
  }
  return kept;
}

// Gives nothing without a catalogue or when ObserveAt reports anything but 0; the caller then
// skips the star.
std::optional<TestStarMeasurement> MeasureTestStar(const AccuracyInput& input,
                                                   const TestStarRecord& star) {
  if (!input.catalog) return std::nullopt;
  Observation o;
  if (ObserveAt(input.Images(), input.context, *input.catalog, input.centroidRadius,
                {star.x, star.y}, o) != 0)
    return std::nullopt;
  TestStarMeasurement m;
  m.errRa = std::abs(o.ra - star.ra) * kArcsecPerDegree;
  m.errDec = std::abs(o.dec - star.dec) * kArcsecPerDegree;
  m.rmsRa = o.rmsRa;
  m.rmsDec = o.rmsDec;
  m.calcMag = o.magnitude;
  m.rmsMag = o.magnitudeUncertainty;
  // The first value is the larger of the two position errors: 0.3 and 0.5 arcseconds give 0.5. The
  // order must match the fields of TestStarResult.
  m.result = {std::max(m.errRa, m.errDec), o.object.snr, o.object.peakSignificance, o.snrCcd};
  return m;
}

// The values must stay in the column order of kStarsHeader; the pixel key goes under Pos.
std::string FormatTestStarLine(const TestStarRecord& star, const TestStarMeasurement& m) {
  return FormatNumbers("%f,%f,%f,%i,%i,%i,%f,%f,%f,%f,%f,%f,%f,%f,%f\r\n", m.result.snrObject,
                       m.result.snrPeak, m.result.snrCcd, star.key, star.x, star.y, m.errRa,
                       m.errDec, m.rmsRa, m.rmsDec, std::abs(m.calcMag - star.magnitude), m.rmsMag,
                       star.magnitude, m.calcMag, m.result.maxRes);
}

SnrSummary SummariseSnrValues(std::span<const TestStarResult> results, SnrKind kind) {
  SnrSummary summary;
  for (const TestStarResult& r : results) summary.kept.push_back(SnrOf(r, kind));
  // Four values or fewer are all kept, with no search for outliers.
  if (summary.kept.size() > 4) {
    // The rule keeps the values' order only in the sorted list it returns.
    std::vector<double> sorted = summary.kept;
    std::sort(sorted.begin(), sorted.end());
    const std::span<const double> inliers = InlierRangeOfSorted(sorted);
    const double low = inliers.empty() ? 0.0 : inliers.front();
    // With no inliers, the range from 0 to -1 holds no number, so every value is dropped.
    const double high = inliers.empty() ? -1.0 : inliers.back();
    std::erase_if(summary.kept, [&](double v) { return v < low || v > high; });
  }
  const auto n = static_cast<double>(summary.kept.size());
  // Leaves before the division by a count of zero.
  if (summary.kept.empty()) return summary;
  double sum = 0.0;
  for (double v : summary.kept) sum += v;
  summary.mean = sum / n;
  double squares = 0.0;
  for (double v : summary.kept) squares += (v - summary.mean) * (v - summary.mean);
  // Divides by n - 1: the values 2, 4 and 6 have mean 4 and squares summing to 8, so the deviation
  // is 2. A single value divides by 1 and gives 0.
  summary.deviation = std::sqrt(squares / (n > 1.0 ? n - 1.0 : 1.0));
  return summary;
}

std::vector<std::string> WriteAccuracyStats(const AccuracyInput& input,
                                            std::span<const TestStarResult> results) {
  std::vector<TestStarResult> kept;
  // Both ends of the SNR range count, and a NaN fails the comparisons, so such a result is left
  // out.
  for (const TestStarResult& r : results)
    if (r.snrCcd >= 0.0 && r.snrCcd <= 50.0 && r.maxRes >= kAccuracySummaryMinError)
      kept.push_back(r);
  std::vector<std::string> problems;
  std::string line = input.imageName;
  for (SnrKind kind : {SnrKind::object, SnrKind::peak, SnrKind::ccd}) {
    const SnrSummary s = SummariseSnrValues(kept, kind);
    std::string values;
    for (double v : s.kept) values += FormatNumbers("%f\r\n", v);
    const std::string path = (input.directory / SnrFileName(kind)).string();
    // A failed write is noted and the loop goes on, so the other files and the stats line are
    // still tried.
    if (auto problem = WriteWholeFile(path, values, CouldNotWriteText(path)))
      problems.push_back(std::move(*problem));
    // Each kind adds mean plus two deviations after the image name: mean 4 and deviation 2 add
    // ",8.000000".
    line += FormatNumbers(",%f", s.mean + 2.0 * s.deviation);
  }
  // The stats file gathers one line per test, so it is appended to, not rewritten.
  const std::string stats = (input.directory / kStatsFile).string();
  if (!AppendWholeText(stats, line + "\r\n")) problems.push_back(CouldNotWriteText(stats));
  return problems;
}

std::vector<TestStarResult> RunAccuracyTest(const AccuracyInput& input, const RunStatusPort& status,
                                            const std::atomic<bool>& cancel) {
  std::vector<TestStarRecord> candidates = SortedTestStarCandidates(input);
  platform::MessageBox({}, PrintfText("listTestStars.size()=%i", int(candidates.size())), "Info");
  candidates = KeepBrightestPerPixel(std::move(candidates));
  platform::MessageBox({}, PrintfText("listTestStars_Final.size()=%i", int(candidates.size())),
                       "Info");
  const std::size_t limit = std::min(input.stars.size(), kMaxMeasuredTestStars);
  const GenericProgress progress(status, "Processing...", static_cast<int>(limit));
  const std::string starsPath = (input.directory / kStarsFile).string();
  AtomicFileWriter stars;
  // A stars file that cannot be written ends the measuring; the statistics still follow.
  bool starsWritten = stars.Open(starsPath) && stars.Write(kStarsHeader);
  std::vector<TestStarResult> results;
  // Cancelling ends only the measuring: the stars measured so far are still committed and
  // summarised below.
  for (std::size_t i = 0; i < candidates.size() && !cancel && !progress.CancelRequested(); ++i) {
    progress.SetPosition(static_cast<int>(i));
    if (i == limit || !starsWritten) break;
    const auto m = MeasureTestStar(input, candidates[i]);
    // A star that cannot be measured still uses up one of the limit's places, since i counts
    // attempts.
    if (!m) continue;
    starsWritten = stars.Write(FormatTestStarLine(candidates[i], *m));
    results.push_back(m->result);
  }
  std::vector<std::string> problems;
  // Commit is reached only if the header and each line were written.
  if (!starsWritten || !stars.Commit()) problems.push_back(CouldNotWriteText(starsPath));
  for (std::string& problem : WriteAccuracyStats(input, results)) problems.push_back(problem);
  for (const std::string& problem : problems) platform::MessageBox({}, problem, "Error");
  return results;
}

AccuracyTest::AccuracyTest(const RunStatusPort& status, const RunFramesPort& frames,
                           const StarCatalogPort& catalog,
                           std::function<ObservationContext()> context)
    : status_(status), frames_(frames), catalog_(catalog), context_(std::move(context)) {}

// The worker uses this object's members, so it must have ended before they go.
AccuracyTest::~AccuracyTest() {
  Wait();
}

// Does not set cancel_, so without a cancel it lasts until the test has run its course.
void AccuracyTest::Wait() {
  // The worker's progress messages are handled on the main thread meanwhile.
  platform::WaitUntil([this] { return !inProgress_; });
  if (worker_.joinable()) worker_.join();
}

// Returns an empty text once the worker is started, otherwise the reason why it was not.
std::string AccuracyTest::Start(std::span<const std::uint16_t> pixels, double background,
                                std::int32_t threshold, std::int32_t frameIndex,
                                const CatalogStarRefs& stars) {
  if (inProgress_) return "Processing in progress -- please wait";
  const ImgFrame* first = frames_.FirstFrame();
  if (!first) return "Reference image is NULL";
  // A worker that has finished is still joinable until joined, and assigning a new thread over a
  // joinable one would end the program.
  Wait();
  input_ = {};
  input_.width = first->width();
  input_.height = first->height();
  input_.pixels.assign(pixels.begin(), pixels.end());
  input_.background = background;
  input_.threshold = threshold;
  input_.frameIndex = frameIndex;
  // Copies the stars themselves, as the worker may still need them after the caller's pointers
  // have gone.
  for (const CatalogStar* star : stars) input_.stars.push_back(*star);
  input_.solution = first->plateSolution();
  if (!first->plateSolutionValid()) input_.solution.kind = 0;
  // Called here so that the context is fetched on the caller's thread and the worker only reads
  // the result.
  input_.context = context_();
  // The worker gets a catalogue of its own and does not touch the run's while it measures.
  input_.catalog = std::make_shared<StarCatalog>(CopyStarCatalog(catalog_.RunStarCatalog()));
  input_.directory = GetDirectoryPart(first->path());
  input_.imageName = GetFileNamePart(first->path());
  cancel_ = false;
  // Must be set before the thread starts: a quick worker could otherwise clear it first, and
  // setting it afterwards would leave the test in progress for good.
  inProgress_ = true;
  worker_ = std::thread([this] {
    RunAccuracyTest(input_, status_, cancel_);
    // Has to be the worker's last step, because Wait and Start take it to mean that input_ is no
    // longer read.
    inProgress_ = false;
  });
  return {};
}
