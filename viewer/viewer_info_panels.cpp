/*
 * Turns the viewer's stored texts and angles into a list of boxes, letters and line segments that
 * a painter draws later. Setters fill the record; Draw then sets up one layout and lets the
 * switched-on boxes append to one drawing, in painting order. Text boxes share one path: chosen
 * lines are joined, measured by the caller's function and framed at a corner. The compass and the
 * Sun vector add arrows and are linked through the layout's nextTop, so the compass has to run
 * first. Drawing also writes to the record: the current field of view, the Sun's position and the
 * centre it is compared with.
 */
#include "viewer/viewer_info_panels.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <utility>

#include "foundation/positional_astronomy.h"
#include "foundation/printf_text.h"
#include "foundation/sun_position.h"
#include "foundation/time_conversions.h"
#include "imagemodel/frame_geometry.h"
#include "imagemodel/img_frame.h"
#include "reports/observatory.h"
#include "viewer/overlay_settings.h"

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr std::uint32_t kPsAngColour = 0xDC9E00;  // red 0, green 158, blue 220
constexpr std::uint32_t kPsAmvColour = 0x3CEAFF;  // red 255, green 234, blue 60
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr double kArrowLength = 42.0;
constexpr double kExtraArrowLength = 37.8;

// The cast drops the fraction toward zero, so adding 0.5 rounds to nearest for v from -0.5 up:
// 381.1 gives 381 and 381.5 gives 382.
int Round(double v) {
  return static_cast<int>(v + 0.5);
}

// One candidate line of a box: its overlay switch and its finished text.
struct Line {
  bool on;
  std::string text;
};

// Keeps the order of the candidates. The texts in the list are formatted before the switches are
// looked at, so a line that is off still needs values that can be printed.
std::vector<std::string> ChosenLines(std::initializer_list<Line> lines) {
  std::vector<std::string> chosen;
  for (const Line& line : lines)
    if (line.on) chosen.push_back(line.text);
  return chosen;
}

// The separator goes in front of a line once there is text before it, so the result has no
// trailing line end. An empty first line would get no separator; the callers' lines start with a
// fixed label and are not empty.
std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    if (!text.empty()) text += "\r\n";
    text += line;
  }
  return text;
}

std::string Field(const char* format, const std::string& value) {
  return PrintfText(format, value.c_str());
}

// The box of the common rule at (left, top), size from the text.
PanelBox TextBox(const PanelLayout& layout, int left, int top, const std::string& text,
                 PanelTextSize size) {
  PanelBox box;
  // boxExtra is added once to the width and once to the height, so it has to be twice textInset
  // for equal space on both sides of the text: 14 and 7 by default.
  box.frame = {left, top, left + size.width + layout.boxExtra, top + size.height + layout.boxExtra};
  box.textLeft = left + layout.textInset;
  box.textTop = top + layout.textInset;
  box.text = text;
  return box;
}

enum class Corner { TopLeft, TopRight, BottomLeft, BottomRight, RightMiddle };

// Frames the lines against a corner or the middle of the right edge. With no line chosen it adds
// nothing, which is how a box with all its lines switched off disappears. On an 800 x 600 surface
// a 24 x 16 text at RightMiddle gets a 38 x 30 box at left 762, top 285.
void AddCornerBox(PanelLayout& layout, const std::vector<std::string>& lines, Corner corner) {
  if (lines.empty()) return;
  const std::string text = JoinLines(lines);
  const PanelTextSize size = layout.measure(text);
  const int w = size.width + layout.boxExtra, h = size.height + layout.boxExtra;
  // Starts at the top left; the tests below move only the coordinate that their corner changes.
  int left = layout.margin, top = layout.margin;
  if (corner == Corner::TopRight || corner == Corner::BottomRight || corner == Corner::RightMiddle)
    left = layout.width - layout.margin - w;
  if (corner == Corner::BottomLeft || corner == Corner::BottomRight)
    top = layout.height - layout.margin - h;
  if (corner == Corner::RightMiddle) top = layout.height / 2 - h / 2;
  layout.out->items.push_back(TextBox(layout, left, top, text, size));
}

// "---" at the left edge from top, or centred vertically when top is -1; the box's bottom.
int AddDashBoxLeft(PanelLayout& layout, int top) {
  const PanelTextSize size = layout.measure("---");
  const int h = size.height + layout.boxExtra;
  if (top == -1) top = layout.height / 2 - h / 2;
  layout.out->items.push_back(TextBox(layout, 0, top, "---", size));
  return top + h;
}

constexpr std::size_t kLongestPanelName = 31;

// A text of up to 30 characters is kept whole. From 31 on, the first 31 are kept and "..."
// follows, so a text of exactly 31 characters also gets the dots and the result can be 34 long.
std::string PanelName(std::string_view names) {
  // Without a line end find_first_of returns npos, and substr then keeps the whole text.
  names = names.substr(0, names.find_first_of("\r\n"));
  // The 31st character copied ends the copy with "...".
  if (names.size() < kLongestPanelName) return std::string(names);
  return std::string(names.substr(0, kLongestPanelName)) + "...";
}

// The time goes to a Julian date and back to a calendar day with a fraction, which splits into the
// whole day and the hours that ComputeSunPosition takes: day 20.75 becomes day 20, 18 hours. If
// either conversion fails there is no position, and the callers have to handle that.
std::optional<SunPosition> SunAtTime(double seconds) {
  const std::int64_t whole = static_cast<std::int64_t>(seconds);
  const std::tm* c = TimeToCalendarUtc(&whole);
  if (!c) return std::nullopt;
  // tm counts years from 1900 and months from 0, hence the two offsets. The fraction lost in the
  // cast to whole seconds is added back to the seconds.
  const double jd = DateToJulianDate(c->tm_year + 1900, c->tm_mon + 1, c->tm_mday, c->tm_hour,
                                     c->tm_min, c->tm_sec + (seconds - whole));
  const std::optional<CalendarDay> day = JulianDateToCalendar(jd);
  if (!day) return std::nullopt;
  const int d = static_cast<int>(day->day);
  return ComputeSunPosition(day->year, day->month, d, (day->day - d) * 24.0);
}

struct CompassPoint {
  double x, y;
};

// Bounding box that starts inside out, so that the first point added sets all four sides. Before
// any Add, left is greater than right and the values are not usable as a rectangle.
struct Extent {
  double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
  void Add(double x, double y) {
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
  void Add(const PanelRect& r) {
    Add(r.left, r.top);
    Add(r.right, r.bottom);
  }
};

struct CompassArrow {
  CompassPoint end;
  std::uint32_t colour;
  int penWidth;
};

PanelRect Shifted(PanelRect r, int dx, int dy) {
  return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// Leaves one pixel round the letter and centres the rectangle on the arrow's end. An 8 x 16 letter
// at (400, 508) gets 395 to 405 across and 499 to 517 down.
PanelRect LabelRect(CompassPoint at, PanelTextSize size) {
  const int w = size.width + 2, h = size.height + 2;
  const int left = Round(at.x) - w / 2, top = Round(at.y) - h / 2;
  return {left, top, left + w, top + h};
}

// The compass content about its provisional centre, moved into its box.
struct CompassFigure {
  // arrows[0] points north and arrows[1] east; DrawCompass places the two labels by these indexes,
  // and further arrows follow them.
  CompassPoint centre;
  std::vector<CompassArrow> arrows;
  PanelRect labelN, labelE;
};

// Shifts the figure into place; the compass box and the top for a box under it (-1: none).
std::pair<PanelRect, int> PlaceCompass(CompassFigure& f, bool leftMiddle, int width, int height) {
  // The centre counts too, because the arrows need not surround it: with north up and east left it
  // is near the lower right of the content.
  Extent content;
  content.Add(f.centre.x, f.centre.y);
  for (const CompassArrow& a : f.arrows) content.Add(a.end.x, a.end.y);
  content.Add(f.labelN);
  content.Add(f.labelE);
  const int middle = leftMiddle ? 50 : width / 2;
  const int lowest = leftMiddle ? height / 2 + 44 : height - 6;
  // The first placement puts the content's middle and its lowest point at fixed spots. At the
  // bottom of an 800 x 600 surface, content from 353 to 405 across and 499 to 559 down moves by dx
  // 21 and dy 35, and the box becomes 369, 529, 431, 600.
  int dx = middle - static_cast<int>((content.left + content.right) / 2);
  int dy = lowest - static_cast<int>(content.bottom);
  const int left = static_cast<int>(content.left) + dx, top = static_cast<int>(content.top) + dy,
            right = static_cast<int>(content.right) + dx;
  PanelRect box{left - 5, top - 5, right + 5, height};
  int nextTop = -1;
  // At the left edge the first placement only supplies sizes. The shift is corrected so that the
  // content starts 5 pixels from the edge and the box is centred on the height: content from 3 to
  // 55 and 249 to 309 ends with dx 2 and dy 21 in the box 0, 265, 62, 336.
  if (leftMiddle) {
    const int boxHeight = (lowest + 6) - (top - 5);
    const int boxTop = height / 2 - boxHeight / 2;
    dx += 5 - left;
    dy += boxTop - (top - 5);
    box = {0, boxTop, right - left + 10, boxTop + boxHeight};
    nextTop = box.bottom;
  }
  // All parts move by the same whole pixels, so arrow lengths and label centring survive the move.
  f.centre = {f.centre.x + dx, f.centre.y + dy};
  for (CompassArrow& a : f.arrows) a.end = {a.end.x + dx, a.end.y + dy};
  f.labelN = Shifted(f.labelN, dx, dy);
  f.labelE = Shifted(f.labelE, dx, dy);
  return {box, nextTop};
}

// The Sun-vector arrow in the part of the box under its text: shaft and two head strokes.
void AddSunArrow(PanelDrawing& out, const PanelRect& box, int textHeight, double e, bool flipX,
                 bool flipY, const PanelSegment& pen) {
  // The arrow gets what is left below the text and its insets. For a box from 341 to 405 with 16
  // pixels of text, arrowTop is 371, half the shaft is 15 and its middle lies at y 385. Half the
  // right edge is the middle across because the box starts at 0.
  const int arrowTop = box.top + textHeight + 14;
  const double half = (box.bottom - arrowTop) / 2.0 - 2.0;
  const double x = box.right / 2, y = static_cast<int>((arrowTop + box.bottom) / 2.0 - 3.0);
  // The flips change the sign of the offsets from the shaft's middle, so the arrow turns over in
  // place.
  const double fx = flipX ? -1.0 : 1.0, fy = flipY ? -1.0 : 1.0;
  const double sinE = std::sin(e), cosE = std::cos(e);
  const double tipX = x + fx * half * sinE, tipY = y - fy * half * cosE;
  const auto line = [&](double x1, double y1, double x2, double y2) {
    // Only colour, width and anti-aliasing are taken from pen; its coordinates are ignored.
    out.items.push_back(PanelSegment{x1, y1, x2, y2, pen.colour, pen.penWidth, pen.antiAliased});
  };
  // The tail is the tip mirrored through the middle. Each head stroke is an offset of 6 pixels
  // sideways and 5 back, turned by e: at e = 0 the strokes run from the tip to (6, 5) and (-6, 5),
  // below an arrow pointing up.
  line(2 * x - tipX, 2 * y - tipY, tipX, tipY);
  line(tipX, tipY, tipX + fx * (6 * cosE - 5 * sinE), tipY + fy * (5 * cosE + 6 * sinE));
  line(tipX, tipY, tipX + fx * (-6 * cosE - 5 * sinE), tipY + fy * (5 * cosE - 6 * sinE));
}

}  // namespace

// Law of cosines for the angle at the Earth. Distances 1, 0.5 and 1.5 give (1 + 0.25 - 2.25) / 1 =
// -1, hence 180. The two early returns keep arguments outside -1 to 1 from acos, which would give
// NaN.
double ElongationDegrees(double earthSun, double delta, double r) {
  const double c = (earthSun * earthSun + delta * delta - r * r) / (2.0 * earthSun * delta);
  if (c >= 1.0) return 0.0;
  if (c <= -1.0) return 180.0;
  return std::acos(c) / kDegree;
}

// Leaves stackInfoValid alone, so the track box can still appear while the observation box has no
// label to show.
void ViewerInfoPanels::ClearStackLabels() {
  stackLabels.clear();
}

// A null observatory empties the station and telescope texts. Their lines still appear with the
// label alone, since the overlay switches choose the lines and not the values.
void ViewerInfoPanels::SetObserverTexts(std::string_view observers, std::string_view measurers,
                                        const Observatory* observatory) {
  observer = PanelName(observers);
  measurer = PanelName(measurers);
  stationCode = observatory ? observatory->mpcCode : std::string();
  telescope = observatory ? TelescopeSummary(*observatory) : std::string();
}

// Without a frame the record keeps its earlier values and its valid flag. The frame is needed for
// its time, from which the Earth-Sun distance of the elongation is computed.
void ViewerInfoPanels::SetEphemerisValues(const EphemerisValues& v, const ImgFrame* firstFrame) {
  if (!firstFrame) return;
  const std::optional<SunPosition> sun = SunAtTime(firstFrame->obsTime());
  const double earthSun = sun ? sun->distance : 0.0;
  elongation = ElongationDegrees(earthSun, v.earthDistance, v.sunDistance);
  objectRa = v.objectRa;
  objectDec = v.objectDec;
  phase = v.phase;
  altitude = v.altitude;
  azimuth = v.azimuth;
  earthDistance = v.earthDistance;
  sunDistance = v.sunDistance;
  pabl = v.pabl;
  pabb = v.pabb;
  speed = v.speed;
  positionAngle = v.positionAngle;
  psAng = v.psAng;
  psAmv = v.psAmv;
  // From here on the object box prints values in place of "---", and the Sun vector uses the
  // object's position as its centre.
  ephemerisValid = 1;
}

// Not const, because the observer box stores the field of view and the Sun vector stores its
// positions. The layout keeps its default margin of 0, so corner boxes touch the surface's edges.
PanelDrawing ViewerInfoPanels::Draw(const PanelTextMeasure& measure, int width, int height,
                                    int blinkFrameCount, int blinkFrameIndex,
                                    const OverlaySettings& overlay, const PanelContext& context) {
  PanelDrawing drawing;
  PanelLayout layout;
  layout.measure = measure;
  layout.out = &drawing;
  layout.width = width;
  layout.height = height;
  if (overlay.magnifier != kMagnifierNone)
    drawing.magnifierEdge = PanelRect{width - 128, height - 128, width, height};
  if (overlay.showObserverBox) DrawObserverBox(layout, overlay, context.viewer);
  // The compass leaves its bottom edge in layout.nextTop, which the Sun vector reads next. With
  // the compass off it stays -1 and the Sun box is centred on the height.
  if (overlay.showCompass) DrawCompass(layout, overlay);
  if (overlay.showSunVector) DrawSunVector(layout, overlay, context.firstFrame);
  if (overlay.objectInfoFlags & kObjectInfoShowBox)
    DrawObjectInfoBox(layout, overlay, context.afrho);
  // One flag covers both boxes of the measured stack; while it is 0 their own switches have no
  // effect.
  if (stackInfoValid) {
    if (overlay.showTrackBox) DrawTrackBox(layout, overlay);
    if (overlay.showObservationBox)
      DrawObservationBox(layout, overlay, blinkFrameCount, blinkFrameIndex);
  }
  return drawing;
}

void ViewerInfoPanels::DrawTrackBox(PanelLayout& layout, const OverlaySettings& o) const {
  AddCornerBox(layout,
               ChosenLines({{o.trackPermId != 0, Field("PermID: %s", permId)},
                            {o.trackProvId != 0, Field("ProvID: %s", provId)},
                            {o.trackTrkSub != 0, Field("TrkSub: %s", trkSub)},
                            {o.trackSpeed != 0, Field(" Speed: %s", speedText)},
                            {o.trackPositionAngle != 0, Field("    PA: %s", paText)}}),
               Corner::TopLeft);
}

// Without a blink (-1, -1) the last label is shown. During a blink the labels must match the
// blinked frames in number, otherwise an index could name the wrong stack: 3 frames with 2 labels
// give no box, 2 frames at index 0 give the first label.
void ViewerInfoPanels::DrawObservationBox(PanelLayout& layout, const OverlaySettings& o,
                                          int blinkFrameCount, int blinkFrameIndex) const {
  const StackLabel* label = nullptr;
  const int count = static_cast<int>(stackLabels.size());
  if (blinkFrameCount == -1) {
    if (blinkFrameIndex == -1 && count > 0) label = &stackLabels.back();
  } else if (count == blinkFrameCount && blinkFrameIndex >= 0 && blinkFrameIndex < count) {
    label = &stackLabels[static_cast<std::size_t>(blinkFrameIndex)];
  }
  if (!label) return;
  AddCornerBox(layout,
               ChosenLines({{o.obsDate != 0, Field("Date: %s", label->date)},
                            {o.obsRa != 0, Field("  RA: %s", label->ra)},
                            {o.obsDec != 0, Field(" Dec: %s", label->dec)},
                            {o.obsMagnitude != 0, Field(" Mag: %s", label->magnitude)},
                            {o.obsExposure != 0, Field(" Exp: %s", label->exposure)}}),
               Corner::TopRight);
}

void ViewerInfoPanels::DrawObserverBox(PanelLayout& layout, const OverlaySettings& o,
                                       const std::optional<PanelViewerSize>& viewer) {
  std::string fov = "-----";
  // With no usable scale or no viewer window the line shows dashes, and fovWidth and fovHeight
  // keep their last values.
  if (plateScale > 1e-5 && viewer) {
    // A zoom of 64 is a factor of 2, so a 600 pixel wide client area shows 300 image pixels; at 2
    // arcseconds each that is 600 arcseconds, or 10 arcminutes.
    const double factor = viewer->zoom / 32.0;
    fovWidth = viewer->clientWidth / factor * plateScale / 60.0;
    fovHeight = viewer->clientHeight / factor * plateScale / 60.0;
    fov = PrintfText("%.1f x %.1f arcmin", fovWidth, fovHeight);
  }
  AddCornerBox(layout,
               ChosenLines({{o.observerName != 0, Field("Obs: %s", observer)},
                            {o.observerMeasurer != 0, Field("Msr: %s", measurer)},
                            {o.observerStationCode != 0, Field("Stn: %s", stationCode)},
                            {o.observerTelescope != 0, Field("Tel: %s", telescope)},
                            {o.observerPlateScale != 0, Field("PSc: %s", plateScaleText)},
                            {o.observerFovCurrent != 0, Field("FOV: %s", fov)},
                            {o.observerFovCamera != 0, Field("Cam: %s", cameraFov)},
                            {o.observerOrientation != 0, Field("Img: %s", orientationText)}}),
               Corner::BottomLeft);
}

// Without an ephemeris the box holds just "---", whatever lines are chosen and even if afrho is
// present.
void ViewerInfoPanels::DrawObjectInfoBox(PanelLayout& layout, const OverlaySettings& o,
                                         std::optional<double> afrho) const {
  if (!ephemerisValid) {
    AddCornerBox(layout, {"---"}, Corner::RightMiddle);
    return;
  }
  // The shift binds tighter than the &, so this tests bit n: flags 0x42 have bits 1 and 6 set, and
  // bit(6) selects the speed and angle lines.
  const auto bit = [&o](int n) { return (o.objectInfoFlags >> n & 1u) != 0; };
  // Both angles at 0 count as no vectors. One that is not 0 is enough for both lines, so the other
  // may print as 0.0.
  const bool psLines = bit(7) && (psAng != 0.0 || psAmv != 0.0);
  std::vector<std::string> lines =
      ChosenLines({{bit(2), PrintfText("Elong: %.1f deg", elongation)},
                   {bit(2), PrintfText("Phase: %.1f deg", phase)},
                   {bit(3), PrintfText("  Alt: %.1f deg", altitude)},
                   {bit(3), PrintfText("   Az: %.1f deg", azimuth)},
                   {bit(4), PrintfText("Earth: %.3f AU", earthDistance)},
                   {bit(4), PrintfText("  Sun: %.3f AU", sunDistance)},
                   {bit(5), PrintfText(" PABL: %.1f deg", pabl)},
                   {bit(5), PrintfText(" PABB: %.1f deg", pabb)},
                   {bit(6), PrintfText("Speed: %.2f\"/min", speed)},
                   {bit(6), PrintfText("   PA: %.1f deg", positionAngle)},
                   {psLines, PrintfText("PsAng: %.1f deg", psAng)},
                   {psLines, PrintfText("PsAMV: %.1f deg", psAmv)}});
  // The result has no bit of its own here: once present it is added to the box, even if no other
  // line is chosen.
  if (afrho) {
    lines.push_back(PrintfText("Afrho: %.0f cm", *afrho));
    lines.push_back("  (at 10,000 km)");
  }
  AddCornerBox(layout, lines, Corner::RightMiddle);
}

// Draw does not call this one; its caller prepares the layout, including measure, out and the
// surface size.
void ViewerInfoPanels::DrawKeyHelp3d(PanelLayout& layout, const OverlaySettings&) const {
  AddCornerBox(layout,
               {" Pan: WASD", "  Up: Space", "Down: Shift", "Fast: RMouse", "Size: T", "Lvls: QE",
                PrintfText(" Lvl: %.1f", level3d), PrintfText(" FPS: %i", static_cast<int>(fps3d))},
               Corner::BottomRight);
}

// Builds the arrows and letters round a provisional centre, lets PlaceCompass move them into their
// box, then emits them. Both ways out set layout.nextTop for the Sun vector.
void ViewerInfoPanels::DrawCompass(PanelLayout& layout, const OverlaySettings& o) const {
  const bool leftMiddle = o.compassPosition == 0;
  if (!wcsAvailable) {
    if (leftMiddle) {
      layout.nextTop = AddDashBoxLeft(layout, -1);
    } else {
      const PanelTextSize size = layout.measure("---");
      const int w = size.width + layout.boxExtra, h = size.height + layout.boxExtra;
      layout.out->items.push_back(
          TextBox(layout, layout.width / 2 - w / 2, layout.height - h, "---", size));
      // A compass at the bottom leaves the left edge free, so the Sun box need not go under it.
      layout.nextTop = -1;
    }
    return;
  }
  CompassFigure f;
  f.centre = leftMiddle ? CompassPoint{50, static_cast<double>(layout.height / 2)}
                        : CompassPoint{static_cast<double>(layout.width / 2),
                                       static_cast<double>(layout.height - 50)};
  // Angles run clockwise from up, and y grows downward, hence the minus before the cosine.
  // Rounding comes before the flips, so a flipped end lies exactly as far from the centre as the
  // unflipped one.
  const auto endAt = [&](double angle, double length) {
    CompassPoint p{static_cast<double>(Round(f.centre.x + length * std::sin(angle))),
                   static_cast<double>(Round(f.centre.y - length * std::cos(angle)))};
    if (compassFlipX) p.x = 2 * f.centre.x - p.x;
    if (compassFlipY) p.y = 2 * f.centre.y - p.y;
    return p;
  };
  // side is the turning sense from north to east on the screen. With north up and no mirroring,
  // east is at -90 degrees, to the left; mirrored it is to the right.
  const double n = northAngle, side = compassMirrored ? 1.0 : -1.0;
  f.arrows = {{endAt(n, kArrowLength), kWhite, 1},
              {endAt(n + side * std::numbers::pi / 2, kArrowLength), kWhite, 1}};
  if ((psAng != 0.0 || psAmv != 0.0) && o.compassArrows == 0) {
    // Both angles are counted from north toward east, so they use the same side as the east arrow.
    f.arrows.push_back({endAt(n + side * psAng * kDegree, kExtraArrowLength), kPsAngColour, 2});
    f.arrows.push_back({endAt(n + side * psAmv * kDegree, kExtraArrowLength), kPsAmvColour, 2});
  }
  // The labels need the final ends, flips included, and PlaceCompass needs the labels for its
  // extent.
  f.labelN = LabelRect(f.arrows[0].end, layout.measure("N"));
  f.labelE = LabelRect(f.arrows[1].end, layout.measure("E"));

  // Changes f in place, so the items below must be made after this call.
  const auto [box, nextTop] = PlaceCompass(f, leftMiddle, layout.width, layout.height);
  layout.nextTop = nextTop;
  // The filled box has to be added before the arrows and letters, or it would cover them.
  layout.out->items.push_back(PanelBox{box, box.left, box.top, ""});
  for (const CompassArrow& a : f.arrows) {
    // Without anti-aliasing every line takes the current white pen.
    layout.out->items.push_back(PanelSegment{f.centre.x, f.centre.y, a.end.x, a.end.y,
                                             antiAliased ? a.colour : kWhite,
                                             antiAliased ? a.penWidth : 1, antiAliased != 0});
  }
  layout.out->items.push_back(PanelLabel{f.labelN, "N"});
  layout.out->items.push_back(PanelLabel{f.labelE, "E"});
}

void ViewerInfoPanels::DrawSunVector(PanelLayout& layout, const OverlaySettings&,
                                     const ImgFrame* firstFrame) {
  const std::optional<SkyPosition> frameCentre =
      firstFrame ? GetImageCenterRADec(*firstFrame) : std::nullopt;
  // frameCentre is empty if firstFrame is null, so this return is also what allows firstFrame to
  // be dereferenced below.
  if (!wcsAvailable || !frameCentre) {
    AddDashBoxLeft(layout, layout.nextTop == -1 ? -1 : layout.nextTop + 5);
    return;
  }
  // The position is looked up once and kept for later redraws while sunComputed is set. The flag
  // is set before the attempt, so a failed one is not repeated and sunRa and sunDec stay as they
  // were. A change of the first frame's time has no effect here until the flag is 0 again.
  if (!sunComputed) {
    sunComputed = 1;
    if (const std::optional<SunPosition> sun = SunAtTime(firstFrame->obsTime())) {
      sunRa = sun->ra;
      sunDec = sun->dec;
    }
  }
  centreRa = ephemerisValid ? objectRa : frameCentre->ra;
  centreDec = ephemerisValid ? objectDec : frameCentre->dec;
  const double a = PositionAngleBetween(sunRa, sunDec, centreRa, centreDec);
  const std::string text = PrintfText("Sol: %i deg", static_cast<int>(a + 0.5));
  const double northDegrees = northAngle / kDegree;
  // Turns the sky angle into a screen angle clockwise from up, with the same turning sense as the
  // compass. fmod keeps the sign of its argument, so 720 is added first: north at 0 and a = 90
  // without mirroring give 630, then 270, an arrow to the left.
  const double e =
      std::fmod((compassMirrored ? northDegrees + a : northDegrees - a) + 720.0, 360.0) * kDegree;

  const PanelTextSize size = layout.measure(text);
  // At least 50 pixels each way leave room for the arrow when the text is small. An 88 x 16 text
  // gives a box 102 wide and 64 high.
  const int w = std::max(50, size.width) + layout.boxExtra;
  const int inner = std::max(50, size.height);
  int top = layout.nextTop + 5;
  int bottom = top + inner + layout.boxExtra;
  // Centred on the height instead: an inner height of 50 on a 600 pixel surface gives 268 to 332.
  if (layout.nextTop == -1) {
    top = layout.height / 2 - inner / 2 - 7;
    bottom = layout.height / 2 + inner / 2 + 7;
  }
  // TextBox supplies the text position; its frame fits the text alone and is replaced by the
  // larger one that also holds the arrow.
  PanelBox box = TextBox(layout, 0, top, text, size);
  box.frame = {0, top, w, bottom};
  layout.out->items.push_back(box);
  // Takes the colour and width of the compass's PsAng arrow when vectors exist, whether or not the
  // compass itself shows them.
  const bool psPen = antiAliased && (psAng != 0.0 || psAmv != 0.0);
  AddSunArrow(
      *layout.out, box.frame, size.height, e, compassFlipX, compassFlipY,
      PanelSegment{0, 0, 0, 0, psPen ? kPsAngColour : kWhite, psPen ? 2 : 1, antiAliased != 0});
}
