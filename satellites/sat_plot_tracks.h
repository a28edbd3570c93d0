#pragma once
// The satellite viewer's tracks: one point per time sample with its geographic, sky and space
// coordinates, and the state the drawing and the markers keep in each point.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct PlotSatPoint {
  double timeAhead = 0.0;     // seconds from the marker time when the point is current
  double previousTime = 0.0;  // time of the point before it when its segment was drawn
  double time = 0.0;          // seconds since 1970 UTC
  double range = 0.0;         // km
  double latitude = 0.0;      // geocentric sub-satellite point, degrees
  double longitude = 0.0;     // (-180, 180]
  double ra = 0.0;            // topocentric, degrees
  double dec = 0.0;
  double rate = 0.0;
  double pa = 0.0;
  double altitude = 0.0;  // degrees
  double azimuth = 0.0;
  double x = 0.0;  // inertial, km
  double y = 0.0;
  double z = 0.0;
  bool hovered = false;
  bool current = false;
  bool selected = false;
  bool inShadow = false;
  std::int32_t previousScreenX = -1;
  std::int32_t screenX = -1;
  std::int32_t previousScreenY = -1;
  std::int32_t screenY = -1;
};

struct PlotSatTrack {
  std::vector<PlotSatPoint> points;
  std::string name;
  double baseTime = 0.0;
};

// The values of one sample as AddTrackPoint takes them.
struct PlotSatSample {
  double time = 0.0;
  double range = 0.0;
  double latitude = 0.0, longitude = 0.0;
  double ra = 0.0, dec = 0.0;
  double rate = 0.0, pa = 0.0;
  double altitude = 0.0, azimuth = 0.0;
  double x = 0.0, y = 0.0, z = 0.0;
  bool inShadow = false;
  bool current = false;
};

inline constexpr std::size_t kPlotSatNameMax = 103;

class PlotSatTracks {
 public:
  void Clear() { tracks_.clear(); }
  // With newTrack a track named name starts with base time sample.time; the point goes to the
  // last track. A current sample moves the track's base time to its time.
  void AddTrackPoint(bool newTrack, std::string_view name, const PlotSatSample& sample);
  std::vector<PlotSatTrack>& tracks() { return tracks_; }
  const std::vector<PlotSatTrack>& tracks() const { return tracks_; }

 private:
  std::vector<PlotSatTrack> tracks_;
};

// The name without a trailing LF, CR LF or CR, cut to kPlotSatNameMax characters.
std::string PlotSatTrackName(std::string_view text);
