#include "satellites/sat_plot_tracks.h"

void PlotSatTracks::AddTrackPoint(bool newTrack, std::string_view name, const PlotSatSample& s) {
  if (newTrack || tracks_.empty()) {
    PlotSatTrack track;
    track.name = PlotSatTrackName(name);
    track.baseTime = s.time;
    tracks_.push_back(std::move(track));
  }
  PlotSatTrack& track = tracks_.back();
  PlotSatPoint p;
  p.time = s.time;
  p.range = s.range;
  p.latitude = s.latitude;
  p.longitude = s.longitude;
  p.ra = s.ra;
  p.dec = s.dec;
  p.rate = s.rate;
  p.pa = s.pa;
  p.altitude = s.altitude;
  p.azimuth = s.azimuth;
  p.x = s.x;
  p.y = s.y;
  p.z = s.z;
  p.inShadow = s.inShadow;
  p.current = s.current;
  track.points.push_back(p);
  if (s.current) track.baseTime = s.time;
}

std::string PlotSatTrackName(std::string_view text) {
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  return std::string(text.substr(0, kPlotSatNameMax));
}
