#pragma once
// The parameter block of one fast-tracker run: fixed tuning by sensitivity mode, values taken
// from the first frame, and the user's limits.

#include <cstdint>

struct FastTrackerChoices {
  bool limitSpeed = false;
  bool limitPA = false;
  double speedStart = 840.0;  // arcseconds per minute
  double speedStop = 960.0;
  double paStart = 80.0;  // degrees
  double paStop = 100.0;
  std::int32_t mode = 0;  // 0 Standard, 1 Maximum
};

struct FastTrackerParams {
  double FragmentGap = 16.0;
  double CrossTrackTolerance = 25.0;
  double AlongTrackFactor = 2.0;
  double AlongTrackAddend = 0.0;
  double MergeRateDiff = 100.0;
  double ExtendRateDiff = 50.0;
  double MaxBrightnessDiff = 300.0;
  double MaxStepTurn = 2.0;
  double MaxPATurn = 16.0;
  double MaxPairRate = 999999.0;
  double MinSignal = 4.0;
  double StreakRate = 0.0;
  double CrowdedMinEccentricity = 0.2;
  double CrowdedMinLength = 8.0;
  double CrowdedMinSNR = 5.0;
  double StreakRateLength = 8.0;
  double ShapeTestLength = 30.0;
  double ShapeDistanceLimit = 85.0;
  double StartFactor = 1.0;
  double MaxDensity = 10.0;
  double MinEccentricity = 0.4;
  double MinSNR = 5.0;
  double MinDetectionLength = 8.0;
  double Exposure = 0.0;
  double PixelScale = 0.0;
  double SpeedStart = 840.0;
  double SpeedStop = 960.0;
  double PAStart = 80.0;
  double PAStop = 100.0;
  bool CrowdedTests = true;
  bool LimitSpeed = false;
  bool LimitPA = false;
  std::int32_t MaxLookAheadCrowded = 6;
  std::int32_t RoundPixelCount = 300;
  std::int32_t CrowdedCount = 15;
  std::int32_t Mode = 0;
  std::int32_t MaxTracks = 200;
  std::int32_t MaxLookAhead = 50;
  std::int32_t MinPixels = 45;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
};

// The Standard block, switched to the Maximum column for mode 1, with the choices' limits.
FastTrackerParams MakeFastTrackerParams(const FastTrackerChoices& choices);

// The choices of the configuration file (its defaults when there is none).
FastTrackerChoices LoadFastTrackerChoices();
