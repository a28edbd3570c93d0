/*
 * Draws satellite tracks over a world map, a sky grid or an Earth disc, and turns mouse and menu
 * input into changes of that view. Events arrive through the hook set in PreSubclassWindow; the
 * handlers change the view state, the point flags or the rotation and ask for a redraw, or pass
 * the request on to a callback. Each paint runs Render, which fills a pixel buffer with the
 * background, copies it into an image and paints lines, markers and status text over it. Screen
 * supplies the canvas, centre, zoom and window size to drawing, readout and GotoSelection alike,
 * so their coordinate arithmetic has to stay in agreement.
 */
#include "satellites/ui/view_plot_sat.h"

#include <QColor>
#include <QContextMenuEvent>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QWheelEvent>
#include <QWidget>
#include <array>
#include <chrono>
#include <cmath>

#include "charts/ui/drawn_control.h"
#include "foundation/paths.h"
#include "foundation/printf_text.h"
#include "platform/message_box.h"
#include "platform/ui/menu.h"
#include "resources/resource_tables.h"
#include "satellites/sat_plot_interaction.h"
#include "satellites/sat_plot_readout.h"
#include "satellites/world_map_image.h"
#include "viewer/ui/widget_event_hook.h"

namespace {

// The values index both kIconFiles and Gdi::icons, so the three must keep the same order.
enum Icon { kMarkerIcon, kHomeIcon, kSunIcon };
constexpr const char* kIconFiles[3] = {"artsat1.png", "home1.png", "sol.png"};
// Picked by track index modulo 5, so the sixth track has the first colour again.
const QColor kTrackColours[5] = {
    {225, 244, 72}, {52, 237, 77}, {224, 224, 224}, {0, 128, 255}, {190, 133, 255}};

bool IsSpace(PlotSatView view) {
  return view == PlotSatView::kSpaceTop || view == PlotSatView::kSpaceSide;
}

QPoint Q(ScreenPoint p) {
  return {p.x, p.y};
}

// Magenta becomes transparent.
QImage KeyedIcon(const QImage& image) {
  // ARGB32 supplies an alpha channel, which an opaque PNG may lack, and makes setPixel take the
  // value as a plain colour.
  QImage out = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x)
      if ((out.pixel(x, y) & 0xFFFFFF) == 0xFF00FF) out.setPixel(x, y, 0);
  return out;
}

}  // namespace

ViewPlotSatFiles ViewPlotSatFiles::Shipped() {
  const std::string exe = GetExeFolder();
  return {exe + "/img/artsat", EarthPolygonsPath(exe)};
}

// Keeps the Qt drawing objects in this source file, behind the pointer gdi_.
struct CViewPlotSat::Gdi {
  QImage back;
  std::array<QImage, 3> icons;
  QFont font{"Consolas"};
  // Set once the font has been sized; OnSize also reads it to tell whether anything has been
  // rendered yet.
  bool created = false;
};

// A file that fails to load is reported but does not stop construction: the icon stays null or the
// coastline list empty, and the drawing code copes with both.
CViewPlotSat::CViewPlotSat(PlotSatViewState& state, ViewPlotSatFiles files)
    : state_(state), gdi_(std::make_unique<Gdi>()) {
  // Widening one factor first makes the product a size_t, so it cannot overflow int.
  buffer_.resize(static_cast<std::size_t>(bufferWidth_) * bufferHeight_);
  for (int i = 0; i < 3; ++i) {
    const std::string path = files.iconFolder + "/" + kIconFiles[i];
    QImage image;
    if (image.load(QString::fromStdString(path), "PNG"))
      gdi_->icons[i] = KeyedIcon(image);
    else
      platform::MessageBox({}, "Failed to load [" + path + "]", "Error");
  }
  auto coast = LoadEarthPolygons(files.coastlines);
  if (coast)
    coastlines_ = std::move(*coast);
  else
    platform::MessageBox({}, kEarthPolygonsOpenError, "Error");
}

// Defined here because unique_ptr needs the complete Gdi type to delete it.
CViewPlotSat::~CViewPlotSat() = default;

// Returning true marks an event as handled; false leaves it to the normal processing. Painting is
// tried first, then the mouse events are translated into calls on this class.
void CViewPlotSat::PreSubclassWindow() {
  hook_ = HookDrawnControl(*this, [this](QEvent& event) {
    if (RouteDrawnControlPaint(event, *this)) return true;
    if (event.type() == QEvent::MouseButtonPress) {
      const auto& m = static_cast<const QMouseEvent&>(event);
      if (m.button() == Qt::LeftButton) {
        const QPoint at = m.position().toPoint();
        OnLButtonDown(0, {at.x(), at.y()});
        return true;
      }
    }
    if (event.type() == QEvent::Wheel) {
      OnMouseWheel(static_cast<const QWheelEvent&>(event).angleDelta().y());
      return true;
    }
    if (event.type() == QEvent::ContextMenu) {
      const auto& c = static_cast<const QContextMenuEvent&>(event);
      // A menu opened from the keyboard has no pointer position, so it is passed as (-1, -1),
      // which OnContextMenu ignores.
      OnContextMenu(this, c.reason() == QContextMenuEvent::Keyboard
                              ? platform::ui::Point{-1, -1}
                              : platform::ui::Point{c.globalPos().x(), c.globalPos().y()});
      return true;
    }
    if (event.type() == QEvent::MouseMove) {
      const auto& m = static_cast<const QMouseEvent&>(event);
      const QPoint at = m.position().toPoint();
      // These are the buttons held during the move, not the one that triggered it, so a released
      // left button ends the drag without a release handler.
      OnDragMove({at.x(), at.y()}, m.buttons() & Qt::LeftButton, m.buttons() & Qt::RightButton);
      return true;
    }
    return false;
  });
}

// Limits how often the wheel can zoom and reduces each accepted event to a single step, whatever
// the size of delta.
void CViewPlotSat::OnMouseWheel(int delta) {
  using namespace std::chrono;
  const std::int64_t now =
      tickMs ? tickMs()
             : duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  // With a step accepted at 100 ms, an event at 114 is dropped and one at 115 passes. Dropped
  // events leave lastWheelMs_ alone, so a steady stream of them cannot block zooming for good.
  if (lastWheelMs_ && now - *lastWheelMs_ <= 14) return;
  lastWheelMs_ = now;
  if (onZoomStep) onZoomStep(delta > 0 ? 1 : -1);
}

void CViewPlotSat::OnContextMenu(platform::ui::CWnd*, platform::ui::Point screen) {
  if (screen.x == -1 && screen.y == -1) return;
  const auto* items = resources::FindMenuTemplate(810);
  if (!items) return;
  const auto menu = platform::ui::CMenu::CreatePopupMenu(*items);
  if (platform::ui::CMenu* popup = menu->GetSubMenu(0)) popup->TrackPopupMenu(screen, this);
}

// Handles the popup's view, select, clear and goto commands; other ids go to the base class.
bool CViewPlotSat::OnCommand(int id, int code) {
  // Command id to view mode. The ids do not run in the order of the modes, so the mode cannot be
  // computed by subtraction.
  constexpr std::pair<int, int> kViews[] = {
      {33950, 100}, {33951, 101}, {33952, 102}, {33948, 103}, {33949, 104}};
  for (auto [command, mode] : kViews) {
    if (id != command) continue;
    if (onViewMode) onViewMode(mode);
    return true;
  }
  if (id == 33943)
    SelectHovered();
  else if (id == 33944)
    ClearSelection();
  else if (id == 33953)
    GotoSelection();
  else
    return CWnd::OnCommand(id, code);
  return true;
}

void CViewPlotSat::ClearSelection() {
  for (PlotSatTrack& track : tracks_.tracks())
    for (PlotSatPoint& point : track.points) point.selected = false;
  Redraw();
}

// Clearing first keeps at most one point selected. If no point is hovered, the result is just a
// cleared selection.
void CViewPlotSat::SelectHovered() {
  ClearSelection();
  for (PlotSatTrack& track : tracks_.tracks())
    for (PlotSatPoint& point : track.points)
      if (point.hovered) {
        point.selected = true;
        return;
      }
}

// Centres the view on the selected point, using the middle of its current and previous screen
// positions, and does nothing without a selection.
void CViewPlotSat::GotoSelection() {
  const PlotSatPoint* point = FirstFlaggedPoint(tracks_.tracks(), true);
  if (!point || !point->selected) return;
  const PlotSatScreen s = Screen();
  const double z = s.Scale();
  // Dividing by 2.0 keeps the half until trunc drops it: 101 and 104 give 102.
  const int mx = static_cast<int>(std::trunc((point->screenX + point->previousScreenX) / 2.0));
  const int my = static_cast<int>(std::trunc((point->screenY + point->previousScreenY) / 2.0));
  // Turns the window position back into a canvas position: scale by the zoom, take off half the
  // window, add the old centre. Adding 0.5 before trunc rounds non-negative results to nearest, so
  // 99.6 gives 100 and 99.4 gives 99.
  state_.centerY = static_cast<int>(
      std::trunc(my * 32.0 / s.zoom - (s.screenHeight / 2) / z + state_.centerY + 0.5));
  state_.centerX = static_cast<int>(
      std::trunc(mx * 32.0 / s.zoom - (s.screenWidth / 2) / z + state_.centerX + 0.5));
  Redraw();
}

void CViewPlotSat::OnLButtonDown(unsigned, platform::ui::Point p) {
  dragFrom_ = p;
  dragging_ = true;
}

// Pans with the left button, rotates and tilts with both buttons, and otherwise just updates the
// hover and the readout.
void CViewPlotSat::OnDragMove(platform::ui::Point p, bool left, bool right) {
  const auto step = left && dragging_
                        ? PlotSatDragStep(state_.zoom, dragFrom_.x, dragFrom_.y, p.x, p.y)
                        : std::nullopt;
  // dragFrom_ is kept when there is no step, so small movements add up until PlotSatDragStep
  // reports one.
  if (!step) {
    UpdateHoverAndReadout(p);
    return;
  }
  if (right) {
    // A step of 10 changes the angle by 2. The hover and readout are left as they were while
    // rotating.
    rotation_ += step->dx / 5.0;
    tilt_ += step->dy / 5.0;
    dragFrom_ = p;
    Redraw();
    return;
  } else {
    // Subtracting moves the centre against the pointer, so the picture follows the drag.
    state_.centerX -= step->dx;
    state_.centerY -= step->dy;
  }
  dragFrom_ = p;
  Redraw();
  UpdateHoverAndReadout(p);
}

void CViewPlotSat::UpdateHoverAndReadout(platform::ui::Point p) {
  // The flags are updated before ReadoutText runs, so the text describes the newly hovered point.
  if (HoverNearestPoint(tracks_.tracks(), p.x, p.y)) Redraw();
  if (onReadout) onReadout(ReadoutText(p));
}

// Builds the text for the current view. A selected point takes precedence over the position under
// the cursor, and an ETA line follows when a flagged point and its track are found.
std::string CViewPlotSat::ReadoutText(platform::ui::Point at) const {
  const PlotSatScreen s = Screen();
  const double z = s.Scale();
  // The same window-to-canvas conversion as in GotoSelection, here for the cursor.
  const double u = std::trunc(at.x * 32.0 / s.zoom - (s.screenWidth / 2) / z + s.centerX + 0.5);
  const double v = std::trunc(at.y * 32.0 / s.zoom - (s.screenHeight / 2) / z + s.centerY + 0.5);
  // Fractions of the canvas; clamping makes a cursor beyond the edge read as the edge.
  const double fu = std::clamp(u / s.width, 0.0, 1.0), fv = std::clamp(v / s.height, 0.0, 1.0);
  const auto& tracks = tracks_.tracks();
  const PlotSatTrack* owner = nullptr;
  const PlotSatPoint* selected = FirstFlaggedPoint(tracks, true, &owner);
  std::string text;
  switch (state_.view) {
    case PlotSatView::kWorldMap:
      // The top of the canvas is latitude 90 and the left edge longitude -180, so fu = 0.25 and fv
      // = 0.25 read as Lat 45, Lon -90.
      text = selected
                 ? PrintfText("Lat=[%.3f]\r\nLon=[%.3f]", selected->latitude, selected->longitude)
                 : PrintfText("Lat=[%.3f]\r\nLon=[%.3f]", (1 - fv) * 180 - 90, fu * 360 - 180);
      break;
    case PlotSatView::kSkyRaDec:
      text = " RA=[" + ReadoutRa(selected ? selected->ra : fu * 360) + "]\r\nDec=[" +
             ReadoutDec(selected ? selected->dec : (1 - fv) * 180 - 90) + "]";
      break;
    case PlotSatView::kSkyAltAz: {
      // Azimuth 0 lies at the middle of the canvas: fu = 0.25 gives -90, shown as 270.
      double az = fu * 360 - 180;
      if (az < 0) az += 360;
      text = selected
                 ? PrintfText("Alt=[%.3f]\r\n Az=[%.3f]", selected->altitude, selected->azimuth)
                 : PrintfText("Alt=[%.3f]\r\n Az=[%.3f]", (1 - fv) * 180 - 90, az);
      break;
    }
    default: {
      // The space views have no cursor coordinate to show, so without a target the text says so.
      const PlotSatPoint* target = selected ? selected : FirstFlaggedPoint(tracks, false);
      text = target ? PrintfText("Alt=[%.2f] km\r\n",
                                 TargetAltitude(target->x, target->y, target->z, target->latitude))
                    : "No target\r\n";
    }
  }
  // Looks up again, this time filling owner, because the ETA text needs the name of the track.
  const PlotSatPoint* eta = selected ? selected : FirstFlaggedPoint(tracks, false, &owner);
  if (eta && owner)
    text += "\r\n" + ReadoutEta(eta->time, clock ? clock() : state_.clockTime, owner->name);
  return text;
}

// Loads the map and centres the view on it. On failure the previous map and view stay in place.
bool CViewPlotSat::LoadWorldMap(const std::string& path) {
  auto image = LoadWorldMapTiff(path);
  if (!image) {
    platform::MessageBox(GetSafeHwnd(), kWorldMapLoadError, "Error");
    return false;
  }
  mapWidth_ = image->width;
  mapHeight_ = image->height;
  map_ = std::move(image->pixels);
  mapLoaded_ = true;
  // A non-zero mapWidth also keeps CreateGdi from resetting the centre.
  state_.mapWidth = mapWidth_;
  state_.mapHeight = mapHeight_;
  state_.centerX = mapWidth_ / 2;
  state_.centerY = mapHeight_ / 2;
  return true;
}

void CViewPlotSat::SetSunTime(double time) {
  SunTerminator sun;
  // A failed computation keeps the previous sun data. The flag below is set regardless, so
  // DrawWorldMap does not retry on every paint.
  if (ComputeTerminator(time, sun)) sun_ = sun;
  sunTimeSet_ = true;
}

// Rebases every track on the new time and puts its marker at offset 0. The sun follows each marker
// that moves, so the last such track decides its final time.
void CViewPlotSat::SetMarkerTime(double time) {
  for (PlotSatTrack& track : tracks_.tracks()) {
    track.baseTime = time;
    if (auto index = MoveTrackMarker(track, 0.0)) SetSunTime(track.points[*index].time);
  }
}

void CViewPlotSat::MoveMarker(PlotSatTrack& track, double offset, bool sync) {
  const std::optional<std::size_t> index = MoveTrackMarker(track, offset);
  if (!index) return;
  SetSunTime(track.points[*index].time);
  // Reports the marker as a fraction of the track: index 50 of 200 points gives 0.25.
  if (sync && onMarkerSync)
    onMarkerSync(static_cast<double>(*index) / static_cast<double>(track.points.size()));
}

PlotSatScreen CViewPlotSat::Screen() const {
  PlotSatScreen s;
  // Until a map is loaded, a blank canvas of fixed size takes its place.
  s.width = mapLoaded_ ? mapWidth_ : kPlotSatBlankCanvas;
  s.height = mapLoaded_ ? mapHeight_ : kPlotSatBlankCanvas;
  s.centerX = state_.centerX;
  s.centerY = state_.centerY;
  s.zoom = state_.zoom;
  const platform::ui::Rect r = GetClientRect();
  // At least one pixel, so a collapsed window never yields an empty image.
  s.screenWidth = std::max(1, r.Width());
  s.screenHeight = std::max(1, r.Height());
  return s;
}

void CViewPlotSat::CreateGdi() {
  // Runs whenever no canvas size has been stored yet, unlike the font setup below, which happens
  // once.
  if (state_.mapWidth == 0) {
    state_.mapWidth = mapLoaded_ ? mapWidth_ : kPlotSatBlankCanvas;
    state_.mapHeight = mapLoaded_ ? mapHeight_ : kPlotSatBlankCanvas;
    state_.centerX = state_.mapWidth / 2;
    state_.centerY = state_.mapHeight / 2;
  }
  if (gdi_->created) return;
  const int dpi = GetWidget() ? GetWidget()->logicalDpiY() : 96;
  gdi_->font.setStyleHint(QFont::Monospace);
  // Converts 12 points to pixels: at 96 dpi, 12 * 96 / 72 = 16.
  gdi_->font.setPixelSize(std::max(1, 12 * dpi / 72));
  gdi_->created = true;
}

// Draws a complete frame and returns the image held in gdi_, which the next call overwrites.
const QImage& CViewPlotSat::Render() {
  CreateGdi();
  if (!state_.hasControlWindow) return gdi_->back;
  const PlotSatScreen s = Screen();
  if (s.screenWidth > bufferWidth_ || s.screenHeight > bufferHeight_) {
    // The extra 400 pixels spare a reallocation on each small enlargement; a width of 1000
    // reserves 1400. The buffer never shrinks.
    if (s.screenWidth > bufferWidth_) bufferWidth_ = s.screenWidth + 400;
    if (s.screenHeight > bufferHeight_) bufferHeight_ = s.screenHeight + 400;
    buffer_.assign(static_cast<std::size_t>(bufferWidth_) * bufferHeight_, 0);
  }
  PlotSatMapImage map;
  if (mapLoaded_) map = {map_, mapWidth_, mapHeight_};
  const PlotSatHeatmap heat{state_.heatmap, state_.showShadow, state_.heatMinimum,
                            state_.heatMaximum};
  // Rows are packed at the window width, not at bufferWidth_, which is why the image below uses a
  // stride of screenWidth * 4.
  const std::span<std::uint32_t> out(buffer_.data(),
                                     static_cast<std::size_t>(s.screenWidth) * s.screenHeight);
  RenderPlotSatBackground(state_.view, s, map, heat, out);
  for (std::uint32_t& pixel : out) pixel |= 0xFF000000u;  // opaque for Qt
  QImage& back = gdi_->back;
  // This QImage constructor only wraps the buffer. The copy gives back its own pixels, so later
  // writes to buffer_ cannot change it.
  back = QImage(reinterpret_cast<const uchar*>(buffer_.data()), s.screenWidth, s.screenHeight,
                s.screenWidth * 4, QImage::Format_RGB32)
             .copy();
  QPainter p(&back);
  PlotSatLineView lv;
  // Both space views share one line projection, while the background above still receives the real
  // view.
  lv.view = IsSpace(state_.view) ? PlotSatView::kSpaceTop : state_.view;
  lv.screen = s;
  lv.rotation = rotation_;
  lv.tilt = tilt_;
  lv.showShadow = state_.showShadow;
  if (state_.view == PlotSatView::kWorldMap) {
    DrawWorldMap(p, lv);
  } else {
    DrawGrid(p, s);
    DrawTracks(p, lv);
  }
  // The download message wins when both flags are set.
  if (state_.downloading)
    DrawStatus(p, state_.statusText);
  else if (state_.busy)
    DrawStatus(p, "Refreshing plot...");
  return back;
}

// Lines are placed in canvas units and then converted, so the grid pans and zooms with the plot.
// In the sky views 24 columns and 12 rows make cells of about 15 degrees.
void CViewPlotSat::DrawGrid(QPainter& p, const PlotSatScreen& s) {
  p.setPen(QPen(QColor(224, 224, 224), 1));
  for (int k = 0; k < 24; ++k) {
    const double u = k * (s.width / 24);
    p.drawLine(Q(s.ToScreen({u, 0})), Q(s.ToScreen({u, s.height - 1.0})));
  }
  for (int k = 0; k < 12; ++k) {
    const double v = k * (s.height / 12);
    p.drawLine(Q(s.ToScreen({0, v})), Q(s.ToScreen({s.width - 1.0, v})));
  }
}

// Paints from back to front: equator, centre cross, night side, sun, home, then the tracks on top.
void CViewPlotSat::DrawWorldMap(QPainter& p, const PlotSatLineView& lv) {
  const PlotSatScreen& s = lv.screen;
  p.setPen(QPen(QColor(255, 0, 255), 1));
  p.drawLine(Q(s.ToScreen({0, double(s.height / 2)})),
             Q(s.ToScreen({double(s.width), double(s.height / 2)})));
  // The cross is given in window pixels, so it marks the view centre at any zoom.
  const int mx = s.screenWidth / 2, my = s.screenHeight / 2;
  p.setPen(QPen(QColor(255, 0, 0), 1));
  p.drawLine(mx, my - 7, mx, my + 7);
  p.drawLine(mx - 7, my, mx + 7, my);
  if (state_.showTerminator) {
    // Falls back to the clock time if no marker has set the sun yet.
    if (!sunTimeSet_) SetSunTime(state_.clockTime);
    FillNightSide(p, s);
    const ScreenPoint sol = s.ToScreen(PlotSatCanvasPoint(
        PlotSatView::kWorldMap, sun_.subsolarLatitude, sun_.subsolarLongitude, s.width, s.height));
    DrawIcon(p, kSunIcon, sol.x, sol.y);
  }
  if (state_.showHome && state_.home) {
    const ScreenPoint home = s.ToScreen(PlotSatCanvasPoint(
        PlotSatView::kWorldMap, state_.home->latitude, state_.home->longitude, s.width, s.height));
    DrawIcon(p, kHomeIcon, home.x, home.y);
  }
  // DrawTracks may write to its line view, so it gets a copy of the const one.
  PlotSatLineView tracks = lv;
  DrawTracks(p, tracks);
}

void CViewPlotSat::FillNightSide(QPainter& p, const PlotSatScreen& s) {
  if (sun_.night.empty()) return;
  QPolygon polygon;
  for (const LatLon& v : sun_.night) {
    // Keeps the polygon within the canvas; longitude -180 maps to 0 and 180 to the full width.
    const double lon = std::clamp(v.longitude, -180.0, 180.0);
    const CanvasPoint c{(lon + 180.0) / 360.0 * s.width, (90.0 - v.latitude) / 180.0 * s.height};
    polygon << Q(s.ToScreen(c));
  }
  // Saving and restoring stops the antialiasing and the half-transparent brush from affecting what
  // is drawn next.
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 0, 0, 128));
  p.drawPolygon(polygon, Qt::OddEvenFill);
  p.restore();
}

// Paints the globe and its coastlines. It has to run before the tracks, because it stores the disc
// in lv for the projection calls that follow.
void CViewPlotSat::DrawEarth(QPainter& p, PlotSatLineView& lv) {
  const QPen pen(QColor(0, 162, 162), 2);
  double vertical = 0.0;
  disc_ = PlotSatEarthDisc(lv, vertical);
  lv.disc = disc_;
  p.setPen(pen);
  p.setBrush(QColor(0, 0, 255));
  p.drawEllipse(QPointF(disc_.centerX, disc_.centerY), disc_.radius, vertical);
  // Without this reset, later shapes would be filled with the ocean blue.
  p.setBrush(Qt::NoBrush);
  PlotSatPolyline line(lv.screen);
  // Sidereal time turns the coastlines with the Earth, on top of the rotation the user dragged.
  const double turn = rotation_ + sun_.siderealTime;
  for (const EarthPolygonPoint& c : coastlines_) {
    const SpacePosition sp = PlotSatSpacePosition(turn, tilt_, c.x, c.y, c.z);
    // Points with depth 0 or more are left out. Breaking there, and at each new polygon, prevents
    // a line from joining two separate stretches of coast.
    if (c.startsPolygon || sp.depth >= 0.0) {
      line.Break();
      if (sp.depth >= 0.0) continue;
    }
    const ScreenPoint at = lv.screen.ToScreen(
        PlotSatCanvasPoint(PlotSatView::kSpaceTop, sp.p, sp.q, lv.screen.width, lv.screen.height));
    // Taken before Step, which is handed the new point.
    const ScreenPoint from = line.previous();
    ScreenPoint mid;
    if (line.Step(at, mid)) p.drawLine(Q(from), Q(at));
  }
}

// Works in two passes, all track lines first and then the markers and labels, so no track line
// crosses over a marker.
void CViewPlotSat::DrawTracks(QPainter& p, PlotSatLineView& lv) {
  const bool space = IsSpace(lv.view);
  if (space) DrawEarth(p, lv);
  const auto& tracks = tracks_.tracks();
  for (std::size_t k = 0; k < tracks.size(); ++k) {
    const QPen trackPen(kTrackColours[k % 5], 2);
    // Fetched through tracks_ again because the alias above is const and this call gets a mutable
    // track.
    for (const PlotSatSegment& seg : PlotSatTrackSegments(lv, tracks_.tracks()[k])) {
      QPen pen = trackPen;
      if (seg.pen == PlotSatPen::kSelected) pen = QPen(QColor(255, 0, 0), 4);
      if (seg.pen == PlotSatPen::kHovered) pen = QPen(QColor(255, 0, 255), 4);
      if (seg.pen == PlotSatPen::kShadow) pen = QPen(QColor(96, 96, 96), 2);
      p.setPen(pen);
      p.drawLine(Q(seg.from), Q(seg.to));
    }
  }
  for (std::size_t k = 0; k < tracks.size(); ++k) {
    bool first = true;
    for (const PlotSatPoint& pt : tracks[k].points) {
      if (!pt.current) continue;
      double dx = 0, dy = 0;
      PlotSatMarkerOffset(pt, dx, dy);
      const ScreenPoint base = PlotSatPointOnScreen(lv, pt);
      const ScreenPoint at{static_cast<int>(std::trunc(base.x + dx)),
                           static_cast<int>(std::trunc(base.y + dy))};
      // The line down to the surface is drawn for the first current point of a track, not for
      // further ones.
      if (space && state_.showSubPoints && first) {
        const double r = std::sqrt(pt.x * pt.x + pt.y * pt.y + pt.z * pt.z);
        if (r > 0) {
          PlotSatPoint ground = pt;
          // Shortens the position to length 6371 in the same direction: (0, 0, 12742) becomes (0,
          // 0, 6371). The check on r avoids dividing by zero.
          ground.x *= 6371.0 / r, ground.y *= 6371.0 / r, ground.z *= 6371.0 / r;
          const ScreenPoint g = PlotSatPointOnScreen(lv, ground);
          p.setPen(QPen(kTrackColours[k % 5], 2));
          p.drawLine(QPoint(int(std::trunc(g.x + dx)), int(std::trunc(g.y + dy))), Q(at));
        }
      }
      first = false;
      DrawIcon(p, kMarkerIcon, at.x, at.y);
      if (state_.showLabels) {
        const QString name = QString::fromStdString(tracks[k].name);
        const QFontMetrics m(gdi_->font);
        const int w = m.horizontalAdvance(name);
        // Centred under the marker: at x = 100 a name 40 pixels wide starts at 80.
        const QRect box(at.x - w / 2, at.y + 3, w, m.height());
        p.fillRect(box, Qt::black);
        p.setFont(gdi_->font);
        p.setPen(Qt::white);
        p.drawText(box, Qt::AlignCenter, name);
      }
    }
  }
}

void CViewPlotSat::DrawIcon(QPainter& p, int which, int x, int y) {
  const QImage& icon = gdi_->icons[which];
  // An icon that failed to load is skipped, and the rest of the plot is still drawn.
  if (icon.isNull()) return;
  p.drawImage(QPoint(x - icon.width() / 2, y - icon.width() / 2), icon);
}

// Measures the text, then centres a padded box and the text on the image, over everything already
// drawn.
void CViewPlotSat::DrawStatus(QPainter& p, const std::string& text) {
  const QString t = QString::fromStdString(text);
  const QFontMetrics m(gdi_->font);
  const QRect textRect = m.boundingRect(QRect(0, 0, 4000, 400), Qt::AlignCenter, t);
  const QRect& back = gdi_->back.rect();
  QRect box(0, 0, textRect.width() + 20, textRect.height() + m.leading() + 20);
  box.moveCenter(back.center());
  p.fillRect(box, QColor(128, 0, 0));
  p.setPen(QPen(Qt::black, 1));
  p.drawRect(box);
  p.setFont(gdi_->font);
  // Opaque mode puts white behind the black text, which keeps it readable on the dark red box.
  p.setBackgroundMode(Qt::OpaqueMode);
  p.setBackground(Qt::white);
  p.setPen(Qt::black);
  p.drawText(QRect(0, 0, back.width(), back.height()), Qt::AlignCenter, t);
  p.setBackgroundMode(Qt::TransparentMode);
}

// Renders a new frame for each paint, so changed state shows without separate bookkeeping.
bool CViewPlotSat::OnPaint(QPainter& painter) {
  painter.drawImage(0, 0, Render());
  return true;
}

void CViewPlotSat::OnSize(int type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  // Before the first render there is no frame to refresh.
  if (gdi_->created) Invalidate(false);
}
