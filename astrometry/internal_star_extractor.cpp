#include "astrometry/internal_star_extractor.h"

#include <algorithm>
#include <cmath>

#include "astrometry/aperture_measurement.h"
#include "astrometry/device_downsample.h"
#include "astrometry/peak_candidates.h"
#include "improc/background_samplers.h"
#include "improc/neighbourhood_queries.h"

namespace {

constexpr std::int32_t kWorkingBuffer = 24;
constexpr std::int32_t kDetectionBuffer = 2;
constexpr double kDuplicateDistance = 2.0;

struct Levels {
  double background = 0.0;
  double threshold = 0.0;  // sampled mean + 3 deviations, truncated
};

Levels LevelsOf(const PixelFrame& frame) {
  const MeanDeviation sampled = SampleBackground512(frame);
  return {EstimateBackgroundMedian(frame), std::trunc(sampled.mean + 3.0 * sampled.deviation)};
}

void RunDetection(ComputeEngine& engine, const PixelFrame& working, const Levels& levels,
                  bool peakDetector) {
  // Kept for the next frame unless it borrows pixels from elsewhere or has another size.
  const ComputeDevice& device = *engine.Device();
  if (const ComputeBuffer* held = engine.GetBuffer(kWorkingBuffer, false);
      held &&
      (held->Borrowed() || held->Width() != device.Width() || held->Height() != device.Height()))
    engine.ReleaseBuffer(kWorkingBuffer);
  ComputeBuffer* image = engine.SetBuffer(kWorkingBuffer, working.pixels);
  ComputeBuffer* map = peakDetector ? engine.GetBuffer(kDetectionBuffer, true)
                                    : engine.GetClearedBuffer(kDetectionBuffer);
  engine.SetReadBack(true);
  engine.SetOpId(peakDetector ? 15 : 36);
  engine.AddBufferArg(image);
  engine.AddBufferArg(map);
  if (peakDetector) engine.AddFloatArg(static_cast<float>(levels.background));
  engine.AddIntArg(working.width);
  engine.AddIntArg(working.height);
  if (peakDetector) {
    engine.AddShortArg(1);
  } else {
    engine.AddIntArg(static_cast<std::int32_t>(levels.threshold));
    engine.AddIntArg(static_cast<std::int32_t>(levels.background));
  }
  engine.Run();
  engine.ClearArgs();
}

// Measures the candidate in place; false rejects it.
bool MeasureCandidate(const PixelFrame& image, double scale, const ApertureSettings& aperture,
                      const InternalExtractorOptions& options, StarMeasurement& m) {
  const ApertureResult r =
      MeasureApertureCircular(image, aperture, options.sky, m.x * scale, m.y * scale, 0);
  if (0.4 * r.snr > r.snrWithoutPeak) return false;
  if (0.4 * r.peakSignificance > r.secondSignificance || r.secondSignificance < 2.0) return false;
  if (options.fullResolutionOptions) {
    const auto level = static_cast<std::int32_t>(r.skyMean + 2.0 * r.skyDeviation);
    if (CountPixelsAbove3x3(image, r.peakX, r.peakY, level) < 5) return false;
  }
  m.sum = static_cast<std::int32_t>(r.flux);
  m.sky = r.skyMedian;
  m.snr = r.snr;
  m.peakSignificance = r.peakSignificance;
  m.skyLimit = static_cast<float>(r.skyMean + 6.0 * r.skyDeviation);
  return true;
}

constexpr std::size_t kMeasureChunk = 32;

// The candidates that pass, in their order.
std::vector<StarMeasurement> MeasureCandidates(const PixelFrame& image, double scale,
                                               const ApertureSettings& aperture,
                                               const InternalExtractorOptions& options,
                                               std::vector<StarMeasurement> candidates,
                                               const CpuChunks& workers) {
  std::vector<std::uint8_t> passed(candidates.size());
  const auto chunks =
      static_cast<std::int32_t>((candidates.size() + kMeasureChunk - 1) / kMeasureChunk);
  RunChunks(workers, chunks, [&](std::int32_t k) {
    const std::size_t first = static_cast<std::size_t>(k) * kMeasureChunk;
    for (std::size_t i = first; i < std::min(first + kMeasureChunk, candidates.size()); ++i)
      passed[i] = MeasureCandidate(image, scale, aperture, options, candidates[i]) ? 1 : 0;
  });
  std::vector<StarMeasurement> accepted;
  for (std::size_t i = 0; i < candidates.size(); ++i)
    if (passed[i]) accepted.push_back(candidates[i]);
  return accepted;
}

CpuChunks BindEngine(ComputeEngine& engine, std::int32_t threads) {
  const std::int32_t count = threads >= 1 ? threads : engine.Device()->CpuThreadCount();
  engine.SetFrameMask({});
  engine.SetRunMode(RunMode::Automatic);
  engine.SetCpuThreadCount(count);
  return {engine.Device()->Workers(), count};
}

}  // namespace

ApertureSettings StarExtractorAperture(bool small) {
  ApertureShape shape;
  shape.semiAxisA = shape.semiAxisB = small ? 3.0 : 10.0;
  shape.annulusGap = 2.0;
  shape.annulusOuter = 9.0;
  ApertureSettings settings;
  settings.members = {shape, shape};
  settings.comparisonUsesTarget = true;
  return settings;
}

std::vector<StarMeasurement> RemoveDuplicateStars(std::vector<StarMeasurement> stars) {
  std::stable_sort(stars.begin(), stars.end(), CompareMeasurementSumDesc);
  std::vector<StarMeasurement> kept;
  double refX = -1.0, refY = -1.0;
  for (const StarMeasurement& s : stars) {
    if (std::abs(s.x - refX) <= kDuplicateDistance && std::abs(s.y - refY) <= kDuplicateDistance)
      continue;
    kept.push_back(s);
    refX = s.x;
    refY = s.y;
  }
  return kept;
}

std::vector<StarMeasurement> ExtractStarsInternal(ComputeEngine& engine,
                                                  std::span<const std::uint16_t> pixels,
                                                  std::int32_t width, std::int32_t height,
                                                  std::span<std::uint16_t> downsampled,
                                                  const InternalExtractorOptions& options) {
  const PixelFrame frame{pixels, width, height};
  if (!engine.Device() || frame.Empty()) return {};
  const CpuChunks workers = BindEngine(engine, options.threads);

  PixelFrame working = frame;
  std::optional<FullResolution> full;
  if (options.factor >= 2) {
    const auto size = DownsampleOnDevice(engine, pixels, width, height, options.frameIndex,
                                         options.factor, downsampled);
    if (!size) return {};
    working = {downsampled, size->width, size->height};
    full = FullResolution{frame, static_cast<double>(options.factor)};
  }
  const Levels onFull = LevelsOf(frame);
  const Levels onWorking = full ? LevelsOf(working) : onFull;

  RunDetection(engine, working, onWorking, options.peakDetector);
  const ComputeBuffer* map = engine.GetBuffer(kDetectionBuffer, false);
  std::vector<StarMeasurement> candidates = SelectPeakCandidates16(
      working, map->Pixels(), full, onFull.background, onFull.threshold, workers);

  const PixelFrame& measured = full ? frame : working;
  const double scale = full ? full->factor : 1.0;
  const ApertureSettings aperture = StarExtractorAperture(options.fullResolutionOptions);
  std::vector<StarMeasurement> accepted =
      MeasureCandidates(measured, scale, aperture, options, std::move(candidates), workers);

  std::vector<StarMeasurement> out;
  for (StarMeasurement s : RemoveDuplicateStars(std::move(accepted))) {
    if (static_cast<std::int32_t>(out.size()) > options.limit) break;
    s.x *= options.factor >= 2 ? options.factor : 1;
    s.y *= options.factor >= 2 ? options.factor : 1;
    s.seedX = static_cast<std::int32_t>(s.x + 0.5);
    s.seedY = static_cast<std::int32_t>(s.y + 0.5);
    out.push_back(s);
  }
  return out;
}

std::optional<std::vector<StarMeasurement>> RunInternalExtractor(
    ComputeEngine& engine, std::span<const std::uint16_t> pixels, std::int32_t width,
    std::int32_t height, std::int32_t frameIndex, std::int32_t factor, bool fullResolutionOptions,
    bool peakDetector, const SkyBackgroundSettings& sky) {
  if (factor < 1) return std::nullopt;
  std::vector<std::uint16_t> downsampled;
  if (factor >= 2) {
    const BlockImageSize size = BlockAveragedSize(width, height, factor);
    downsampled.resize(static_cast<std::size_t>(size.width) *
                       static_cast<std::size_t>(size.height));
  }
  InternalExtractorOptions options;
  options.frameIndex = frameIndex;
  options.factor = factor;
  options.fullResolutionOptions = fullResolutionOptions;
  options.peakDetector = peakDetector;
  options.sky = sky;
  return ExtractStarsInternal(engine, pixels, width, height, downsampled, options);
}
