#include "tracker/eval_thresholds_grid.h"

#include <algorithm>
#include <cmath>

#include "foundation/printf_text.h"

namespace {

// value += step while it stays within stop, else back to start.
template <class T, class Within>
bool Advance(T& value, T start, T step, Within within) {
  if (step > 0) {
    value += step;
    if (within(value)) return true;
  }
  value = start;
  return false;
}

}  // namespace

ThresholdGridPoint ThresholdGridStart(const EvalThresholdsSettings& s) {
  return {s.fwhmStart, s.snrStart, s.sensitivityStart, s.granularityStart};
}

bool AdvanceThresholdGrid(const EvalThresholdsSettings& s, ThresholdGridPoint& p) {
  if (Advance(p.granularity, s.granularityStart, s.granularityStep,
              [&](std::int32_t v) { return v <= s.granularityStop; }))
    return true;
  if (Advance(p.sensitivity, s.sensitivityStart, s.sensitivityStep,
              [&](std::int32_t v) { return v <= s.sensitivityStop; }))
    return true;
  if (Advance(p.snr, s.snrStart, s.snrStep, [&](double v) { return !(v > s.snrStop); }))
    return true;
  return Advance(p.fwhm, s.fwhmStart, s.fwhmStep, [&](double v) { return !(v > s.fwhmStop); });
}

int CountThresholdSteps(const EvalThresholdsSettings& s) {
  ThresholdGridPoint p = ThresholdGridStart(s);
  int steps = 1;
  while (AdvanceThresholdGrid(s, p)) ++steps;
  return steps;
}

InjectedMotionRange InjectedMotionRangeFor(double v, double pa) {
  InjectedMotionRange r;
  r.speedMin = std::max(std::min(0.95 * v, v - 0.2), 0.01);
  r.speedMax = std::max(v + 0.2, 1.05 * v);
  r.paMin = std::fmod(pa - 10.0 + 360.0, 360.0);
  r.paMax = std::fmod(pa + 10.0 + 360.0, 360.0);
  return r;
}

double ThresholdStepPercent(int done, int total) {
  return total > 0 ? static_cast<double>(done) / total * 100.0 : 0.0;
}

std::string ThresholdStepText(int done, int total) {
  return PrintfText("Processing [%i/%i]... %.1f%% complete", done, total,
                    ThresholdStepPercent(done, total));
}
