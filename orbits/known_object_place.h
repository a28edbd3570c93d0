#pragma once
// Where a known object is seen from the observatory at a UTC instant: ERFA's Earth with the
// site turned into the celestial frame, and the object where it was when its light left it.
// Astrometric places: ICRS (J2000) right ascension and declination, no aberration.

#include <optional>

#include "foundation/orbit_record.h"
#include "reports/observatory.h"

// Geodetic on the WGS84 ellipsoid: degrees, east longitude positive; height in metres.
struct GeodeticSite {
  double eastLongitude = 0.0;
  double latitude = 0.0;
  double height = 0.0;
};
GeodeticSite SiteOfObservatory(const Observatory& observatory);

// The observer's heliocentric position (ICRS axes, AU) and the TT day number of the instant.
struct ObserverInstant {
  double dayNumberTt = 0.0;
  OrbitVector position;
};
// utcSeconds since 1970, UT1 taken as UTC; without a site (or with a latitude past a pole)
// the Earth's centre. Nothing for a date that UTC cannot be turned into TT for.
std::optional<ObserverInstant> ObserverAt(double utcSeconds,
                                          const std::optional<GeodeticSite>& site);

// The object where its light left it, from the Sun and from the observer: ICRS axes, AU.
struct SightLine {
  OrbitVector heliocentric;
  OrbitVector fromObserver;
};
// Nothing where the record's elements give no position.
std::optional<SightLine> SightLineAt(OrbitRecord& record, const ObserverInstant& at);

struct KnownObjectPlace {
  double ra = 0.0;                  // degrees, 0 to 360
  double dec = 0.0;                 // degrees
  double distance = 0.0;            // AU from the observer, light time included
  double magnitude = kNoMagnitude;  // minor planets with withMagnitude only
};
// Nothing where the record's elements give no position.
std::optional<KnownObjectPlace> AstrometricPlace(OrbitRecord& record, const ObserverInstant& at,
                                                 bool withMagnitude = true);
