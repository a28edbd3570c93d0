/*
 * Turns the photometry entries of the sets in use into plot points and answers the window's
 * questions about those sets. BuildLightcurvePoints fixes the order: reference entry, one point
 * per entry, outlier fence, combining. The options object carries state between these steps and
 * back to the caller: reference magnitudes, band, and the counts OutlierNote prints. SetInUse
 * decides for the build, the checks and the title alike which sets count.
 */
#include "lightcurves/lightcurve_points.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/printf_text.h"
#include "lightcurves/combine_points.h"
#include "lightcurves/period_search.h"

// The emptiness test lets callers take entries.front() and entries.back() without checking again.
bool SetInUse(const PhotoSet& set, const LightcurveOptions& options) {
  return !set.entries.empty() && (set.selected || options.useAllSets);
}

namespace {

// Searches every set, in use or not, so the reference level doesn't move with the selection. On
// equal dates the first one found stays; with no entries the options are left as they were.
void TakeReference(const PhotometrySession& session, LightcurveOptions& options) {
  const PhotoEntry* earliest = nullptr;
  for (const auto& set : session.sets)
    for (const auto& e : set->entries)
      if (!earliest || e->jd < earliest->jd) earliest = e.get();
  if (!earliest) return;
  options.referenceMeasured = earliest->magMeasured;
  options.referenceReduced = earliest->magReduced;
  options.referenceValid = true;
  // Starts true because PointOf can only clear it.
  options.singleBand = true;
}

LightcurvePoint PointOf(PhotoEntry& e, PhotoSet& set, std::int32_t base,
                        LightcurveOptions& options) {
  const std::string_view band = FieldText(e.bandText);
  // The first non-empty band names the plot. After that any other band, an empty one included,
  // clears singleBand.
  if (!band.empty() && options.bandText.empty()) options.bandText = band;
  if (band != options.bandText) options.singleBand = false;
  LightcurvePoint p;
  p.time = (options.lightTimeCorrection ? e.jdLtc : e.jd) + e.timeOffset;
  // Reduced magnitudes are shifted to the reference entry's measured level: with reference 14.0
  // measured and 10.0 reduced, an entry reduced to 10.3 plots at 14.3.
  const double baseMag = options.hgCorrection
                             ? options.referenceMeasured - options.referenceReduced + e.magReduced
                             : e.magMeasured;
  p.magnitude = baseMag + e.magOffset + set.magOffset;
  if (options.correctionFlags & 1) p.magnitude -= e.magCorrection1;
  if (options.correctionFlags & 2) p.magnitude -= e.magCorrection2;
  p.magnitudeError = e.magError;
  p.phaseAngle = e.phase;
  p.legendIndex = base + set.setId;
  p.set = &set;
  p.highlighted = e.highlight ? 1 : 0;
  // The mark is used up here, so the next build gives this entry an unhighlighted point.
  e.highlight = 0;
  p.entries = {&e};
  return p;
}

// The fence: factor x the interquartile range of each point's value beyond the quartiles. The
// value is the magnitude, or its residual from the model fitted to every point.
std::size_t RejectOutliers(LightcurvePointList& points, const LightcurveOptions& options) {
  // Four points or fewer stay untouched and in their order; beyond that the list comes back sorted
  // by value, not by time.
  if (points.size() <= 4) return 0;
  const bool model = options.outlierModelPeriod > 0;
  if (model) {
    // Copied as a number, since the pointer from GetExtents refers to a list slot that the sort
    // below refills.
    const double epoch = GetExtents(points).earliest->time;
    ApplyModel(options.outlierModelKind, options.outlierModelPeriod, 0, points, epoch,
               options.outlierModelOrder);
  }
  auto value = [model](const LightcurvePoint& p) {
    return model ? p.magnitude - p.curveValue : p.magnitude;
  };
  std::stable_sort(points.begin(), points.end(),
                   [&](const auto& a, const auto& b) { return value(a) < value(b); });
  const std::size_t n = points.size();
  // Quartiles are plain positions without interpolation: 10 points use indexes 2 and 7. They are
  // read before erase_if moves the elements.
  const double q1 = value(points[n / 4]);
  const double q3 = value(points[n * 3 / 4]);
  const double k = (q3 - q1) * options.outlierFactor;
  const std::size_t left =
      std::erase_if(points, [&](const auto& p) { return value(p) < q1 - k || value(p) > q3 + k; });
  // The fitted values served only the fence, so they don't stay in the points.
  for (LightcurvePoint& p : points) p.curveValue = 0.0;
  return left;
}

}  // namespace

void BuildLightcurvePoints(const PhotometrySession& session, LightcurvePointList& points,
                           std::vector<LightcurveLegendEntry>& legend, LightcurveOptions& options) {
  legend.clear();
  std::int32_t base = 0;
  // Whole Julian day of the first set's first entry, used or not. Legend indexes add the set id:
  // 2460000.7 and set 2 give 2460002.
  if (!session.sets.empty() && !session.sets.front()->entries.empty())
    base = static_cast<std::int32_t>(std::trunc(session.sets.front()->entries.front()->jd));
  TakeReference(session, options);
  // Cleared before the loop, or the band of an earlier build would be compared with this one's.
  options.bandText.clear();
  for (const auto& set : session.sets) {
    if (!SetInUse(*set, options)) continue;
    for (auto& e : set->entries) points.push_back(PointOf(*e, *set, base, options));
    legend.push_back(
        {base + set->setId, set->setId, set->entries.front()->jd, set->entries.back()->jd});
  }
  options.pointsBeforeFence = points.size();
  // The fence runs before combining, so it judges single samples and not combined ones.
  options.outliersLeftOut = options.rejectOutliers ? RejectOutliers(points, options) : 0;
  if (options.combine)
    CombineLightcurvePoints(points, options.combineSamples, options.combineMinutes);
}

// The pointers lead into the caller's list and hold until it changes. They are null for an empty
// list, and ties keep the earlier element.
LightcurveExtents GetExtents(const LightcurvePointList& points) {
  LightcurveExtents x;
  if (points.empty()) return x;
  x.earliest = x.latest = x.brightest = x.faintest = &points.front();
  for (const LightcurvePoint& p : points) {
    if (p.time < x.earliest->time) x.earliest = &p;
    if (p.time > x.latest->time) x.latest = &p;
    // Brighter means a smaller magnitude.
    if (p.magnitude < x.brightest->magnitude) x.brightest = &p;
    if (p.magnitude > x.faintest->magnitude) x.faintest = &p;
  }
  x.middleMagnitude = (x.brightest->magnitude + x.faintest->magnitude) / 2;
  return x;
}

std::string OutlierNote(const LightcurveOptions& o) {
  if (o.outliersLeftOut == 0) return {};
  return PrintfText("Left out as outliers: %zu of %zu (%.1f x IQR %s)", o.outliersLeftOut,
                    o.pointsBeforeFence, o.outlierFactor,
                    o.outlierModelPeriod > 0 ? "about the fitted model" : "of the magnitudes");
}

bool SetsHaveLightTimeCorrection(const PhotometrySession& session,
                                 const LightcurveOptions& options) {
  bool any = false;
  for (const auto& set : session.sets) {
    if (!SetInUse(*set, options)) continue;
    if (!set->entries.front()->hasJdLtc) return false;
    any = true;
  }
  return any;
}

bool HasDistances(const PhotoEntry& entry) {
  // A single distance left at 0 makes the product 0, so one test covers both.
  return entry.distSun * entry.distEarth > 0;
}

bool SetsHaveReducedMagnitudes(const PhotometrySession& session, const LightcurveOptions& options) {
  bool any = false;
  for (const auto& set : session.sets) {
    if (!SetInUse(*set, options)) continue;
    const PhotoEntry& first = *set->entries.front();
    if (!first.hasReducedMag && !HasDistances(first)) return false;
    any = true;
  }
  return any;
}

namespace {

std::string NumberedTitle(std::string_view number, std::string_view name) {
  const std::string n(number);
  if (name.empty() || name == number) return "(" + n + ")";
  const int year = std::atoi(std::string(name.substr(0, 4)).c_str());
  // A year followed by a space marks a provisional designation, so number 5 named "2024 AB1"
  // becomes "(5)". The size test guards name[4].
  if (year >= 1800 && year <= 3000 && name.size() > 4 && name[4] == ' ') return "(" + n + ")";
  return n + " " + std::string(name);
}

}  // namespace

std::optional<std::string> GetLightcurveTitleObject(const PhotometrySession& session,
                                                    const LightcurveOptions& options) {
  for (const auto& set : session.sets) {
    if (!SetInUse(*set, options) || !set->metadata) continue;
    const AlcdefMetadata& m = *set->metadata;
    const std::string_view number = FieldText(m.objectNumber);
    // "0" or text that isn't a number falls through to the name, then the designation, then the
    // next set.
    if (!number.empty() && std::atoi(std::string(number).c_str()) > 0)
      return NumberedTitle(number, FieldText(m.objectName));
    if (!FieldText(m.objectName).empty()) return std::string(FieldText(m.objectName));
    if (!FieldText(m.mpcDesig).empty()) return std::string(FieldText(m.mpcDesig));
  }
  return std::nullopt;
}

void ComputeReducedMagnitude(PhotoEntry& entry, double g) {
  // Zeroed first, so both early returns replace an old value.
  entry.magReduced = 0;
  const double rd = entry.distSun * entry.distEarth;
  if (rd <= 0) return;
  // The phase is in degrees and halved. At phase 0 both exponentials are 1, so magnitude 12 at
  // distances 1.5 and 0.6 gives 12 - 5 log10(0.9), about 12.229.
  const double t = std::tan(entry.phase * 3.14159265358979323846 / 180.0 / 2);
  const double phi1 = std::exp(-3.33 * std::pow(t, 0.63));
  const double phi2 = std::exp(-1.87 * std::pow(t, 1.22));
  const double f = (1 - g) * phi1 + g * phi2;
  if (f <= 0) return;
  entry.magReduced = entry.magMeasured - 5 * std::log10(rd) + 2.5 * std::log10(f);
}
