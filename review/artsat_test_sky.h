#pragma once
// A stand-in sky for the satellite matching: each satellite crosses the field along the
// equator at a constant rate, closest to the point (ra0, 0) at time tc, with a fixed
// cross-track offset in declination. Its catalog number (line 1, columns 3 to 7) names it.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "review/artsat_match.h"

namespace review::test {

struct LinearSatellite {
  double ra0 = 100.0;           // degrees
  double crossArcmin = 0.0;     // declination of the path
  double rateArcminPerS = 1.0;  // eastwards, negative westwards
  double tc = 0.0;              // seconds since 1970
};

class LinearSky : public SatelliteSky {
 public:
  std::map<int, LinearSatellite> satellites;
  mutable int sightings = 0;

  bool ParseElements(SatEntry& entry) const override {
    const char* line1 = entry.tle.data() + 100;
    if (std::strncmp(line1, "1 ", 2) != 0) return false;
    Sgp4Satellite elements;
    elements.catalogNumber = std::atoi(std::string(line1 + 2, 5).c_str());
    entry.elements = elements;
    return true;
  }
  SatSighting Sight(const SatEntry& entry, const SatObserver&, double time,
                    bool withRate) const override {
    ++sightings;
    const LinearSatellite& s = satellites.at(entry.elements->catalogNumber);
    SatSighting seen;
    seen.ra = s.ra0 + s.rateArcminPerS * (time - s.tc) / 60.0;
    seen.dec = s.crossArcmin / 60.0;
    if (withRate) {
      seen.rate = std::abs(s.rateArcminPerS) * 3600.0;
      seen.pa = s.rateArcminPerS >= 0 ? 90.0 : 270.0;
    }
    return seen;
  }
};

// An entry of the service's answer for satellite number.
inline SatEntry Entry(int number, int sourceKind, std::string name = {}) {
  SatEntry e;
  e.name = name.empty() ? "SAT " + std::to_string(number) : name;
  e.designation = std::to_string(number) + "A";
  e.sourceKind = sourceKind;
  std::snprintf(e.tle.data() + 100, 100, "1 %05dU", number);
  return e;
}

}  // namespace review::test
