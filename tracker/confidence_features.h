#pragma once
// The measurements of one track's stamp stacks from which its confidence class is taken.

#include <array>
#include <cstdint>

struct ConfidenceFeatures {
  std::int32_t Label = 0;  // truth label of training data
  std::int32_t ConfidenceClass = 0;
  std::int32_t TrackIndex = 0;  // position of the track in its list
  double PeakFull = 0.0;
  double PeakHalfMin = 0.0, PeakHalfMax = 0.0, PeakHalfRatio = 0.0;
  double PeakThirdMin = 0.0, PeakThirdMid = 0.0, PeakThirdMax = 0.0;
  double AnnulusThirdMin = 0.0, AnnulusThirdMid = 0.0, AnnulusThirdMax = 0.0;
  double PeakOrAnnulusMin = 0.0;
  double TrackPeak = 0.0;
  double FwhmThirdMin = 0.0, FwhmThirdMid = 0.0, FwhmThirdMax = 0.0;  // arcsec
  double LinearityResidual = 0.0;  // pixels
  double Travel = 0.0;             // pixels
  double ThirdsTimeSpan = 0.0;     // seconds
  double MeasuredRate = 0.0;       // arcsec per minute
  std::array<double, 3> ThirdX{}, ThirdY{};
  double RingCountMin = 0.0, RingCountMid = 0.0, RingCountMax = 0.0;
  double BlobCountMin = 0.0, BlobCountMid = 0.0, BlobCountMax = 0.0;
};
