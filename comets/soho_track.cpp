/*
 * Follows one candidate through the detection frames by predicting where it should be and taking
 * the closest detected pixel. The first matching pass collects detections and motion samples,
 * RebuildSamples derives cleaner samples from those detections, and the second pass only counts
 * how well the frames agree. MeasureResiduals, PositionAt and ComputeGeometry then work from the
 * result, so they must run after the passes.
 */
#include "comets/soho_track.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace {

constexpr double kDegreesPerRadian = 57.29577951471995;
constexpr std::int32_t kMatchWindow = 10;
constexpr double kMatchRadius = 5.0;
// Centre of a 1024-pixel axis. Together with the 1024 in ComputeGeometry it ties the geometry to
// frames of that size.
constexpr double kCentre = 512.0;

// Of the samples before t - 0.1 the nearest in time, else the nearest of all; ties keep the
// earlier.
const SohoSample& SampleFor(const std::vector<SohoSample>& samples, double t) {
  // The 0.1 s margin keeps a frame from being predicted by its own sample while an earlier one
  // exists. Without an earlier one, a later sample may be chosen and the prediction runs backwards
  // in time. The list must hold at least one sample.
  const SohoSample* best = nullptr;
  for (const SohoSample& s : samples)
    if (s.time < t - 0.1 && (!best || std::abs(t - s.time) < std::abs(t - best->time))) best = &s;
  if (best) return *best;
  for (const SohoSample& s : samples)
    if (!best || std::abs(t - s.time) < std::abs(t - best->time)) best = &s;
  return *best;
}

// Unlike SampleFor it gives earlier samples no preference. The list must not be empty.
const SohoSample& NearestSample(const std::vector<SohoSample>& samples, double t) {
  const SohoSample* best = &samples.front();
  for (const SohoSample& s : samples)
    if (std::abs(t - s.time) < std::abs(t - best->time)) best = &s;
  return *best;
}

std::vector<SohoStackPixel> PixelsByFrame(const SohoDetections& d,
                                          const std::vector<std::int64_t>& detections) {
  std::vector<SohoStackPixel> pixels;
  for (std::int64_t index : detections) pixels.push_back(SohoPixelOf(d, index));
  // The stable sort keeps detections of the same frame in the order they were found.
  std::stable_sort(
      pixels.begin(), pixels.end(),
      [](const SohoStackPixel& a, const SohoStackPixel& b) { return a.frame < b.frame; });
  return pixels;
}

}  // namespace

// Inverse of SohoStackIndex. In 1024 x 1024 frames, 2100229 gives frame 2, x 5 and y 3, since
// (1024 x 2 + 3) x 1024 + 5 is that index.
SohoStackPixel SohoPixelOf(const SohoDetections& d, std::int64_t index) {
  const std::int64_t w = d.size.width, h = d.size.height;
  return {static_cast<std::int32_t>(index / (w * h)), static_cast<std::int32_t>(index % w),
          static_cast<std::int32_t>((index / w) % h)};
}

std::int64_t SohoStackIndex(const SohoDetections& d, std::int32_t frame, std::int32_t x,
                            std::int32_t y) {
  // The 64-bit width and height make the whole product 64-bit, so a deep stack doesn't overflow
  // int32.
  const std::int64_t w = d.size.width, h = d.size.height;
  return (h * frame + y) * w + x;
}

void SohoTrack::AddSample(double time, double dt, double dx, double dy, double x, double y) {
  // Velocities are in pixels per hour: -6 pixels in 720 s is -30. For a step back in time, dt and
  // the displacement both change sign, so the velocity keeps its direction.
  const double hours = dt / 3600.0;
  vxSamples.push_back({time, dx / hours});
  vySamples.push_back({time, dy / hours});
  xSamples.push_back({time, x});
  ySamples.push_back({time, y});
}

void SohoTrack::MatchFrame(const SohoDetections& d, std::size_t frame, Pass pass) {
  const double t = d.times[frame];
  const double vx = SampleFor(vxSamples, t).value, vy = SampleFor(vySamples, t).value;
  const double x = SampleFor(xSamples, t).value;
  // AddSample appends to the four lists together with one time, so the same entry is picked from
  // each and the time of the y sample holds for them all.
  const SohoSample& ys = SampleFor(ySamples, t);
  const double y = ys.value, tr = ys.time;
  const double h = (t - tr) / 3600.0;
  const auto px = static_cast<std::int32_t>(std::trunc(vx * h + x + 0.5));
  const auto py = static_cast<std::int32_t>(std::trunc(vy * h + y + 0.5));
  const std::span<const std::uint16_t> slice = d.Frame(frame);
  double best = 1e9;
  std::int32_t mx = -1, my = -1;
  for (std::int32_t row = py - kMatchWindow; row <= py + kMatchWindow; ++row)
    for (std::int32_t col = px - kMatchWindow; col <= px + kMatchWindow; ++col) {
      if (row < 0 || col < 0 || row >= d.size.height || col >= d.size.width) continue;
      // Zero means no detection at this pixel; a nonzero value is later recorded as its size.
      if (slice[static_cast<std::size_t>(row) * d.size.width + col] == 0) continue;
      // Measured from the rounded prediction. The radius of 5 decides, not the wider window, and
      // among equal distances the first in row order wins.
      const double dist = std::hypot(row - py, col - px);
      if (dist <= kMatchRadius && dist < best) best = dist, mx = col, my = row;
    }
  if (mx < 0) return;
  const auto f = static_cast<std::int32_t>(frame);
  // The second pass leaves samples and detections alone, so its counts don't depend on the order
  // of the frames.
  if (pass == Pass::kSecond) {
    firstFrame = std::min(firstFrame, f);
    lastFrame = std::max(lastFrame, f);
    // An offset of (1, 1) is 1.41 and close, (2, 2) is 2.83 and near. A match at 3 to 5 pixels
    // raises neither count but still widens the frame range.
    if (best < 2.0)
      ++closeMatches;
    else if (best < 3.0)
      ++nearMatches;
    return;
  }
  const std::int64_t index = SohoStackIndex(d, f, mx, my);
  // The seed's own pixel is already listed before the first pass, so finding it again must not add
  // a second sample.
  if (std::find(detections.begin(), detections.end(), index) == detections.end()) {
    detections.push_back(index);
    AddSample(t, t - tr, mx - x, my - y, mx, my);
  }
  // Done for a repeated detection too, so the seed's frame also contributes its time and size. A
  // negative value means not yet set.
  for (double v : {t, tr}) {
    firstTime = firstTime < 0.0 ? v : std::min(firstTime, v);
    lastTime = lastTime < 0.0 ? v : std::max(lastTime, v);
  }
  sizes.push_back(slice[static_cast<std::size_t>(my) * d.size.width + mx]);
}

void SohoTrack::RebuildSamples(const SohoDetections& d) {
  vxSamples.clear(), vySamples.clear(), xSamples.clear(), ySamples.clear();
  const std::vector<SohoStackPixel> pixels = PixelsByFrame(d, detections);
  // Each sample spans two neighbouring detections and carries the later one's time, so n
  // detections give n - 1 samples.
  for (std::size_t i = 1; i < pixels.size(); ++i) {
    const SohoStackPixel& p = pixels[i];
    const SohoStackPixel& q = pixels[i - 1];
    const double t = d.times[p.frame];
    AddSample(t, t - d.times[q.frame], p.x - q.x, p.y - q.y, p.x, p.y);
  }
}

void SohoTrack::MeasureResiduals(const SohoDetections& d) {
  residualsTo1 = residualsTo2 = residualsTo3 = residualsTo5 = residualsTo7 = residualsOver7 = 0;
  const std::vector<SohoStackPixel> pixels = PixelsByFrame(d, detections);
  // Writes the detections back in frame order.
  detections.clear();
  for (const SohoStackPixel& p : pixels) detections.push_back(SohoStackIndex(d, p.frame, p.x, p.y));
  std::vector<std::int32_t> stepsY;
  double vx = 0.0, vy = 0.0;
  for (std::size_t i = 1; i < pixels.size(); ++i) {
    const SohoStackPixel& p = pixels[i];
    const SohoStackPixel& q = pixels[i - 1];
    const double h = (d.times[p.frame] - d.times[q.frame]) / 3600.0;
    const double dx = p.x - q.x, dy = p.y - q.y;
    stepsY.push_back(p.y - q.y);
    // The first step only supplies a velocity, so n detections give n - 2 residuals. Over equal
    // times, a step of (-6, 4) followed by (-5, 5) misses by 1.41 and counts in residualsTo2.
    if (i >= 2) {
      const double r = std::hypot(p.x - (q.x + vx * h), p.y - (q.y + vy * h));
      // A residual of exactly 0 is the best class, not none.
      if (r > 7.0)
        ++residualsOver7;
      else if (r > 5.0)
        ++residualsTo7;
      else if (r > 3.0)
        ++residualsTo5;
      else if (r > 2.0)
        ++residualsTo3;
      else if (r > 1.0)
        ++residualsTo2;
      else
        ++residualsTo1;
    }
    vx = dx / h, vy = dy / h;
  }
  std::sort(stepsY.begin(), stepsY.end());
  // An even count takes the upper middle value: 2, 3, 5, 6 gives 5.
  medianStepY = stepsY.empty() ? 0 : stepsY[stepsY.size() / 2];
}

// A detection in the frame wins over the motion model; otherwise the position is extrapolated,
// forwards or backwards, from the nearest sample.
std::pair<double, double> SohoTrack::PositionAt(const SohoDetections& d, std::int32_t frame,
                                                double time) const {
  for (std::int64_t index : detections) {
    const SohoStackPixel p = SohoPixelOf(d, index);
    if (p.frame == frame) return {p.x, p.y};
  }
  const double vx = NearestSample(vxSamples, time).value;
  const double vy = NearestSample(vySamples, time).value;
  const double x = NearestSample(xSamples, time).value;
  const SohoSample& ys = NearestSample(ySamples, time);
  const double h = (time - ys.time) / 3600.0;
  return {x + vx * h, ys.value + vy * h};
}

void SohoTrack::ComputeGeometry() {
  const double startR = std::hypot(startX - kCentre, startY - kCentre);
  const double endR = std::hypot(endX - kCentre, endY - kCentre);
  const double path = std::hypot(endX - startX, endY - startY);
  // Runs from -1, straight towards the centre, to 1, straight away from it. Going from (812, 512)
  // to (612, 512) the radius falls from 300 to 100 over a path of 200, which gives -1.
  radialRatio = path > 0.0 ? (endR - startR) / path : 0.0;
  const double h = (lastTime - firstTime) / 3600.0;
  const double vx = (endX - startX) / h, vy = (endY - startY) / h;
  // In degrees: 0 points to growing x and 90 to growing y, which is down the rows.
  direction = std::atan2(vy, vx) * kDegreesPerRadian;
  const auto quarter = [](double mean) {
    // Rounds to the nearest band, so the bands change at 128, 384 and 640. A mean position of
    // (759, 314) gives 3 across and 1 down, sector 7.
    return std::clamp(static_cast<std::int32_t>(std::trunc(mean / 1024.0 * 4.0 + 0.5)), 0, 3);
  };
  sector = 4 * quarter((startY + endY) * 0.5) + quarter((startX + endX) * 0.5);
  speed = std::hypot(vx, vy);
  const auto seconds = static_cast<std::time_t>(std::trunc(firstTime));
  std::tm utc{};
  month = firstTime >= 0.0 && gmtime_r(&seconds, &utc) ? utc.tm_mon : -1;
}

bool SohoTrack::IsEdgeArtefact(std::int32_t width, std::int32_t height) const {
  const double h = (lastTime - firstTime) / 3600.0;
  // Each axis pairs closeness to its border with the speed across that border. A seed at x = 5
  // whose x moves 0.5 pixels per hour is an artefact; the limit is 1.
  const bool nearX = seedX <= 10 || std::abs(seedX - width) <= 10;
  const bool nearY = seedY <= 10 || std::abs(seedY - height) <= 10;
  return (nearX && std::abs((endX - startX) / h) * 4.0 < 4.0) ||
         (nearY && std::abs((endY - startY) / h) * 4.0 < 4.0);
}
