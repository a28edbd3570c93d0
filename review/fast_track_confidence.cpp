#include "review/fast_track_confidence.h"

#include <algorithm>
#include <array>

namespace review {

namespace {

struct ScoreLimits {
  double high, med, low;
};

constexpr double kNever = 1e300;

ScoreLimits LimitsFor(int hits) {
  switch (hits) {
    case 2:
      return {kNever, kNever, 16000};
    case 3:
      return {31000, 26000, 15000};
    case 4:
      return {38000, 25000, 15000};
    default:
      return hits >= 5 ? ScoreLimits{45000, 35000, 20000} : ScoreLimits{kNever, kNever, kNever};
  }
}

}  // namespace

std::int32_t FastTrackConfidence(int hits, double score) {
  const ScoreLimits limits = LimitsFor(hits);
  if (score >= limits.high) return 4;
  if (score >= limits.med) return 3;
  if (score >= limits.low) return 2;
  return 1;
}

std::string_view FastTrackConfidenceText(std::int32_t confidenceClass) {
  static constexpr std::array<std::string_view, 5> kTexts = {"None", "None", "Low", "Med", "High"};
  return kTexts[std::clamp(confidenceClass, 0, 4)];
}

}  // namespace review
