#include "orbits/uncertainty_plot.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "foundation/printf_text.h"
#include "imagemodel/wcs_solution.h"
#include "reports/obs_recipe.h"

namespace {

double RankOf(std::vector<double>& sorted, std::size_t rank) {
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(rank),
                   sorted.end());
  return sorted[rank];
}

}  // namespace

std::optional<std::string> UncertaintyOrbitsPath(std::string_view label) {
  if (label.size() > kMostPlotLabelChars) return std::nullopt;
  const std::optional<std::string> encoded = SubstituteRecipeName(label, "%2F", "%20");
  if (!encoded) return std::nullopt;
  return "cgi-bin/showobsorbs.cgi?Obj=" + *encoded + "&orb=y";
}

UncertaintySpread SpreadOfDistances(std::vector<double> d) {
  UncertaintySpread s;
  const std::size_t n = d.size();
  if (n == 1) s.q1 = s.median = s.q3 = d[0];
  if (n == 2) s.q1 = s.median = s.q3 = (d[0] + d[1]) / 2.0;
  if (n > 2) {
    s.q1 = RankOf(d, n / 4);
    s.median = RankOf(d, n / 2);
    s.q3 = RankOf(d, n * 3 / 4);
  }
  s.threshold = 3.0 * (s.q3 - s.q1) + s.median;
  return s;
}

UncertaintyPlot BuildUncertaintyPlot(std::span<const OrbitRecord> records, const WCSSolution& wcs) {
  UncertaintyPlot plot;
  std::vector<double> distances;
  for (const OrbitRecord& r : records) {
    if (r.elementType != kElementsVariant) continue;
    UncertaintyPlotPoint p;
    p.record = r;
    const PixelPosition at = wcs.SkyToPixel(r.computedRa, r.computedDec);
    p.x = at.x;
    p.y = at.y;
    if (plot.points.empty()) {
      plot.nominalX = p.x;
      plot.nominalY = p.y;
    }
    p.distance = std::hypot(p.x - plot.nominalX, p.y - plot.nominalY);
    distances.push_back(p.distance);
    plot.points.push_back(std::move(p));
  }
  const double threshold = SpreadOfDistances(std::move(distances)).threshold;
  for (UncertaintyPlotPoint& p : plot.points) p.threshold = threshold;
  return plot;
}

std::int64_t UncertaintyPlotTime(const UncertaintyPlotSettings& s, const PlotFrameTimes& f,
                                 const ObservationTiming& timing, bool midExposureTimes) {
  double t1 = f.firstTime, e1 = f.firstExposure, t2 = f.lastTime, e2 = f.lastExposure;
  if (s.timeReference == kPlotAtBeginning) {
    t2 = t1;
    e2 = e1;
  } else if (s.timeReference == kPlotAtEnd) {
    t1 = t2;
    e1 = e2;
  }
  const double mid = ComputeObservationMidTime(t1, t2, e1, e2, timing, midExposureTimes, timing);
  auto t = static_cast<std::int64_t>(mid);
  if (s.applyOffset)
    t += std::int64_t{s.offsetDays} * 86400 + std::int64_t{s.offsetHours} * 3600 +
         std::int64_t{s.offsetMinutes} * 60 + s.offsetSeconds;
  return t;
}

std::string PlotTimeText(std::int64_t seconds) {
  const std::tm* c = TimeToCalendarUtc(&seconds);
  if (!c) return {};
  return PrintfText("%i-%02i-%02i %02i:%02i:%02i", c->tm_year + 1900, c->tm_mon + 1, c->tm_mday,
                    c->tm_hour, c->tm_min, c->tm_sec);
}

std::int32_t ReadOffsetNumber(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::int32_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

std::int32_t SteppedOffset(std::string_view text, int step) {
  return step == 0 ? 0 : ReadOffsetNumber(text) + step;
}
