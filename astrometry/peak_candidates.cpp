/*
 * Turns a map of detection values into star candidates with measured positions. Map cells that top
 * their neighbourhood become seeds, which are sorted, tested for flat tops and re-centroided, then
 * kept up to a limit. Scanning and measuring run in chunks on workers, each chunk writing only its
 * own slots; the keeping is serial because one of its rules depends on what was kept before.
 * Positions are in working-image coordinates, and the optional full-resolution image is reached by
 * multiplying with its factor.
 */
#include "astrometry/peak_candidates.h"

#include <algorithm>
#include <array>

#include "astrometry/star_centroids.h"

namespace {

constexpr std::int32_t kNeighbourhoodHalf = 12;
constexpr std::int32_t kFlatTopHalf = 3;
constexpr std::int32_t kFlatTopMinPixels = 6;
constexpr std::int32_t kRecentroidBox = 7;
constexpr std::int32_t kBlockHalf = 5;

std::int32_t Scaled(std::int32_t v, double factor) {
  return static_cast<std::int32_t>(v * factor);
}

constexpr std::int32_t kStripeRows = 64;
constexpr std::size_t kMinCandidateBlock = 2048;
constexpr std::size_t kCandidateChunk = 64;

// A map cell of at least 1; the others never count as maxima nor hide one.
struct LitCell {
  std::int32_t x = 0;
  std::int32_t value = 0;
};

// The lit cells of every row, left to right; rows point into stripes.
struct LitRows {
  LitRows() = default;
  // A copy's rows would still point into the source's stripes. A move hands over the heap buffers,
  // so the spans stay valid.
  LitRows(const LitRows&) = delete;
  LitRows(LitRows&&) = default;

  std::vector<std::vector<LitCell>> stripes;
  std::vector<std::span<const LitCell>> rows;
};

// Rounds up: 130 rows make stripes of 64, 64 and 2. The clamp turns a negative height into no
// stripes.
std::int32_t StripeCount(std::int32_t height) {
  return std::max((height + kStripeRows - 1) / kStripeRows, 0);
}

template <class T>
LitRows FindLitCells(std::span<const T> cells, std::int32_t width, std::int32_t height,
                     const CpuChunks& workers) {
  LitRows lit;
  lit.stripes.resize(static_cast<std::size_t>(StripeCount(height)));
  std::vector<std::size_t> counts(static_cast<std::size_t>(std::max(height, 0)));
  RunChunks(workers, StripeCount(height), [&](std::int32_t k) {
    std::vector<LitCell>& stripe = lit.stripes[static_cast<std::size_t>(k)];
    for (std::int32_t r = k * kStripeRows; r < std::min((k + 1) * kStripeRows, height); ++r) {
      const T* row = cells.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(width);
      const std::size_t before = stripe.size();
      for (std::int32_t c = 0; c < width; ++c)
        if (row[c] >= 1) stripe.push_back({c, static_cast<std::int32_t>(row[c])});
      // Only the count is stored, because later push_backs may reallocate the stripe and would
      // invalidate a span taken here.
      counts[static_cast<std::size_t>(r)] = stripe.size() - before;
    }
  });
  std::size_t start = 0;
  for (std::int32_t r = 0; r < height; ++r) {
    // Each stripe has its own vector, so the offset restarts: row 64 begins stripe 1 at 0.
    if (r % kStripeRows == 0) start = 0;
    const std::size_t n = counts[static_cast<std::size_t>(r)];
    lit.rows.emplace_back(lit.stripes[static_cast<std::size_t>(r / kStripeRows)].data() + start, n);
    start += n;
  }
  return lit;
}

// The lit cells of row y that no lit cell of their 25 x 25 box exceeds. Cells come left to
// right, so each neighbouring row is read from where the previous cell's box began.
void MaximaOfRow(const LitRows& lit, std::int32_t y, std::vector<StarMeasurement>& found) {
  const auto height = static_cast<std::int32_t>(lit.rows.size());
  const std::int32_t first = std::max(y - kNeighbourhoodHalf, 0);
  const std::int32_t last = std::min(y + kNeighbourhoodHalf, height - 1);
  std::array<std::size_t, 2 * kNeighbourhoodHalf + 1> from{};
  for (const LitCell& cell : lit.rows[static_cast<std::size_t>(y)]) {
    bool top = true;
    for (std::int32_t r = first; r <= last; ++r) {
      const std::span<const LitCell> row = lit.rows[static_cast<std::size_t>(r)];
      std::size_t& k = from[static_cast<std::size_t>(r - first)];
      while (k < row.size() && row[k].x < cell.x - kNeighbourhoodHalf) ++k;
      // An equal neighbour does not disqualify, so two adjacent cells of 500 can both come out as
      // maxima. The cell also meets itself here and passes.
      for (std::size_t i = k; top && i < row.size() && row[i].x <= cell.x + kNeighbourhoodHalf; ++i)
        top = row[i].value <= cell.value;
      // Rows not reached keep an old read position, and the while loop catches up when a later
      // cell gets to them.
      if (!top) break;
    }
    if (!top) continue;
    StarMeasurement m;
    m.sum = cell.value;
    m.seedX = cell.x;
    m.seedY = y;
    found.push_back(m);
  }
}

// Cells of at least 1 that no other cell of their 25 x 25 box exceeds, row by row.
template <class T>
std::vector<StarMeasurement> LocalMaxima(std::span<const T> cells, std::int32_t width,
                                         std::int32_t height, const CpuChunks& workers) {
  const LitRows lit = FindLitCells(cells, width, height, workers);
  // Boxes reach into neighbouring stripes, so the lit cells of the whole map must be complete
  // before this pass. One list per stripe, joined in order, gives the same row-by-row result
  // whatever the thread timing.
  std::vector<std::vector<StarMeasurement>> found(lit.stripes.size());
  RunChunks(workers, StripeCount(height), [&](std::int32_t k) {
    for (std::int32_t r = k * kStripeRows; r < std::min((k + 1) * kStripeRows, height); ++r)
      MaximaOfRow(lit, r, found[static_cast<std::size_t>(k)]);
  });
  std::vector<StarMeasurement> all;
  for (const std::vector<StarMeasurement>& stripe : found)
    all.insert(all.end(), stripe.begin(), stripe.end());
  return all;
}

// Re-centroids on the image the flat-top tests allow; false drops the candidate.
bool Recentroid(const PixelFrame& working, const std::optional<FullResolution>& full,
                bool flatOnReference, StarMeasurement& m) {
  // A star that is flat on the reference image is measured on the working one at scale 1.
  // Otherwise the full-resolution image is used when there is one.
  if (flatOnReference || !full) return RecentroidDetection(working, m, 1.0);
  return RecentroidDetection(full->frame, m, full->factor);
}

bool PassesThreshold(const PixelFrame& working, const std::optional<FullResolution>& full,
                     const StarMeasurement& m, double threshold) {
  // Reads the pixel under the centroid, not the seed, and on the full-resolution image when given:
  // x 10.4 at factor 2 reads column 20. A pixel outside the image fails.
  const PixelFrame& image = full ? full->frame : working;
  const double factor = full ? full->factor : 1.0;
  const auto px = static_cast<std::int32_t>(m.x * factor);
  const auto py = static_cast<std::int32_t>(m.y * factor);
  return image.Contains(px, py) && image.At(px, py) >= threshold;
}

// What the flat-top tests and re-centroiding make of one candidate; none of it depends on the
// candidates kept before it.
struct PreparedCandidate {
  StarMeasurement m;
  bool belowThreshold = false;  // dropped unmeasured
  bool flatOnWorking = false;
  bool flatOnReference = false;
  bool recentroided = false;
};

// No pixel of the 11 x 11 block around (x, y), which lies inside the image, exceeds its centre.
bool TopsItsBlock(const PixelFrame& image, std::int32_t x, std::int32_t y) {
  if (!image.Contains(x - kBlockHalf, y - kBlockHalf) ||
      !image.Contains(x + kBlockHalf, y + kBlockHalf))
    return false;
  const std::uint16_t centre = image.At(x, y);
  for (std::int32_t r = y - kBlockHalf; r <= y + kBlockHalf; ++r)
    for (std::int32_t c = x - kBlockHalf; c <= x + kBlockHalf; ++c)
      if (image.At(c, r) > centre) return false;
  return true;
}

PreparedCandidate Prepare(const PixelFrame& working, const std::optional<FullResolution>& full,
                          double background, std::optional<double> seedLeast, StarMeasurement m) {
  PreparedCandidate p;
  // The cheap pixel comparison comes first. If a dim seed tops its block, each pixel there is
  // under the threshold, so PassesThreshold would reject a centroid landing in it and the
  // measuring can be skipped.
  if (seedLeast && working.At(m.seedX, m.seedY) < *seedLeast &&
      TopsItsBlock(working, m.seedX, m.seedY)) {
    p.belowThreshold = true;
    return p;
  }
  // RecentroidDetection starts from peakX and peakY, so they must be set before Recentroid is
  // called.
  m.peakX = m.seedX;
  m.peakY = m.seedY;
  m.centroided = 0.0;
  p.flatOnWorking = IsFlatTopped(working, m.seedX, m.seedY, background);
  // Without a full-resolution image both flags are equal, so a flat top means rejection; one flag
  // alone can be set only when there are two images to compare.
  p.flatOnReference = full ? IsFlatTopped(full->frame, Scaled(m.seedX, full->factor),
                                          Scaled(m.seedY, full->factor), background)
                           : p.flatOnWorking;
  if (!(p.flatOnReference && p.flatOnWorking))
    p.recentroided = Recentroid(working, full, p.flatOnReference, m);
  p.m = m;
  return p;
}

std::vector<PreparedCandidate> PrepareBlock(const PixelFrame& working,
                                            const std::optional<FullResolution>& full,
                                            double background, std::optional<double> seedLeast,
                                            std::span<const StarMeasurement> block,
                                            const CpuChunks& workers) {
  std::vector<PreparedCandidate> prepared(block.size());
  const auto chunks =
      static_cast<std::int32_t>((block.size() + kCandidateChunk - 1) / kCandidateChunk);
  RunChunks(workers, chunks, [&](std::int32_t k) {
    const std::size_t first = static_cast<std::size_t>(k) * kCandidateChunk;
    for (std::size_t i = first; i < std::min(first + kCandidateChunk, block.size()); ++i)
      prepared[i] = Prepare(working, full, background, seedLeast, block[i]);
  });
  return prepared;
}

// Adds the candidate to kept when the tests let it through.
void KeepPrepared(const PixelFrame& working, const std::optional<FullResolution>& full,
                  double threshold, const CandidateRules& rules, const PreparedCandidate& p,
                  std::vector<StarMeasurement>& kept) {
  if (p.belowThreshold || (p.flatOnReference && p.flatOnWorking)) return;
  StarMeasurement m = p.m;
  if (p.recentroided) {
    m.centroided = 1.0;
  } else {
    // When re-centroiding fails, the candidate can survive only while nothing has been kept, with
    // a 5 x 5 centroid on the working image and centroided left at 0. This look at kept is why
    // candidates must pass through here in sorted order.
    if (!kept.empty()) return;
    const BrightestPixel peak = FindBrightestPixel(working, 1, m.seedX, m.seedY);
    if (peak.value < 0) return;
    const StarPosition c5 = Centroid5x5(working, peak.x, peak.y);
    m.x = c5.x;
    m.y = c5.y;
  }
  if (!PassesThreshold(working, full, m, threshold)) return;
  // From here peakX is a mark, not a coordinate: 1 when one of the two images showed a flat top.
  // It must come after the last use of the position.
  if (rules.markFlatTopped) m.peakX = p.flatOnWorking || p.flatOnReference ? 1 : 0;
  kept.push_back(m);
}

// Brightest first. Blocks of candidates are prepared on the workers and kept in order; a block
// is as long as the candidates still to be kept, which the serial order would test anyway.
std::vector<StarMeasurement> KeepCandidates(const PixelFrame& working,
                                            std::vector<StarMeasurement> candidates,
                                            const std::optional<FullResolution>& full,
                                            double background, double threshold,
                                            const CandidateRules& rules) {
  // Stable, so candidates that compare equal stay in map order and the choice at the limit is
  // repeatable.
  std::stable_sort(candidates.begin(), candidates.end(), CompareMeasurementSumDesc);
  // The shortcut compares working pixels, so it holds only when PassesThreshold reads the working
  // image too, that is without a full-resolution one.
  const std::optional<double> seedLeast =
      rules.skipDimBlockTops && !full ? std::optional(threshold) : std::nullopt;
  std::vector<StarMeasurement> kept;
  const std::span<const StarMeasurement> all = candidates;
  for (std::size_t first = 0; first < all.size() && kept.size() < rules.maxCandidates;) {
    // The loop condition keeps this subtraction from wrapping. With 10 places left a block still
    // takes up to 2048 candidates; the break below discards any surplus, so the floor does not
    // change the result.
    const std::size_t wanted = std::max(rules.maxCandidates - kept.size(), kMinCandidateBlock);
    const auto block = all.subspan(first, std::min(wanted, all.size() - first));
    first += block.size();
    for (const PreparedCandidate& p :
         PrepareBlock(working, full, background, seedLeast, block, rules.workers)) {
      if (kept.size() >= rules.maxCandidates) break;
      KeepPrepared(working, full, threshold, rules, p, kept);
    }
  }
  return kept;
}

}  // namespace

// Unlike the maxima scan, this leaves the centre cell out, and it returns 0 when no neighbour is
// positive. Clipping the loop bounds keeps the box inside the map.
std::int32_t MaxOfNeighbourhood(const PeakMap& map, std::int32_t x, std::int32_t y) {
  std::int32_t best = 0;
  for (std::int32_t r = std::max(y - kNeighbourhoodHalf, 0);
       r <= std::min(y + kNeighbourhoodHalf, map.height - 1); ++r)
    for (std::int32_t c = std::max(x - kNeighbourhoodHalf, 0);
         c <= std::min(x + kNeighbourhoodHalf, map.width - 1); ++c)
      if ((c != x || r != y) && map.At(c, r) > best) best = map.At(c, r);
  return best;
}

bool IsFlatTopped(const PixelFrame& image, std::int32_t seedX, std::int32_t seedY,
                  double background) {
  const BrightestPixel peak = FindBrightestPixel(image, 1, seedX, seedY);
  if (peak.value < 0) return false;
  // This is 90 percent of the peak's height above background: for background 100 and peak 1100 the
  // level is 900, so pixels from 1000 up count. The peak itself is among the six needed.
  const auto level = static_cast<std::int32_t>((peak.value - background) * 0.9);
  std::int32_t count = 0;
  for (std::int32_t y = peak.y - kFlatTopHalf; y <= peak.y + kFlatTopHalf; ++y)
    for (std::int32_t x = peak.x - kFlatTopHalf; x <= peak.x + kFlatTopHalf; ++x)
      if (image.Contains(x, y) && static_cast<std::int32_t>(image.At(x, y) - background) >= level)
        ++count;
  return count >= kFlatTopMinPixels;
}

bool RecentroidDetection(const PixelFrame& image, StarMeasurement& candidate, double scale) {
  candidate.x = candidate.peakX;
  candidate.y = candidate.peakY;
  const BrightestPixel peak =
      FindBrightestPixel(image, 1, Scaled(candidate.peakX, scale), Scaled(candidate.peakY, scale));
  if (peak.value < 0) return false;
  CentroidResult result;
  if (CentroidInBox(image, peak.x, peak.y, result, kRecentroidBox).nonZeroPixels == 0) return false;
  // Back to working coordinates: at scale 2 a centroid of 101 becomes 50.5.
  candidate.x = result.x / scale;
  candidate.y = result.y / scale;
  return true;
}

// Seeds found in map index working directly, so both must use the same pixel grid.
std::vector<StarMeasurement> SelectPeakCandidates(const PixelFrame& working, const PeakMap& map,
                                                  const std::optional<FullResolution>& full,
                                                  double background, double threshold,
                                                  const CandidateRules& rules) {
  return KeepCandidates(working, LocalMaxima(map.values, map.width, map.height, rules.workers),
                        full, background, threshold, rules);
}

std::vector<StarMeasurement> SelectPeakCandidates16(const PixelFrame& working,
                                                    std::span<const std::uint16_t> map,
                                                    const std::optional<FullResolution>& full,
                                                    double background, double threshold,
                                                    const CpuChunks& workers) {
  const std::size_t n =
      static_cast<std::size_t>(working.width) * static_cast<std::size_t>(working.height);
  // A map shorter than the image yields no candidates; cells past n are ignored.
  if (working.Empty() || map.size() < n) return {};
  // Both flags are on, so peakX comes back as the flat-top mark, and dim seeds are skipped early
  // if full is empty.
  return KeepCandidates(working, LocalMaxima(map.first(n), working.width, working.height, workers),
                        full, background, threshold, {kMaxPeakCandidates16, true, workers, true});
}
