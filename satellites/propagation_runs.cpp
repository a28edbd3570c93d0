#include "satellites/propagation_runs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "foundation/paths.h"
#include "foundation/time_conversions.h"
#include "improc/progress_log.h"
#include "reports/observatory_port.h"
#include "satellites/observer_position.h"
#include "satellites/tle_lines.h"

namespace {

constexpr double kRadToDeg = 57.29577951308232;
constexpr double kRateStepDays = 1e-5;

struct Observer {
  double latitude = 0.0;  // degrees, north and east positive
  double longitude = 0.0;
  double height = 0.0;  // metres
};

Observer ObserverOf(const Observatory& o) {
  return {o.latHemisphere != 0 ? -o.latitude : o.latitude,
          o.lonHemisphere != 0 ? -o.longitude : o.longitude, o.height};
}

void Log(const PropagationContext& context, std::string text) {
  if (context.log) context.log(std::move(text));
}

bool Cancelled(const PropagationContext& context) {
  return context.cancelled && context.cancelled();
}

// The calendar of the whole seconds, the fraction added back to the seconds.
double JulianDateOf(double t) {
  const std::int64_t whole = static_cast<std::int64_t>(std::floor(t));
  const std::tm* c = TimeToCalendarUtc(&whole);
  if (!c) return 0.0;
  return DateToJulianDate(c->tm_year + 1900, c->tm_mon + 1, c->tm_mday, c->tm_hour, c->tm_min,
                          c->tm_sec + (t - static_cast<double>(whole)));
}

double Time64Of(double jd, double fallback) {
  double seconds = fallback;
  JulianDateToTime64(jd, seconds);
  return seconds;
}

struct Sighting {
  bool ok = false;
  std::array<double, 3> position{};
  double ra = 0.0, dec = 0.0, range = 0.0, rate = 0.0, pa = 0.0;
  std::uint8_t shadow = 0;
  TopocentricAltAz altAz{};
};

Sighting Sight(const Sgp4Satellite& satellite, const Observer& observer, double jd) {
  std::array<double, 3> now, later;
  ObserverLonLat lonLat, lonLatLater;
  ObserverGeocentricPosition(observer.latitude, observer.longitude, observer.height, jd, now,
                             lonLat);
  ObserverGeocentricPosition(observer.latitude, observer.longitude, observer.height,
                             jd + kRateStepDays, later, lonLatLater);
  Sighting s;
  const ObserverSite site{observer.latitude, observer.longitude};
  s.ok = satellite.ComputeTopocentric(jd, now, &later, s.position, lonLat, s.ra, s.dec, s.range,
                                      s.shadow, s.altAz, s.rate, s.pa, site);
  return s;
}

SatEphemerisPoint EphemerisPointOf(const Sighting& s) {
  SatEphemerisPoint p;
  if (!s.ok) return p;
  p.range = static_cast<float>(s.range);
  p.altitude = static_cast<float>(s.altAz[0].altitude * kRadToDeg);
  p.azimuth = static_cast<float>(s.altAz[0].azimuth * kRadToDeg);
  p.sunAltitude = static_cast<float>(s.altAz[1].altitude * kRadToDeg);
  p.moonAltitude = static_cast<float>(s.altAz[2].altitude * kRadToDeg);
  p.rate = static_cast<float>(s.rate);
  p.pa = static_cast<float>(s.pa);
  p.shadow = s.shadow ? 1 : 0;
  p.ra = s.ra;
  p.dec = s.dec;
  return p;
}

SatTrackPoint TrackPointOf(const Sighting& s, std::uint8_t orbit) {
  SatTrackPoint p;
  p.orbit = orbit;
  if (!s.ok) return p;
  p.shadow = s.shadow ? 1 : 0;
  p.range = static_cast<float>(s.range);
  p.rate = static_cast<float>(s.rate);
  p.pa = static_cast<float>(s.pa);
  p.ra = static_cast<float>(s.ra);
  p.dec = static_cast<float>(s.dec);
  p.altitude = static_cast<float>(s.altAz[0].altitude * kRadToDeg);
  p.azimuth = static_cast<float>(s.altAz[0].azimuth * kRadToDeg);
  p.x = static_cast<float>(s.position[0]);
  p.y = static_cast<float>(s.position[1]);
  p.z = static_cast<float>(s.position[2]);
  return p;
}

SatEntry EntryFor(const RequestedTle& tle, std::size_t n) {
  SatEntry entry;
  entry.name = tle.catalog;
  entry.designation = tle.name;
  entry.times.resize(n);
  entry.timeCount = static_cast<std::int32_t>(n);
  return entry;
}

// The observatory check and the request file's element sets; none after the log line.
std::optional<std::vector<RequestedTle>> ReadRequest(const PropagationContext& context) {
  if (!context.observatory) {
    Log(context, "Please specify Observatory information\r\nSettings->Observatory");
    return std::nullopt;
  }
  std::ifstream file(context.requestPath, std::ios::binary);
  if (context.requestPath.empty() || !file) {
    Log(context, "Unable to open TLE file for reading.");
    return std::nullopt;
  }
  std::vector<RequestedTle> tles = ReadRequestedTles(file);
  if (tles.empty()) {
    Log(context, "No TLEs requested.");
    return std::nullopt;
  }
  return tles;
}

bool ParseRequested(const RequestedTle& tle, Sgp4Satellite& satellite,
                    const PropagationContext& context) {
  if (ParseTLELines(tle.line1, tle.line2, satellite) >= 0) return true;
  Log(context, "Error: Could not load specified TLE; check formatting.");
  return false;
}

}  // namespace

PropagationContext MainPropagationContext(const ObservatoryPort& observatory,
                                          const RunStatusPort& status) {
  PropagationContext context;
  if (const Observatory* active = observatory.ActiveObservatory()) context.observatory = *active;
  context.requestPath = DataFolderFile("/tle_propagator.txt");
  context.log = [&status](std::string text) { SendProgressLog(status, std::move(text)); };
  return context;
}

bool PropagateForEphemeris(ArtSatRequest& request, const PropagationContext& context) {
  const std::optional<std::vector<RequestedTle>> tles = ReadRequest(context);
  if (!tles) return false;
  Sgp4Satellite satellite;
  if (!ParseRequested(tles->front(), satellite, context)) return false;
  const Observer observer = ObserverOf(*context.observatory);
  const std::size_t n = request.times.size();
  SatEntry& entry = request.results.emplace_back(EntryFor(tles->front(), n));
  entry.ephemeris.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double jd = JulianDateOf(request.times[i]);
    entry.ephemeris[i] = EphemerisPointOf(Sight(satellite, observer, jd));
    entry.times[i] = Time64Of(jd, request.times[i]);
  }
  return true;
}

double ViewerOrbitPeriodDays(std::string_view line2, double* meanMotion) {
  const std::size_t end =
      std::min(line2.find_first_of(std::string_view("\r\n\0", 3)), line2.size());
  double n = 0.0;
  if (end >= 64 && end <= 300) n = std::atof(std::string(line2.substr(52, 11)).c_str());
  if (meanMotion) *meanMotion = n;
  return 1.0 / std::clamp(n, 0.5, 30.0);
}

bool PropagateTleForViewer(ArtSatRequest& request, RequestedTle& tle, const Observatory& site,
                           const PropagationContext& context) {
  Sgp4Satellite satellite;
  if (!ParseRequested(tle, satellite, context)) return false;
  const double period = ViewerOrbitPeriodDays(tle.line2, &tle.meanMotion);
  const Observer observer = ObserverOf(site);
  const std::size_t n = request.times.size();
  SatEntry& entry = request.results.emplace_back(EntryFor(tle, n));
  entry.track.resize(n);
  const double jd0 = n > 0 ? JulianDateOf(request.times[0]) : 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    if (Cancelled(context)) return false;
    const double jd = JulianDateOf(request.times[i]);
    const auto orbit = static_cast<std::uint8_t>(static_cast<std::int64_t>((jd - jd0) / period));
    entry.track[i] = TrackPointOf(Sight(satellite, observer, jd), orbit);
    entry.times[i] = Time64Of(jd, request.times[i]);
  }
  return true;
}

bool PropagateForViewer(ArtSatRequest& request, const PropagationContext& context) {
  std::optional<std::vector<RequestedTle>> tles = ReadRequest(context);
  if (!tles) return false;
  for (RequestedTle& tle : *tles) {
    PropagateTleForViewer(request, tle, *context.observatory, context);
    if (Cancelled(context)) return false;
  }
  return true;
}
