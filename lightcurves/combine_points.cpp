/*
 * Thins a lightcurve by averaging runs of neighbouring points. The points are moved out of the
 * list into one group per legend index, each group is cut into batches along time, and the mean of
 * each batch is written back into the same list. An empty list stays empty.
 */
#include "lightcurves/combine_points.h"

#include <algorithm>
#include <map>
#include <span>

namespace {

// The batch must not be empty: the sums are divided by its size and the set comes from its last
// member, the latest in time. Errors are averaged plainly, without dividing by the root of the
// count.
LightcurvePoint MeanPoint(std::span<const LightcurvePoint> batch) {
  LightcurvePoint p;
  double index = 0.0;
  for (const LightcurvePoint& m : batch) {
    p.entries.insert(p.entries.end(), m.entries.begin(), m.entries.end());
    p.time += m.time;
    p.magnitude += m.magnitude;
    p.magnitudeError += m.magnitudeError;
    p.phaseAngle += m.phaseAngle;
    p.curveValue += m.curveValue;
    index += m.legendIndex;
  }
  const double n = static_cast<double>(batch.size());
  p.time /= n;
  p.magnitude /= n;
  p.magnitudeError /= n;
  p.phaseAngle /= n;
  p.curveValue /= n;
  p.legendIndex = static_cast<std::int32_t>(index / n);
  p.highlighted = 0;
  p.set = batch.back().set;
  return p;
}

// Gaps come from differences of Julian Dates, which carry about 1e-7 minutes of rounding.
constexpr double kGapRoundingMinutes = 1e-6;

void CombineGroup(std::vector<LightcurvePoint>& group, std::uint32_t samples, double limit,
                  LightcurvePointList& out) {
  // Stable, so points of equal time keep their input order.
  std::stable_sort(group.begin(), group.end(),
                   [](const auto& a, const auto& b) { return a.time < b.time; });
  std::size_t first = 0;
  for (std::size_t i = 1; i <= group.size(); ++i) {
    // The end test comes first because group[i] doesn't exist there. The gap is measured between
    // neighbours, so a batch may span more than the limit: with limit 8, points at 0, 7 and 14
    // minutes can share one.
    const bool close = i == group.size() ||
                       (group[i].time - group[i - 1].time) * 1440.0 > limit + kGapRoundingMinutes ||
                       i - first >= samples;
    if (!close) continue;
    out.push_back(MeanPoint(std::span(group).subspan(first, i - first)));
    first = i;
  }
}

}  // namespace

void CombineLightcurvePoints(LightcurvePointList& points, std::int32_t samples,
                             double limitMinutes) {
  std::map<std::int32_t, std::vector<LightcurvePoint>> groups;
  for (LightcurvePoint& p : points) groups[p.legendIndex].push_back(std::move(p));
  points.clear();
  for (auto& [index, group] : groups)
    CombineGroup(group, static_cast<std::uint32_t>(samples), limitMinutes, points);
}
