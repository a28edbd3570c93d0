/*
 * Measures catalog stars on the first frame and turns them into comparison-star candidates, then
 * judges, fits and orders those candidates. EvaluateCompStarCandidate builds one candidate and
 * fills its photometry, colour and visibility. FlagCompStarOutliers needs the whole list, because
 * its fence comes from the spread of the offsets. IsCompStarFilteredOut only returns a verdict,
 * which the caller keeps in filteredOut. FitCompStarCandidates reads both flags, so they must be
 * set before it runs. The settings travel separately, as the raw bytes of the record behind a
 * version word.
 */
#include "photometry/comp_star_finder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "astrometry/star_centroids.h"
#include "foundation/binary_io.h"
#include "foundation/paths.h"
#include "foundation/positional_astronomy.h"
#include "viewer/star_color_table.h"

namespace {

constexpr std::int32_t kCentroidBox = 7;
// A missing colour index is held as 1000, so a value above 99 reads as absent. The clamp keeps the
// colour limits within 99 on either side.
constexpr double kAbsent = 99.0;

std::string SettingsPath() {
  return DataFolderFile("/" + std::string(kCompStarFinderFile));
}

// Magnitudes are stored in thousandths and 0 marks an empty slot: 12600 and 12000 give 0.6, while
// a 0 in either band gives 1000.
double ColourIndex(const CatalogStar& star, int first, int second) {
  if (star.bandMilli[first] == 0 || star.bandMilli[second] == 0) return 1000.0;
  return star.bandMilli[first] / 1000.0 - star.bandMilli[second] / 1000.0;
}

// Exchanges the outer bytes and keeps green, so 0x112233 becomes 0x332211.
std::uint32_t SwapRedBlue(std::uint32_t rgb) {
  return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

bool MeasureStar(const CompStarFinderFrames& in, CompStarCandidate& c) {
  const PixelFrame& image = in.frames.front();
  const PixelPosition at = in.solution.SkyToPixel(c.ra, c.dec);
  // Written as a negated "inside" test so that a NaN position, for which every comparison is
  // false, is rejected too.
  if (!(at.x >= 0 && at.y >= 0 && at.x < image.width && at.y < image.height)) return false;
  const BrightestPixel bright = FindBrightestPixel(image, 1, static_cast<std::int32_t>(at.x + 0.5),
                                                   static_cast<std::int32_t>(at.y + 0.5));
  if (bright.x < 0) return false;
  // Pixel n covers n to n+1, so its middle is n + 0.5. This is the starting point handed to
  // CentroidInBox, and the aperture is then placed on whatever centroid holds.
  CentroidResult centroid{bright.x + 0.5, bright.y + 0.5};
  CentroidInBox(image, bright.x, bright.y, centroid, kCentroidBox);
  constexpr int member = 1;  // the comparison aperture, the target's when shared
  const ApertureResult a = in.aperture.Member(member).shape == kCircularAperture
                               ? MeasureApertureCircular(image, in.aperture, in.sky, centroid.x,
                                                         centroid.y, member, in.gain)
                               : MeasureApertureElliptical(image, in.aperture, in.sky, centroid.x,
                                                           centroid.y, member, in.gain);
  c.instMag = -2.5 * std::log10(a.flux);
  // The offset is the star's own zero point: a flux of 10000 gives -10, and with catalog magnitude
  // 12 the offset is 22. Stars that agree share nearly the same offset, which is what the outlier
  // fence relies on.
  c.offset = c.catalogMag - c.instMag;
  c.snr = a.snr;
  return true;
}

// Two peaks are averaged with integer division, so 10 and 13 give 11. Longer lists take the
// element at size / 2, which for an even count is the upper of the middle two: 1, 2, 3, 4 gives 3.
std::int32_t MedianPeak(std::vector<int> peaks) {
  if (peaks.empty()) return 0;
  if (peaks.size() == 1) return peaks[0];
  if (peaks.size() == 2) return (peaks[0] + peaks[1]) / 2;
  std::sort(peaks.begin(), peaks.end());
  return peaks[peaks.size() / 2];
}

// Looks at the same 3x3 block in every frame, placed by the first frame's solution, so the frames
// have to be aligned with the first one for the percentage to mean anything.
void MeasureVisibility(const CompStarFinderFrames& in, CompStarCandidate& c) {
  const PixelPosition at = in.solution.SkyToPixel(c.ra, c.dec);
  const auto cx = static_cast<std::int32_t>(std::lround(at.x));
  const auto cy = static_cast<std::int32_t>(std::lround(at.y));
  std::vector<int> peaks;
  int visible = 0;
  for (const PixelFrame& frame : in.frames) {
    // Two opposite corners inside the frame put the whole block inside. A frame that fails here
    // still counts in the divisor below, so it lowers the visibility.
    if (!frame.Contains(cx - 1, cy - 1) || !frame.Contains(cx + 1, cy + 1)) continue;
    int peak = 0;
    for (int x = cx - 1; x <= cx + 1; ++x)
      for (int y = cy - 1; y <= cy + 1; ++y) peak = std::max<int>(peak, frame.At(x, y));
    // A block whose peak is 0 or 1 counts as not seen and stays out of the median as well.
    if (peak < 2) continue;
    ++visible;
    peaks.push_back(peak);
  }
  c.visibility = in.frames.empty() ? 0.0 : 100.0 * visible / static_cast<double>(in.frames.size());
  c.medianPeak = MedianPeak(std::move(peaks));
}

}  // namespace

std::vector<unsigned char> EncodeCompStarFinderFile(const CompStarFinderSettings& settings) {
  ByteWriter w;
  w.Int32(kCompStarFinderVersion);
  CompStarFinderSettings record = settings;
  // The gaps are cleared in a copy, so equal settings give equal files and the caller's record
  // stays as it was.
  record.gap0[0] = record.gap0[1] = record.gap1[0] = record.gap1[1] = 0;
  for (auto* gap : {record.gap2, record.gap3, record.gap4, record.gap5, record.gap6})
    std::fill(gap, gap + 6, 0);
  // The memory layout is the file format. Moving or resizing a member changes what older files
  // mean, so it needs a new version number.
  w.Bytes({reinterpret_cast<const unsigned char*>(&record), sizeof record});
  return w.Take();
}

CompStarFinderSettings DecodeCompStarFinderFile(std::span<const unsigned char> bytes) {
  CompStarFinderSettings s;
  ByteReader r(bytes);
  // The version must be read first, since remaining() then counts only the bytes after it. The
  // copy below starts at byte 4 for the same reason.
  if (r.Int32() != kCompStarFinderVersion || r.remaining() < sizeof s) return s;
  std::memcpy(&s, bytes.data() + 4, sizeof s);
  return s;
}

CompStarFinderSettings LoadCompStarFinderSettings() {
  const auto bytes = ReadFileHead(SettingsPath(), 4 + sizeof(CompStarFinderSettings));
  return bytes ? DecodeCompStarFinderFile(*bytes) : CompStarFinderSettings{};
}

bool SaveCompStarFinderSettings(const CompStarFinderSettings& settings) {
  return WriteFileAtomic(SettingsPath(), EncodeCompStarFinderFile(settings));
}

// Each limit is clamped by itself and the order of a pair is not enforced. With a minimum of 15
// and a maximum of 10, both in use, no star passes.
void ClampCompStarFinderSettings(CompStarFinderSettings& s) {
  for (double* v : {&s.minMag, &s.maxMag}) *v = std::clamp(*v, 0.0, 99.0);
  for (std::int32_t* v : {&s.minAdu, &s.maxAdu}) *v = std::clamp(*v, 0, 1000000);
  for (double* v : {&s.minBV, &s.maxBV, &s.minVR, &s.maxVR}) *v = std::clamp(*v, -99.0, 99.0);
  for (double* v : {&s.minVisibility, &s.maxVisibility}) *v = std::clamp(*v, 0.0, 100.0);
  for (double* v : {&s.minSnr, &s.maxSnr}) *v = std::clamp(*v, 0.0, 1000000.0);
}

std::optional<CompStarCandidate> EvaluateCompStarCandidate(const CompStarFinderFrames& in,
                                                           CatalogStar& star, double catalogMag,
                                                           const StarColorTable& colours) {
  if (in.frames.empty()) return std::nullopt;
  // The mark is cleared before measuring, so a star that fails the measurement loses it too. With
  // no frames the star is left untouched.
  star.flags &= static_cast<std::uint16_t>(~kStarComparisonCandidate);
  CompStarCandidate c;
  // The candidate points at the caller's star, which must outlive it and stay at the same address.
  c.catalogStar = &star;
  c.ra = star.ra;
  c.dec = star.dec;
  c.catalogMag = catalogMag;
  c.bMinusV = ColourIndex(star, kSlotB, kSlotV);
  c.vMinusR = ColourIndex(star, kSlotV, kSlotR);
  // Needs bMinusV from above. An empty table gives 0 without a lookup.
  c.colour = colours.Entries().empty() ? 0u : SwapRedBlue(colours.ColorOf(c.bMinusV));
  if (!MeasureStar(in, c)) return std::nullopt;
  MeasureVisibility(in, c);
  return c;
}

// Reorders the caller's list, so indices taken before the call no longer fit.
void FlagCompStarOutliers(std::vector<CompStarCandidate>& candidates) {
  std::stable_sort(
      candidates.begin(), candidates.end(),
      [](const CompStarCandidate& a, const CompStarCandidate& b) { return a.offset < b.offset; });
  const std::size_t n = candidates.size();
  if (n == 0) return;
  // The quartiles are plain elements with the index cut down: five stars use [1] and [3]. With one
  // star both are [0], the fence has no width and the star stays in.
  const double q1 = candidates[static_cast<std::size_t>(static_cast<double>(n) * 0.25)].offset;
  const double q3 = candidates[static_cast<std::size_t>(static_cast<double>(n) * 0.75)].offset;
  const double k = 1.5 * (q3 - q1);
  // Offsets 20.0, 20.1, 20.2, 20.3 and 25 give a fence from 19.8 to 20.6, so only 25 is flagged.
  // The strict comparisons keep equal offsets in when k is 0, and the assignment clears flags from
  // an earlier call.
  for (CompStarCandidate& c : candidates) c.outlier = c.offset < q1 - k || c.offset > q3 + k;
}

bool IsCompStarFilteredOut(const CompStarFinderSettings& s, const CompStarCandidate& c,
                           std::optional<SkyPosition> centre) {
  if (!s.applyFilter) return false;
  // The value 1000 would pass a minimum colour limit, so absence is tested apart from the range.
  // It rejects a star only where a limit on that colour is in use.
  const bool noBV = c.bMinusV > kAbsent, noVR = c.vMinusR > kAbsent;
  // The limits are inclusive: a value equal to one passes. Without a centre the radius test drops
  // out.
  const bool rejected[] = {
      s.useMinMag && s.minMag > c.catalogMag,
      s.useMaxMag && c.catalogMag > s.maxMag,
      s.useMinAdu && s.minAdu > c.medianPeak,
      s.useMaxAdu && c.medianPeak > s.maxAdu,
      s.useMinBV && (noBV || s.minBV > c.bMinusV),
      s.useMaxBV && (noBV || c.bMinusV > s.maxBV),
      s.useMinVR && (noVR || s.minVR > c.vMinusR),
      s.useMaxVR && (noVR || c.vMinusR > s.maxVR),
      s.useMinVisibility && s.minVisibility > c.visibility,
      s.useMaxVisibility && c.visibility > s.maxVisibility,
      s.useMinSnr && s.minSnr > c.snr,
      s.useMaxSnr && c.snr > s.maxSnr,
      s.useRadius && centre &&
          AngularSeparationArcsec(centre->ra, centre->dec, c.ra, c.dec) / 60.0 > s.radiusArcmin,
  };
  return std::any_of(std::begin(rejected), std::end(rejected), [](bool r) { return r; });
}

CompStarFit FitCompStarCandidates(std::span<const CompStarCandidate> candidates) {
  double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0, so = 0;
  for (const CompStarCandidate& c : candidates) {
    if (c.outlier || c.filteredOut) continue;
    n += 1;
    sx += c.instMag;
    sy += c.catalogMag;
    sxx += c.instMag * c.instMag;
    sxy += c.instMag * c.catalogMag;
    so += c.offset;
  }
  CompStarFit fit;
  if (n < 1) return fit;
  const double d = n * sxx - sx * sx;
  // The divisor is 0 for a single star or for equal instrumental magnitudes. The slope is then 0
  // and the intercept becomes the mean catalog magnitude.
  fit.slope = d != 0.0 ? (n * sxy - sx * sy) / d : 0.0;
  fit.intercept = (sy - sx * fit.slope) / n;
  // The deviation is the scatter of the offsets about their mean, divided by n, and not the
  // residual about the fitted line. Offsets 20.0 and 20.2 give 0.1.
  const double mean = so / n;
  double squares = 0.0;
  for (const CompStarCandidate& c : candidates)
    if (!c.outlier && !c.filteredOut) squares += (c.offset - mean) * (c.offset - mean);
  fit.deviation = std::sqrt(squares / n);
  return fit;
}

int CompareCompStarCandidates(const CompStarCandidate& a, const CompStarCandidate& b, int column) {
  // Uses only "less than", so swapping the arguments flips the sign and a descending list can be
  // had that way.
  const auto order = [](auto x, auto y) { return x < y ? -1 : y < x ? 1 : 0; };
  switch (column) {
    case 0:
      return order(a.row, b.row);
    case 1:
      return order(a.ra, b.ra);
    case 2:
      return order(a.dec, b.dec);
    case 3:
      return order(a.catalogMag, b.catalogMag);
    case 4:
      return order(a.bMinusV, b.bMinusV);
    case 5:
      return order(a.vMinusR, b.vMinusR);
    case 6:
      return order(a.visibility, b.visibility);
    case 7:
      return order(a.snr, b.snr);
    default:
      return 0;
  }
}
