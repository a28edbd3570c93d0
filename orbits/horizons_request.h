#pragma once
// The batch text of a Horizons request: the target command of a lookup type, the observer
// site, the times (a range with its step, or the image set's times as a list), and the
// multipart body that carries it. Every line ends with CR LF.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct Observatory;

inline constexpr std::string_view kHorizonsPath = "/api/horizons_file.api";
inline constexpr std::string_view kHorizonsBoundary = "---------------------------0f15bf2608cff935";
inline constexpr std::size_t kMostTargetChars = 255;

// An optional single leading minus sign and at least one digit, nothing else.
bool IsNumericTargetId(std::string_view text);

// The COMMAND lines of a lookup type for the target (types 0 to 3) or the TLE text (type 4);
// nothing, with the reasons added to log, when the target does not fit its type.
std::optional<std::string> HorizonsCommandLines(int lookupType, std::string_view target,
                                                std::string_view tle,
                                                std::vector<std::string>& log);

// The observer of a request: a named centre (site 0,0,0), or a site on the Earth.
struct HorizonsSite {
  std::string center;          // empty: a site on the Earth ("coord@399")
  double eastLongitude = 0.0;  // degrees
  double latitude = 0.0;       // degrees, north positive
  double altitudeKm = 0.0;
};
// An observatory whose name holds "JPL_SATELLITE_" names its centre after it.
HorizonsSite HorizonsSiteOf(const Observatory& observatory);

// The times of an image set, in seconds: each mid-exposure time in set order (the last moved
// on by a second when it equals the first), then a regular grid from the first to the last
// time (60, 600 or 3600 s apart by the span; at most 601 times) when both are positive.
std::vector<double> DatasetTimeList(std::span<const double> midTimes);
// "TLIST=" lines of four Julian Dates each; empty for no time.
std::string FormatTimeList(std::span<const double> seconds);

struct HorizonsEphemerisRequest {
  std::string command;  // from HorizonsCommandLines
  HorizonsSite site;
  bool timeList = false;  // the times below instead of start, stop and step
  std::vector<double> times;
  std::string start, stop;
  int stepMinutes = 60;
};
std::string EphemerisRequestText(const HorizonsEphemerisRequest& request);
std::string MajorBodyRequestText();

// The form of parts "format" = "text" and "input" = the request text.
std::string BuildHorizonsUploadBody(std::string_view requestText);
