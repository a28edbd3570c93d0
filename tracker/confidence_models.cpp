#include "tracker/confidence_models.h"

#include <algorithm>

namespace {

// The limits of one model's tests, in the order they are scored.
struct ModelLimits {
  double halfRatio, halfMax, full, halfMin, thirdMinMoving, thirdMid;
  double annulusFaint, annulusBright;
  double ringMid, ringMax;
  double blobMin, blobMid;
  double thirdMinBright;
  // Pixels the thirds may lie off one straight motion: the best of a wide search through
  // noise reaches every level above, but its thirds sit on unrelated noise peaks.
  double linearity;
};

constexpr ModelLimits kModel1{4, 15, 14, 12, 12, 14, 1.3, 1.26, 1, 8, 6, 8, 22, 1.5};
constexpr ModelLimits kModel2{4, 15, 13, 11, 11, 13, 1.26, 1.2, 1, 8, 6, 8, 22, 1.5};
constexpr ModelLimits kModel3{8, 14, 13, 11, 6, 13, 1.1, 1.1, 10, 80, 12, 14, 20, 2.5};

std::int32_t Score(const ConfidenceFeatures& f, const ModelLimits& m) {
  const double c = f.PeakThirdMin, a = f.AnnulusThirdMin;
  const double b = a > 0.0 ? f.AnnulusThirdMid / a : 99.0;
  const double annulusLimit = f.TrackPeak < 0.3 && c < 16.0 ? m.annulusFaint : m.annulusBright;
  const bool penalties[] = {
      f.PeakHalfRatio > m.halfRatio,
      f.PeakHalfMax < m.halfMax,
      f.PeakFull < m.full,
      f.PeakHalfMin < m.halfMin,
      (c < m.thirdMinMoving && f.Travel >= 7.0) || c < 5.0,
      f.PeakThirdMid < m.thirdMid,
      a<annulusLimit, b> 3.0,
      f.Travel < 1.5,
      f.RingCountMid >= m.ringMid,
      f.RingCountMax >= m.ringMax,
      f.BlobCountMin >= m.blobMin || f.BlobCountMid >= m.blobMid,
      f.LinearityResidual > m.linearity,
  };
  std::int32_t score =
      2 * static_cast<std::int32_t>(std::count(std::begin(penalties), std::end(penalties), true));
  if (c >= m.thirdMinBright) --score;
  return std::max(score, 0);
}

}  // namespace

std::int32_t ClassifyModel1(const ConfidenceFeatures& f) {
  return Score(f, kModel1);
}

std::int32_t ClassifyModel2(const ConfidenceFeatures& f) {
  return Score(f, kModel2);
}

std::int32_t ClassifyModel3(const ConfidenceFeatures& f) {
  const std::int32_t score = Score(f, kModel3);
  return score < ClassifyModel2(f) ? std::max(score, 1) : score;
}

std::int32_t ConfidenceClassFromScore(std::int32_t score, const ConfidenceFeatures& f) {
  std::int32_t confidence = score <= 0 ? 4 : score == 1 ? 3 : score == 2 ? 2 : 1;
  if (confidence == 4 && (f.PeakFull < 14.0 || f.PeakThirdMin < 12.0)) confidence = 3;
  return confidence;
}

std::int32_t ClassifyConfidence(const ConfidenceFeatures& f, std::int32_t sensitivity) {
  const std::int32_t score = sensitivity == 1   ? ClassifyModel1(f)
                             : sensitivity == 2 ? ClassifyModel3(f)
                                                : ClassifyModel2(f);
  return ConfidenceClassFromScore(score, f);
}
