#pragma once
// What the image evaluation graph plots: per region, five series of (image index, value) from
// the per-image result sets, the y range of a series by the scale choice, and the CSV export of
// the result sets.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tracker/eval_result.h"

struct EvalSeriesPoint {
  std::int32_t index = 0;
  double value = 0.0;
};

using EvalSeries = std::vector<EvalSeriesPoint>;

struct EvalRegionSeries {
  EvalSeries fwhm, snr, limitMag, imageShift, matchPercent;
};

struct EvalGraphSeries {
  EvalRegionSeries total, inner, outer;
};

// Appends a per-image set at its index; the stacked and summary sets (negative index) are
// ignored. The first image has no shift: its image-shift value is 0.
void AddEvalResultSet(EvalGraphSeries& series, const EvalResultSet& set);
// Unknown region or property numbers read as the defaults (total, FWHM).
const EvalSeries& SelectEvalSeries(const EvalGraphSeries& series, std::int32_t region,
                                   std::int32_t property);
// "FWHM", "SNR", "Limiting Magnitude", "% Matching Stars" or "Image Shift".
std::string_view EvalSeriesName(std::int32_t property);

struct EvalValueRange {
  double lo = 0.0;
  double hi = 0.0;
};

// The y-axis range of a series' values by the scale setting; never an empty range.
EvalValueRange EvalGraphYRange(std::span<const double> values, std::int32_t property,
                               std::int32_t scale);

// Header and one line per set, in order, at most maxRows lines.
std::string EvalResultsCsv(std::span<const EvalResultSet> sets, int maxRows);
// Through the whole-file writer; false when the file could not be written.
bool WriteEvalResultsCsv(std::string_view path, std::span<const EvalResultSet> sets, int maxRows);
