/*
 * Gathers star samples into lists, reduces them to medians, counts and a limiting magnitude, and
 * writes the results as text. For a category, AccumulateEvalStar takes the stars one by one before
 * FinalizeEvalResult runs; the first image must be finished first, because its match count is the
 * reference for the others. AddToSummary then collects finished values, and FinalizeSummary takes
 * their medians.
 */
#include "tracker/eval_result_stats.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "improc/list_statistics.h"

namespace {

constexpr double kDefaultSnrLimit = 10.0;
constexpr double kSmallestSnrLimit = 1e-5;
constexpr double kSingularFit = 1e-4;

double Median(const std::vector<double>& values) {
  return QuantileOfList(values, 0.5);
}

std::int32_t RoundedMedian(const std::vector<double>& values) {
  // The cast cuts off the fraction, so adding 0.5 rounds a count: 2.5 gives 3.
  return static_cast<std::int32_t>(Median(values) + 0.5);
}

struct MagnitudeLine {
  double a = 0.0, b = 0.0;
};

// magnitude = a ln(SNR) + b by least squares.
MagnitudeLine FitMagnitudeLine(const std::vector<std::pair<double, double>>& pairs) {
  const double n = static_cast<double>(pairs.size());
  double sx = 0.0, sy = 0.0, sxx = 0.0, sxy = 0.0;
  for (const auto& [snr, magnitude] : pairs) {
    const double x = std::log(snr);
    sx += x;
    sy += magnitude;
    sxx += x * x;
    sxy += x * magnitude;
  }
  MagnitudeLine line;
  const double d = n * sxx - sx * sx;
  // One pair, or the same SNR throughout, gives d near 0 and no usable slope; a stays 0 and b
  // becomes the mean magnitude. Without pairs both stay 0.
  if (std::fabs(d) > kSingularFit) line.a = (n * sxy - sx * sy) / d;
  if (n > 0) line.b = (sy - line.a * sx) / n;
  return line;
}

// The arguments go through C varargs, so a std::string cannot be one of them; text over 511
// characters is cut.
template <typename... Args>
std::string Format(const char* format, Args... args) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, format, args...);
  return buffer;
}

std::string RaText(double ra) {
  // Hundredths of a second of time, 360000 to the hour, so 15 degrees give 01 00 00.00. Adding
  // 14400, forty full turns, keeps a small negative angle positive for fmod, and % 24 below turns
  // a value rounded up to 24 h into 0.
  const int s = static_cast<int>(std::fmod(ra + 14400.0, 360.0) / 15.0 * 360000.0 + 0.5);
  return Format("%02i %02i %02i.%02i", s / 360000 % 24, s / 6000 % 60, s / 100 % 60, s % 100);
}

std::string DecText(double dec) {
  // Tenths of an arcsecond, 36000 to the degree. The sign is added apart, as -0.5 has zero whole
  // degrees and would lose it: -00 30 00.0.
  const int d = static_cast<int>(std::fabs(dec) * 36000.0 + 0.5);
  return (dec >= 0.0 ? "+" : "-") +
         Format("%02i %02i %02i.%i", d / 36000, d / 600 % 60, d / 10 % 60, d % 10);
}

}  // namespace

void AccumulateEvalStar(EvalResult& result, const EvalStarSample& star, bool firstImage) {
  // The length of the residual list becomes the match count, so a star that fails this test is not
  // counted as matched, though its FWHM and SNR still enter the medians.
  if (star.cleanPeak && star.residual >= 0.0) {
    result.residualList.push_back(star.residual);
    if (!firstImage && star.residual > kEvalShiftThreshold) ++result.shiftCount;
  }
  result.fwhmList.push_back(star.fwhm);
  result.snrMagPairs.emplace_back(star.snr, star.magnitude);
  result.snrList.push_back(star.snr);
}

void FinalizeEvalResult(EvalResult& result, double snrLimit, const EvalResult* firstImageCategory) {
  result.medianResidual = Median(result.residualList);
  result.medianFwhm = Median(result.fwhmList);
  result.medianSnr = Median(result.snrList);
  const MagnitudeLine line = FitMagnitudeLine(result.snrMagPairs);
  const double limit = snrLimit < kSmallestSnrLimit ? kDefaultSnrLimit : snrLimit;
  result.limitMag = line.a * std::log(limit) + line.b;
  result.matchCount = static_cast<std::int32_t>(result.residualList.size());
  if (!firstImageCategory) {
    result.matchPercent = 100.0;
    return;
  }
  const std::int32_t reference = firstImageCategory->matchCount;
  // 45 matches against 60 in the first image give 75; more matches than the first image has give
  // over 100.
  result.matchPercent = reference > 0 ? 100.0 * result.matchCount / reference : 0.0;
}

void AddToSummary(const EvalResult& source, EvalResult& summary, int k) {
  summary.fwhmList.push_back(source.medianFwhm);
  // For k = 0 the residual is the plate's and the match is 100 by definition, so neither belongs
  // in the medians of the later images.
  if (k > 0) {
    summary.residualList.push_back(source.medianResidual);
    summary.matchPercentList.push_back(source.matchPercent);
  }
  summary.snrList.push_back(source.medianSnr);
  summary.limitMagList.push_back(source.limitMag);
  summary.shiftCountList.push_back(source.shiftCount);
  summary.matchCountList.push_back(source.matchCount);
}

void FinalizeSummary(EvalResult& summary) {
  summary.matchPercent = Median(summary.matchPercentList);
  summary.limitMag = Median(summary.limitMagList);
  summary.medianSnr = Median(summary.snrList);
  summary.medianFwhm = Median(summary.fwhmList);
  summary.medianResidual = Median(summary.residualList);
  summary.shiftCount = RoundedMedian(summary.shiftCountList);
  summary.matchCount = RoundedMedian(summary.matchCountList);
  // A lone first image leaves matchPercentList empty, so its 100 is set here, after the median.
  if (summary.matchCountList.size() == 1) summary.matchPercent = 100.0;
}

std::string EvalSetLogText(const EvalResultSet& s) {
  const EvalResult &t = s.total, &i = s.inner, &o = s.outer;
  // Values in a group run total, inner, outer; the round brackets hold the shift counts.
  return Format(
      "N=[%i/%i/%i] res=[%.3f/%.3f/%.3f](%i/%i/%i) fwhm=[%.2f/%.2f/%.2f] snr=[%.1f/%.1f/%.1f] "
      "mag=[%.2f/%.2f/%.2f]",
      t.matchCount, i.matchCount, o.matchCount, t.medianResidual, i.medianResidual,
      o.medianResidual, t.shiftCount, i.shiftCount, o.shiftCount, t.medianFwhm, i.medianFwhm,
      o.medianFwhm, t.medianSnr, i.medianSnr, o.medianSnr, t.limitMag, i.limitMag, o.limitMag);
}

std::vector<std::string> FieldGeometryLines(const EvalResultSet& s) {
  return {
      Format("Field center: (RA,Dec) = (%.3f, %.3f) deg.", s.centreRa, s.centreDec),
      "Field center: (RA H:M:S, Dec D:M:S) = (" + RaText(s.centreRa) + ", " + DecText(s.centreDec) +
          ").",
      Format("Field size: %.4f x %.4f arcminutes", s.widthArcmin, s.heightArcmin),
      Format("Field size: %.4f x %.4f degrees", s.widthArcmin / 60.0, s.heightArcmin / 60.0),
  };
}
