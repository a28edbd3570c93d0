#pragma once
// What the program asks a running Find_Orb instance for: the request files requested_ephem.txt
// and requested_jd.txt in the legacy installation's folder, the time lists of the image set,
// and the texts of the instance list (its object, the age of an instance).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct Observatory;

inline constexpr std::string_view kInstanceTitleMark = "FIND_ORB [modified]";
inline constexpr std::string_view kRequestedTimesFileName = "requested_jd.txt";
inline constexpr std::string_view kInstanceEphemerisFileName = "000_ephem.txt";

// The site a photometry set names in place of the active observatory; degrees, east and north
// positive.
struct EphemerisObserverOverride {
  std::string code;
  double longitude = 0.0;
  double latitude = 0.0;
};

// The six CR LF lines of requested_ephem.txt for an override site.
std::string FormatOverrideEphemerisRequest(const EphemerisObserverOverride& site);

// Writes the request files into folder: the site of the override, else of the observatory
// (null: none is set); then, when times is given, one Julian Date a line. Refusals are shown
// in boxes captioned "Error"; false after them or when the time file cannot be written.
bool WriteFindOrbEphemerisRequest(std::string_view folder, const Observatory* observatory,
                                  const EphemerisObserverOverride* site,
                                  const std::vector<double>* julianDates);

// The image set's request: t0 + 60 s * j for j up to the whole minutes from the first to the
// last image, then every image's time, all as Julian Dates. times are seconds since 1970, in
// set order; empty gives nothing.
std::vector<double> ImageSetEphemerisTimes(std::span<const double> times);

// The session planner's request: start, start + step, ... while not after stop (seconds since
// 1970, step in minutes), as Julian Dates.
std::vector<double> PlannerEphemerisTimes(double start, double stop, double stepMinutes);

// The "Opened" column for an instance started elapsed seconds ago.
std::string InstanceOpenedText(std::int64_t elapsed);

// The "Object" column from the instance's child window texts, in order.
std::string InstanceObjectText(std::span<const std::string> childTexts);

bool IsFindOrbInstanceTitle(std::string_view title);

// The mid-exposure time of an image (seconds since 1970 with fraction): its header time moved
// by half its EXPTIME (else EXPOSURE) as the observatory's DATE-OBS reference says, unless the
// set is stacked, then shifted by the enabled DATE-OBS offset. 0 plus the offset for an image
// whose header cannot be read or has no time.
double ReadImageTimeAndExposure(std::string_view imagePath, const Observatory* observatory,
                                bool stackedSet);
