#include "tracker/eval_graph_series.h"

#include <algorithm>
#include <vector>

#include "foundation/binary_io.h"
#include "foundation/printf_text.h"
#include "improc/list_statistics.h"
#include "tracker/eval_graph_settings.h"

namespace {

void AddRegion(EvalRegionSeries& r, const EvalResult& e, std::int32_t index) {
  r.fwhm.push_back({index, e.medianFwhm});
  r.snr.push_back({index, e.medianSnr});
  r.limitMag.push_back({index, e.limitMag});
  r.matchPercent.push_back({index, e.matchPercent});
  r.imageShift.push_back({index, index != 0 ? e.medianResidual : 0.0});
}

const EvalRegionSeries& RegionOf(const EvalGraphSeries& s, std::int32_t region) {
  if (region == kRegionInner) return s.inner;
  if (region == kRegionOuter) return s.outer;
  return s.total;
}

double OutlierMargin(std::int32_t property) {
  if (property == kPropertySnr) return 10.0;
  if (property == kPropertyLimitMag) return 2.0;
  return 1.0;
}

EvalValueRange FixedRange(std::int32_t property) {
  switch (property) {
    case kPropertySnr:
    case kPropertyMatchingStars:
      return {0.0, 100.0};
    case kPropertyLimitMag:
      return {9.0, 23.0};
    case kPropertyImageShift:
      return {0.0, 3.0};
    default:
      return {0.0, 10.0};
  }
}

EvalValueRange OutlierRange(std::span<const double> values, std::int32_t property) {
  if (property == kPropertyMatchingStars) return {0.0, 100.0};
  std::vector<double> copy(values.begin(), values.end());
  const OutlierFences f = ComputeOutlierFences(copy);
  const double m = OutlierMargin(property);
  EvalValueRange r{static_cast<int>(f.low) - m, static_cast<int>(f.high + 1) + m};
  if (r.lo < 0.0) r.lo = 0.0;
  return r;
}

const char* const kCsvHeader =
    "Img,N_Total,N_Inner,N_Outer,Match_Total,Match_Inner,Match_Outer,FWHM_Total,FWHM_Inner,"
    "FWHM_Outer,Mag_Total,Mag_Inner,Mag_Outer,Shift_Total,Shift_Inner,Shift_Outer\r\n";

}  // namespace

void AddEvalResultSet(EvalGraphSeries& series, const EvalResultSet& set) {
  if (set.index < 0) return;
  AddRegion(series.total, set.total, set.index);
  AddRegion(series.inner, set.inner, set.index);
  AddRegion(series.outer, set.outer, set.index);
}

const EvalSeries& SelectEvalSeries(const EvalGraphSeries& series, std::int32_t region,
                                   std::int32_t property) {
  const EvalRegionSeries& r = RegionOf(series, region);
  switch (property) {
    case kPropertySnr:
      return r.snr;
    case kPropertyLimitMag:
      return r.limitMag;
    case kPropertyMatchingStars:
      return r.matchPercent;
    case kPropertyImageShift:
      return r.imageShift;
    default:
      return r.fwhm;
  }
}

std::string_view EvalSeriesName(std::int32_t property) {
  switch (property) {
    case kPropertySnr:
      return "SNR";
    case kPropertyLimitMag:
      return "Limiting Magnitude";
    case kPropertyMatchingStars:
      return "% Matching Stars";
    case kPropertyImageShift:
      return "Image Shift";
    default:
      return "FWHM";
  }
}

EvalValueRange EvalGraphYRange(std::span<const double> values, std::int32_t property,
                               std::int32_t scale) {
  EvalValueRange r;
  const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
  const bool any = !values.empty();
  switch (scale) {
    case kScaleFixed:
      r = FixedRange(property);
      break;
    case kScaleMinMax:
      r = any ? EvalValueRange{*lowest, *highest} : EvalValueRange{};
      break;
    case kScaleZeroMax:
      r = {0.0, any ? *highest : 0.0};
      break;
    default:
      r = OutlierRange(values, property);
      break;
  }
  if (r.lo == r.hi) r.hi = r.lo + 1.0;
  return r;
}

std::string EvalResultsCsv(std::span<const EvalResultSet> sets, int maxRows) {
  std::string text = kCsvHeader;
  const int rows = std::min(static_cast<int>(sets.size()), std::max(0, maxRows));
  for (int i = 0; i < rows; ++i) {
    const EvalResult &t = sets[i].total, &n = sets[i].inner, &o = sets[i].outer;
    text +=
        PrintfText("%i,%i,%i,%i,%.2f,%.2f,%.2f,%.2f,%.2f,%.2f,%.2f,%.2f,%.2f,%.2f,%.2f,%.2f\r\n",
                   i + 1, t.matchCount, n.matchCount, o.matchCount, t.matchPercent, n.matchPercent,
                   o.matchPercent, t.medianFwhm, n.medianFwhm, o.medianFwhm, t.limitMag, n.limitMag,
                   o.limitMag, t.medianResidual, n.medianResidual, o.medianResidual);
  }
  return text;
}

bool WriteEvalResultsCsv(std::string_view path, std::span<const EvalResultSet> sets, int maxRows) {
  const std::string text = EvalResultsCsv(sets, maxRows);
  return WriteFileAtomic(
      path, std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size()));
}
