#pragma once
// The lightcurve legend's entries (one a plotted set) and the labels of its lines, grouped by
// set, filter, magnitude band, station or designation.

#include <cstdint>
#include <map>
#include <span>
#include <string>

#include "lightcurves/lightcurve_settings.h"
#include "photometry/photo_set.h"

struct LegendEntry {
  std::string stationCode = "?";
  std::string designation = "?";
  double firstJd = 0.0, lastJd = 0.0;
  std::int32_t filterCode = 0;
  std::int32_t bandCode = 0;
  std::int32_t symbolKey = 0;
  std::int32_t setNumber = 0;
  int first[6] = {};  // year, month, day, hour, minute, second (UT)
  int last[6] = {};
  std::int32_t year = 0;
};

LegendEntry MakeLegendEntry(const PhotoSet& set, std::int32_t symbolKey, std::int32_t setNumber,
                            double firstJd, double lastJd);
// The set number right-aligned in the digits of the largest number, then the date text.
std::string FormatSetLabel(const LightcurveGraphSettings& g, const LightcurveLegendOptions& o,
                           std::int32_t largestSetNumber, const LegendEntry& e);
std::string DateText(std::int32_t format, const LegendEntry& e);
// Label text to symbol key, ordered by text; equal labels keep the first key.
std::map<std::string, std::int32_t> BuildEntryLabels(const LightcurveGraphSettings& g,
                                                     const LightcurveLegendOptions& o,
                                                     std::span<const LegendEntry> entries);
// A "$" label shown from just after its first "@#".
std::string ShownLabel(const std::string& label);
// The header line's text of the grouping ("Year: %i" or "Yr: %i/%i" by set).
std::string LegendHeaderText(const LightcurveGraphSettings& g, int earliestYear, int latestYear,
                             bool forPaint);
std::string FitOrderText(int order);
