#pragma once
// IOD observations with the position of the site each was taken from, grouped by station.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "satellites/iod_report_source.h"

struct IodSiteObservation {
  std::string line;   // cut after 1023 characters
  double time = 0.0;  // seconds since 1970 UTC with fraction
  double magnitude = 0.0;
  double rightAscension = 0.0;  // degrees
  double declination = 0.0;
  double siteLatitude = 0.0;   // degrees
  double siteLongitude = 0.0;  // degrees, east positive
  double siteElevation = 0.0;  // metres
  std::int32_t index = 0;      // the observation's place in the text
  std::int32_t siteIndex = 0;  // its station in the site list
};

struct IodSiteLocation {
  double latitude = 0.0;
  double longitude = 0.0;
  double elevation = 0.0;
};

struct IodSiteObservations {
  // By station, each station's observations in time order.
  std::vector<IodSiteObservation> observations;
  std::vector<IodSiteLocation> sites;  // one per station, in the order of the list
  std::optional<std::string> error;    // the reason nothing was read
};

// The report window's observations; on failure both lists are empty and error holds the reason.
IodSiteObservations ReadIodObservationsWithSites(IodReportSource& window);
