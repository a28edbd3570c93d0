/*
 * Turns the measurements of comparison stars into graph points and keeps the graph's settings
 * file. FramesOfThread deals the frames out by stride, so the threads' shares never overlap.
 * SingleStarPoints follows one star through its frames, while DeltaMagnitudePoints compares the
 * stars within each frame and so needs all the series together. Both skip frames without a record,
 * and both take raw magnitudes from RawMagnitude.
 */
#include "photometry/comp_star_graph.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/binary_io.h"
#include "foundation/paths.h"
#include "improc/list_statistics.h"

namespace {

// The bytes after the version: two int32 values and 8 of zeros.
constexpr std::size_t kRecordBytes = 16;

std::string SettingsPath() {
  return DataFolderFile("/" + std::string(kCompStarGraphFile));
}

// A flux of 10000 gives -10. A flux of 0 or less has no logarithm and gives 0, which keeps the
// point finite.
double RawMagnitude(double flux) {
  return flux > 0.0 ? -2.5 * std::log10(flux) : 0.0;
}

}  // namespace

std::vector<unsigned char> EncodeCompStarGraphFile(const CompStarGraphSettings& settings) {
  ByteWriter w;
  w.Int32(kCompStarGraphVersion);
  w.Int32(settings.graphMode);
  w.Int32(settings.scaling);
  w.Zeros(8);
  return w.Take();
}

std::optional<CompStarGraphSettings> DecodeCompStarGraphFile(std::span<const unsigned char> bytes) {
  ByteReader r(bytes);
  // The length test is what allows the two reads below to be dereferenced unchecked.
  if (r.Int32() != kCompStarGraphVersion || r.remaining() < kRecordBytes) return std::nullopt;
  CompStarGraphSettings s;
  s.graphMode = *r.Int32();
  s.scaling = *r.Int32();
  return s;
}

CompStarGraphSettings LoadCompStarGraphSettings() {
  const auto bytes = ReadFileHead(SettingsPath(), 4 + kRecordBytes);
  const auto decoded = bytes ? DecodeCompStarGraphFile(*bytes) : std::nullopt;
  return decoded.value_or(CompStarGraphSettings{});
}

bool SaveCompStarGraphSettings(const CompStarGraphSettings& settings) {
  return WriteFileAtomic(SettingsPath(), EncodeCompStarGraphFile(settings));
}

int CompStarThreadCount(int processors) {
  return std::clamp(processors, 1, kMaxCompStarThreads);
}

std::vector<int> FramesOfThread(int threads, int thread, int frameCount) {
  std::vector<int> frames;
  // The test of threads stops a step of 0 from looping forever. Thread 1 of 3 with 8 frames gets
  // 1, 4 and 7.
  for (int f = thread; threads > 0 && f < frameCount; f += threads) frames.push_back(f);
  return frames;
}

std::vector<CompStarGraphPoint> SingleStarPoints(const CompStarSeries& star,
                                                 CompStarGraphMode mode) {
  std::vector<CompStarGraphPoint> points;
  std::optional<double> first;
  for (const auto& m : star.frames) {
    if (!m) continue;
    // Time starts at the first record in frame order, which need not be the earliest time.
    if (!first) first = m->timeFirst;
    const double y = mode == kGraphSnr            ? m->snr
                     : mode == kGraphRawMagnitude ? RawMagnitude(m->flux)
                                                  : m->mag;
    points.push_back({m->timeFirst - *first, y, m->ra, m->dec, -1});
  }
  return points;
}

std::vector<CompStarGraphPoint> DeltaMagnitudePoints(std::span<const CompStarSeries> stars,
                                                     CompStarGraphMode mode) {
  std::size_t frames = 0;
  // Stays infinite when no star has a record, which the test below uses to return no points.
  double origin = std::numeric_limits<double>::infinity();
  for (const CompStarSeries& s : stars) {
    frames = std::max(frames, s.frames.size());
    for (const auto& m : s.frames)
      if (m) origin = std::min(origin, m->timeFirst);
  }
  std::vector<CompStarGraphPoint> points;
  if (!std::isfinite(origin)) return points;
  // A default magnitude of 12 and a flux of 10000 give 12 + 10 = 22.
  const auto delta = [](const CompStarSeries& s, const ObsRecord& m) {
    return s.defaultMagnitude - RawMagnitude(m.flux);
  };
  for (std::size_t k = 0; k < frames; ++k) {
    // Only the stars measured on this frame make its level.
    std::vector<double> deltas;
    for (const CompStarSeries& s : stars)
      if (k < s.frames.size() && s.frames[k]) deltas.push_back(delta(s, *s.frames[k]));
    // Keeps the average from dividing by zero and the median from getting an empty list.
    if (deltas.empty()) continue;
    // The level takes out what the stars of a frame have in common. Deltas of 22.0 and 22.4
    // average 22.2 and plot at -0.2 and 0.2; a star alone on its frame plots at 0.
    double level = 0.0;
    if (mode == kGraphDeltaMedian) {
      level = MedianOfList(deltas);
    } else {
      for (double d : deltas) level += d;
      level /= static_cast<double>(deltas.size());
    }
    for (std::size_t j = 0; j < stars.size(); ++j) {
      const CompStarSeries& s = stars[j];
      if (k >= s.frames.size() || !s.frames[k]) continue;
      const ObsRecord& m = *s.frames[k];
      points.push_back(
          {m.timeFirst - origin, delta(s, m) - level, m.ra, m.dec, static_cast<int>(j)});
    }
  }
  // The points were made frame by frame. The stable sort groups them by star and keeps the frame
  // order within each group.
  std::stable_sort(points.begin(), points.end(),
                   [](const auto& a, const auto& b) { return a.series < b.series; });
  return points;
}

CompStarGraphLabels GraphLabels(CompStarGraphMode mode) {
  switch (mode) {
    case kGraphSnr:
      return {"SNR vs Time", "SNR", "Time (s)", false};
    case kGraphRawMagnitude:
      return {"Raw Magnitude vs Time", "Raw Magnitude", "Time (s)", true};
    case kGraphComputedMagnitude:
      return {"Computed Mag vs Time", "Computed Magnitude", "Time (s)", true};
    case kGraphDeltaAverage:
      return {"Comp Star Comparison (Avg)", "Delta Magnitude", "Time (s)", true};
    case kGraphDeltaMedian:
      return {"Comp Star Comparison (Median)", "Delta Magnitude", "Time (s)", true};
  }
  // Reached when the value is none of the named modes; the labels are then empty.
  return {};
}
