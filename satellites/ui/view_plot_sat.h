#pragma once
// CViewPlotSat: the satellite plot's drawn control (1518). It holds the tracks, the world map,
// the coastlines and the Sun, and draws one of five views over the common canvas.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/wnd.h"
#include "satellites/earth_polygons.h"
#include "satellites/plot_sat_view_state.h"
#include "satellites/sat_plot_track_lines.h"
#include "satellites/sat_plot_tracks.h"
#include "satellites/sun_terminator.h"

class QImage;
class WidgetEventHook;

struct ViewPlotSatFiles {
  std::string iconFolder;  // holds artsat1.png, home1.png, sol.png
  std::string coastlines;  // earth_polygons.xyz
  static ViewPlotSatFiles Shipped();
};

class CViewPlotSat : public platform::ui::CWnd {
 public:
  explicit CViewPlotSat(PlotSatViewState& state,
                        ViewPlotSatFiles files = ViewPlotSatFiles::Shipped());
  ~CViewPlotSat() override;

  // The map image from the file; false with the message box when it does not load.
  bool LoadWorldMap(const std::string& path);
  bool MapLoaded() const { return mapLoaded_; }
  void ClearTracks() { tracks_.Clear(); }
  PlotSatTracks& Tracks() { return tracks_; }
  const std::vector<EarthPolygonPoint>& Coastlines() const { return coastlines_; }
  void SetSunTime(double time);
  const SunTerminator& Sun() const { return sun_; }
  bool SunTimeSet() const { return sunTimeSet_; }
  double& Rotation() { return rotation_; }
  double& Tilt() { return tilt_; }
  const EarthDisc& Disc() const { return disc_; }

  // Markers at time t of every track; index of the sync track's marker.
  void SetMarkerTime(double time);
  // The track's marker at its base time plus offset; with sync onMarkerSync gets the marker's
  // place in the track (index / count).
  void MoveMarker(PlotSatTrack& track, double offset, bool sync);
  std::function<void(double fraction)> onMarkerSync;

  // A wheel step more than 14 ms after the last accepted one asks onZoomStep for one slider
  // position more (delta > 0) or less.
  void OnMouseWheel(int delta);
  std::function<void(int direction)> onZoomStep;
  std::function<std::int64_t()> tickMs;  // milliseconds of a steady clock
  // Menu 810 at the screen point; none for a keyboard request (-1, -1).
  void OnContextMenu(platform::ui::CWnd* window, platform::ui::Point screen) override;
  bool OnCommand(int id, int code) override;
  // A view command of the menu: the plot type of the control window.
  std::function<void(int mode)> onViewMode;
  void SelectHovered();
  void ClearSelection();
  void GotoSelection();

  // Mouse: a left press starts a drag; moves with the left button pan the canvas, with both
  // buttons they turn the space views.
  void OnLButtonDown(unsigned flags, platform::ui::Point p) override;
  void OnDragMove(platform::ui::Point p, bool left, bool right);
  // Hover and readout text for the cursor; the text goes to onReadout.
  void UpdateHoverAndReadout(platform::ui::Point p);
  std::string ReadoutText(platform::ui::Point p) const;
  std::function<void(const std::string&)> onReadout;
  std::function<double()> clock;  // seconds UTC for the ETA; the view state's clock time if unset

  // The drawing of the control's size; the same picture a paint shows.
  const QImage& Render();
  void Redraw() { Invalidate(false); }
  bool OnPaint(QPainter& painter) override;
  void OnSize(int type, int cx, int cy) override;
  void PreSubclassWindow() override;

 private:
  struct Gdi;
  void CreateGdi();
  void DrawWorldMap(QPainter& p, const PlotSatLineView& lv);
  void DrawGrid(QPainter& p, const PlotSatScreen& s);
  void DrawTracks(QPainter& p, PlotSatLineView& lv);
  void DrawEarth(QPainter& p, PlotSatLineView& lv);
  void FillNightSide(QPainter& p, const PlotSatScreen& s);
  void DrawIcon(QPainter& p, int which, int x, int y);
  void DrawStatus(QPainter& p, const std::string& text);
  PlotSatScreen Screen() const;

  PlotSatViewState& state_;
  std::optional<std::int64_t> lastWheelMs_;
  PlotSatTracks tracks_;
  std::vector<EarthPolygonPoint> coastlines_;
  SunTerminator sun_;
  bool sunTimeSet_ = false;
  double rotation_ = 0.0;
  double tilt_ = 180.0;
  EarthDisc disc_;
  bool mapLoaded_ = false;
  bool dragging_ = false;
  platform::ui::Point dragFrom_{};
  int mapWidth_ = 0, mapHeight_ = 0;
  std::vector<std::uint32_t> map_;
  std::vector<std::uint32_t> buffer_;
  int bufferWidth_ = 1000, bufferHeight_ = 1000;
  std::unique_ptr<Gdi> gdi_;
  std::unique_ptr<WidgetEventHook> hook_;
};
