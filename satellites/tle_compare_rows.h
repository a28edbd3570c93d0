#pragma once
// The rows and summary of the TLE comparison window: two viewer tracks compared point by point.

#include <array>
#include <string>

struct TleCompareRow {
  double time1 = 0.0;           // time64 UTC seconds of the point of track 1
  double time2 = 0.0;           // the nearest point of track 2
  double timeDifference = 0.0;  // seconds, absolute
  double elapsed = 0.0;         // seconds since the first row
  double ra1 = 0.0, ra2 = 0.0;  // degrees
  double dec1 = 0.0, dec2 = 0.0;
  double separation = 0.0;  // arcseconds
  double distance = 0.0;    // km between the two satellites
};

struct TleCompareSummary {
  bool found = false;
  double timeDifference = 0.0;       // seconds of the best same-place match; negative: early
  double separation = 0.0;           // arcseconds
  double sameTimeSeparation = -1.0;  // arcseconds; -1 when there is none
  double rate1 = 0.0, pa1 = 0.0;     // M1 of track 1
  double rate2 = 0.0, pa2 = 0.0;     // M2 of track 2
};

inline constexpr int kTleCompareColumns = 7;

// "Num", "Date", "Elapsed(min)", "Coord1", "Coord2", "Dist (arcmin)", "Dist (km)".
std::array<std::string, kTleCompareColumns> TleCompareRowTexts(const TleCompareRow& row, int index);
// "(HH MM SS.ss, +DD MM SS.s)".
std::string TleCompareCoordText(double ra, double dec);
std::string TleCompareSummaryText(const TleCompareSummary& summary);
