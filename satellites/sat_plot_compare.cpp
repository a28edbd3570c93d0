#include "satellites/sat_plot_compare.h"

#include <cmath>
#include <cstddef>

#include "foundation/positional_astronomy.h"

namespace {

constexpr std::size_t kSameTimeRow = 1440;
constexpr double kReferenceDelay = 3600.0;
constexpr double kReferenceTolerance = 600.0;
constexpr double kApproachWindow = 3600.0;

double Separation(const PlotSatPoint& p, const PlotSatPoint& q) {
  return AngularSeparationArcsec(p.ra, p.dec, q.ra, q.dec);
}

TleCompareRow RowOf(const PlotSatPoint& a, const PlotSatPoint& b, double firstTime) {
  TleCompareRow row;
  row.time1 = a.time;
  row.time2 = b.time;
  row.timeDifference = std::abs(b.time - a.time);
  row.elapsed = a.time - firstTime;
  row.ra1 = a.ra;
  row.ra2 = b.ra;
  row.dec1 = a.dec;
  row.dec2 = b.dec;
  row.separation = Separation(a, b);
  row.distance = std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
  return row;
}

std::vector<TleCompareRow> Rows(const std::vector<PlotSatPoint>& a,
                                const std::vector<PlotSatPoint>& b) {
  std::vector<TleCompareRow> rows;
  std::size_t cursor = 0;
  for (const PlotSatPoint& p : a) {
    if (cursor >= b.size()) break;
    const PlotSatPoint* match = nullptr;
    double best = 0.0;
    while (cursor < b.size()) {
      const double d = std::abs(b[cursor].time - p.time);
      if (match && d >= best) break;
      match = &b[cursor++];
      best = d;
    }
    rows.push_back(RowOf(p, *match, rows.empty() ? p.time : rows.front().time1));
  }
  return rows;
}

const PlotSatPoint* ReferencePoint(const std::vector<PlotSatPoint>& a) {
  if (a.size() < 2) return nullptr;
  const double target = a.front().time + kReferenceDelay;
  const PlotSatPoint* nearest = nullptr;
  for (std::size_t i = 1; i < a.size(); ++i)
    if (!nearest || std::abs(a[i].time - target) < std::abs(nearest->time - target))
      nearest = &a[i];
  return std::abs(nearest->time - target) <= kReferenceTolerance ? nearest : nullptr;
}

const PlotSatPoint* ClosestApproach(const PlotSatPoint& ref, const std::vector<PlotSatPoint>& b) {
  const PlotSatPoint* closest = nullptr;
  for (const PlotSatPoint& q : b) {
    if (std::abs(q.time - ref.time) > kApproachWindow) continue;
    if (!closest || Separation(ref, q) < Separation(ref, *closest)) closest = &q;
  }
  return closest;
}

}  // namespace

TleComparison CompareTwoTracks(const PlotSatTrack& a, const PlotSatTrack& b) {
  TleComparison result;
  result.rows = Rows(a.points, b.points);
  result.summary = {};
  result.summary.sameTimeSeparation = 0.0;
  const PlotSatPoint* ref = ReferencePoint(a.points);
  const PlotSatPoint* closest = ref ? ClosestApproach(*ref, b.points) : nullptr;
  if (!closest) return result;
  TleCompareSummary& s = result.summary;
  s.found = true;
  s.timeDifference = closest->time - ref->time;
  s.separation = Separation(*ref, *closest);
  s.sameTimeSeparation =
      result.rows.size() > kSameTimeRow ? result.rows[kSameTimeRow].separation : -1.0;
  s.rate1 = ref->rate;
  s.pa1 = ref->pa;
  s.rate2 = closest->rate;
  s.pa2 = closest->pa;
  return result;
}
