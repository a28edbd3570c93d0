/*
 * Builds a header line and a value line about a lightcurve's geometry and period from one shared
 * format, so the columns line up. The geometry comes from one pass over the entries; the period
 * columns stay zero without a search result. The step size, converted to hours, sets the decimals
 * of the period and its error.
 */
#include "lightcurves/observing_circumstances.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/printf_text.h"
#include "photometry/photo_set.h"

double PeriodStepDays(double step, int unit) {
  switch (unit) {
    case 0:
      return step / 86400.0;
    case 1:
      return step / 1440.0;
    case 2:
      return step / 24.0;
    case 3:
      return step;
    case 4:
      return step * 7.0;
    case 5:
      return step * 365.2422;
    default:
      return 0.0;
  }
}

// The limits sit just below powers of ten, so a step of 0.1 with a rounding error still gets 1
// decimal; 0.0024 gets 3.
int PeriodDecimals(double s) {
  constexpr double kLimits[] = {0.9999,   0.09999,  0.009999, 9.999e-4,
                                9.999e-5, 9.999e-6, 9.999e-7, 9.999e-8};
  for (int n = 0; n < 8; ++n)
    if (s >= kLimits[n]) return n;
  return 8;
}

std::string CircumstancesText(std::span<const PhotoEntry* const> entries,
                              const std::optional<PeriodSearchResult>& period) {
  double low = 0.0, high = 0.0, pabb = 0.0;
  std::vector<double> pabls;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const PhotoEntry& e = *entries[i];
    low = i == 0 ? e.phase : std::min(low, e.phase);
    high = i == 0 ? e.phase : std::max(high, e.phase);
    pabls.push_back(e.pabl);
    pabb += e.pabb;
  }
  if (!entries.empty()) pabb /= static_cast<double>(entries.size());
  // The remainder turns a mean of 359.6, rounded to 360, into 0.
  const long lpab = std::lround(CircularMeanDegrees(pabls)) % 360;
  double p = 0.0, s = 0.0, e = 0.0, a = 0.0, ae = 0.0;
  if (period) {
    p = period->periodDays * 24.0;
    const double stepDays = PeriodStepDays(period->stepSize, period->stepUnit);
    s = stepDays * 24.0;
    // The error shown is at least one search step.
    e = std::max(period->periodErrorDays, stepDays) * 24.0;
    a = period->amplitude;
    ae = period->residualX100 / 100.0;
  }
  const int n = PeriodDecimals(s);
  const char* format = "%14s%9s%9s%12s%12s%12s%12s\r\n";
  return PrintfText(format, "Phase ", "LPAB", "BPAB", "Period(h)", "P.E. ", "Amp ", "A.E.") +
         PrintfText(format, PrintfText("%.1f,%.1f", low, high).c_str(),
                    PrintfText("%li", lpab).c_str(), PrintfText("%li", std::lround(pabb)).c_str(),
                    PrintfText("%.*f", n, p).c_str(), PrintfText("%.*f", n, e).c_str(),
                    PrintfText("%.4f", a).c_str(), PrintfText("%.4f", ae).c_str());
}
