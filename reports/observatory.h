#pragma once
// One observing site with its telescope, camera and timing conventions, as the observatory list
// keeps it and the reports use it.

#include <string>

#include "reports/camera_timing.h"

inline constexpr int kObsStatusHaveCode = 0;
inline constexpr int kObsStatusApplying = 1;
inline constexpr int kObsStatusRoving = 3;

struct Observatory {
  // Narrow texts are UTF-8, at most 99 bytes; the label is the user's (UTF-16).
  std::string focalRatio = "f/2.2";
  std::string name = "Name of observatory";
  std::string mpcCode;  // "XXX" while applying for a code, "247" for a roving observer
  std::string telescopeDesign = "reflector";
  std::u16string label;
  double aperture = 0.36;  // metres
  double height = 1000.0;  // metres above sea level
  double latitude = 40.0;  // unsigned degrees
  double longitude = 100.0;
  int latHemisphere = 0;  // 0 north, 1 south
  int lonHemisphere = 1;  // 0 east, 1 west
  int uniqueId = 0;       // 1000 and up
  int status = kObsStatusHaveCode;
  CameraTiming timing;
  bool selected = false;  // the list window's mark; never stored
  int listRow = 0;        // the list window's row number; never stored

  // The f-ratio text as a number (f/4.5 -> 4.5 with 1 decimal); false below 0.001.
  bool ParseFRatio(double& value, int& decimals) const;
  // "Long. ... E, Lat. ... N, Alt. ...m, Google Earth" for a site without an MPC code.
  std::string FormatLocationComment() const;
};

void SetDefaultObservatory(Observatory& observatory);

// "0.36-m f/2.2 reflector" from the aperture, the f-ratio and the design without its own prefix;
// the design as stored without an aperture or an f-ratio.
std::string TelescopeSummary(const Observatory& observatory);

// Cuts the aperture and f-ratio prefix from a telescope text: "0.35-m f/7.0 reflector" ->
// "reflector".
void StripTelescopePrefix(std::string& text);
