#pragma once
// The engine of the uncertainty plot: where an NEO confirmation-page object's variant orbits
// put it on the first frame at the plot time, how far each lies from the nominal orbit's
// position, and the outlier threshold of those distances.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/orbit_record.h"
#include "foundation/time_conversions.h"
#include "orbits/uncertainty_plot_settings.h"

struct WCSSolution;

// The downloaded orbit lines, MPCORB.UNCERTAINTY in the data folder.
inline constexpr const char* kUncertaintyOrbitsFile = "/MPCORB.UNCERTAINTY";
inline constexpr std::size_t kMostPlotLabelChars = 255;

// The query path (no leading slash) of an object's nominal and variant orbits, the label
// percent-encoded; nothing for an empty or overlong label or one with control characters.
std::optional<std::string> UncertaintyOrbitsPath(std::string_view label);

// The quartiles of the distances (pixels) and threshold = 3 (Q3 - Q1) + median. No distance
// gives zeros, one gives itself, two their mean; more take ranks floor(n/4), floor(n/2) and
// floor(3n/4) of the sorted distances.
struct UncertaintySpread {
  double q1 = 0.0, median = 0.0, q3 = 0.0, threshold = 0.0;
};
UncertaintySpread SpreadOfDistances(std::vector<double> distances);

struct UncertaintyPlotPoint {
  OrbitRecord record;       // computedRa and computedDec hold the position
  double x = 0.0, y = 0.0;  // on the first frame
  double distance = 0.0;    // pixels from the nominal position
  double threshold = 0.0;
};

struct UncertaintyPlot {
  std::vector<UncertaintyPlotPoint> points;
  double nominalX = 0.0, nominalY = 0.0;  // the first point's; 0 without points
};

// Records of the variant kind only, in their order; the first is the nominal orbit.
UncertaintyPlot BuildUncertaintyPlot(std::span<const OrbitRecord> records, const WCSSolution& wcs);

// The ends of the image sequence the plot time is taken from (seconds since 1970).
struct PlotFrameTimes {
  double firstTime = 0.0, firstExposure = 0.0;
  double lastTime = 0.0, lastExposure = 0.0;
};

// The mid-exposure time of the chosen end (or the mean of both ends), with the observatory's
// clock offset, truncated to whole seconds, then moved by the offset when it applies.
std::int64_t UncertaintyPlotTime(const UncertaintyPlotSettings& settings,
                                 const PlotFrameTimes& frames, const ObservationTiming& timing,
                                 bool midExposureTimes);
// "%i-%02i-%02i %02i:%02i:%02i" in UTC.
std::string PlotTimeText(std::int64_t seconds);

// An offset edit's number as its text reads (leading digits; anything else counts 0), after a
// "-1" (step -1), "0" (step 0: set to 0) or "+1" (step 1) button.
std::int32_t ReadOffsetNumber(std::string_view text);
std::int32_t SteppedOffset(std::string_view text, int step);
