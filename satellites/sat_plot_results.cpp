#include "satellites/sat_plot_results.h"

#include <cmath>
#include <cstdint>

#include "foundation/sidereal_time.h"
#include "foundation/time_conversions.h"

namespace {

double JulianDateOf(double t) {
  const std::int64_t whole = static_cast<std::int64_t>(std::floor(t));
  const std::tm* c = TimeToCalendarUtc(&whole);
  if (!c) return 0.0;
  return DateToJulianDate(c->tm_year + 1900, c->tm_mon + 1, c->tm_mday, c->tm_hour, c->tm_min,
                          c->tm_sec + (t - static_cast<double>(whole)));
}

}  // namespace

void SubSatellitePoint(double x, double y, double z, double time, double& latitude,
                       double& longitude) {
  constexpr double kRad = 57.29577951308232;
  latitude = std::atan2(z, std::sqrt(x * x + y * y)) * kRad;
  const double gmst = GreenwichMeanSiderealTime(JulianDateOf(time));
  longitude = std::fmod((std::atan2(y, x) - gmst) * kRad + 1440.0, 360.0);
  if (longitude > 180.0) longitude -= 360.0;
  if (longitude < -180.0) longitude += 360.0;
}

PlotResultSummary BuildPlotTracks(std::span<const SatEntry> entries, std::span<const double> times,
                                  int startIndex, int durationMinutes, PlotSatTracks& tracks) {
  PlotResultSummary summary;
  tracks.Clear();
  const double start = startIndex >= 0 && static_cast<std::size_t>(startIndex) < times.size()
                           ? times[startIndex]
                           : 0.0;
  for (const SatEntry& entry : entries) {
    bool first = true;
    const std::size_t n = std::min(entry.track.size(), times.size());
    for (std::size_t i = 0; i < n; ++i) {
      const SatTrackPoint& tp = entry.track[i];
      const double t = times[i];
      const bool passed = static_cast<int>(i) >= startIndex;
      if (passed && durationMinutes != 0 && (t - start) / 60.0 > durationMinutes) break;
      if (durationMinutes == 0 && tp.orbit != 0) break;
      PlotSatSample s;
      s.time = t;
      s.range = tp.range;
      s.ra = tp.ra;
      s.dec = tp.dec;
      s.rate = tp.rate;
      s.pa = tp.pa;
      s.altitude = tp.altitude;
      s.azimuth = tp.azimuth;
      s.x = tp.x;
      s.y = tp.y;
      s.z = tp.z;
      s.inShadow = tp.shadow != 0;
      s.current = static_cast<int>(i) == startIndex;
      if (s.current) summary.reachedStart = true;
      SubSatellitePoint(s.x, s.y, s.z, t, s.latitude, s.longitude);
      tracks.AddTrackPoint(first, entry.name, s);
      first = false;
    }
  }
  for (const PlotSatTrack& track : tracks.tracks())
    if (!track.points.empty())
      summary.longestSpan =
          std::max(summary.longestSpan, track.points.back().time - track.points.front().time);
  summary.sunTime = summary.reachedStart ? start : (times.empty() ? 0.0 : times.front());
  return summary;
}
