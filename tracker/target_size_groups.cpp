#include "tracker/target_size_groups.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr double kSameSize = 0.001;

}  // namespace

std::vector<TargetSizeGroup> GroupResults(std::span<const ThresholdStepResult> steps) {
  std::vector<TargetSizeGroup> groups;
  for (const ThresholdStepResult& step : steps) {
    TargetSizeGroup* found = nullptr;
    for (TargetSizeGroup& g : groups)
      if (g.fwhm == step.fwhm && g.snr == step.snr && g.magnitude == step.magnitude) {
        found = &g;
        break;
      }
    if (!found) {
      TargetSizeGroup g;
      g.fwhm = step.fwhm;
      g.snr = step.snr;
      g.magnitude = step.magnitude;
      g.fwhmUnit = step.fwhmUnit;
      g.magnitudeComputed = step.magnitudeComputed;
      found = &groups.emplace_back(std::move(g));
    }
    found->steps.push_back(step);
  }
  return groups;
}

void ClearComparisons(std::vector<TargetSizeGroup>& groups) {
  for (TargetSizeGroup& g : groups) {
    g.compared = 0;
    g.comparisonMagnitude = 0.0;
  }
}

void CompareGroups(std::vector<TargetSizeGroup>& groups, std::span<const TargetSizeGroup> others) {
  ClearComparisons(groups);
  for (TargetSizeGroup& g : groups)
    for (const TargetSizeGroup& other : others)
      if (std::fabs(other.fwhm - g.fwhm) <= kSameSize &&
          std::fabs(other.snr - g.snr) <= kSameSize) {
        g.comparisonMagnitude = other.magnitude;
        g.compared = 1;
        break;
      }
}

std::string OtherMagText(const TargetSizeGroup& group) {
  if (!group.compared) return "---";
  char text[64];
  std::snprintf(text, sizeof text, "%.2f (%.2f)", group.comparisonMagnitude,
                group.magnitude - group.comparisonMagnitude);
  return text;
}

std::string GroupTitle(const TargetSizeGroup& group) {
  char text[128];
  if (group.magnitudeComputed)
    std::snprintf(text, sizeof text, "Detection of FWHM=%.2f, SNR=%.2f [Mag=%.2f]", group.fwhm,
                  group.snr, group.magnitude);
  else
    std::snprintf(text, sizeof text, "Detection of FWHM=%.2f, SNR=%.2f", group.fwhm, group.snr);
  return text;
}
