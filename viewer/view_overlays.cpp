#include "viewer/view_overlays.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "foundation/positional_astronomy.h"
#include "foundation/printf_text.h"

namespace {

constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kSourceColour = 0xC80000;
constexpr std::uint32_t kVariableColour = 0x00C800;
constexpr std::uint32_t kStandardColour = 0xD2E61E;
constexpr std::uint32_t kFirstChoiceComp = 0xFFC90E;
constexpr std::uint32_t kOtherComp = 0xB5E61D;
constexpr double kNoPrediction = 1e-6;
constexpr std::size_t kLabelChars = 31;

int Trunc(double v) {
  return static_cast<int>(v);
}
int Nearest(double v) {
  return static_cast<int>(v + 0.5);
}

struct Pixel {
  int x = 0, y = 0;
};

bool InsideFrame(const ViewOverlayInputs& in, ViewPoint p) {
  return p.x >= 0 && p.x < in.frameWidth && p.y >= 0 && p.y < in.frameHeight;
}

ViewPoint Forward(const ViewOverlayInputs& in, ViewPoint p) {
  return in.transform ? in.transform(p) : p;
}

ViewPoint ToView(const ViewOverlayInputs& in, ViewPoint image) {
  return in.view.Map(Forward(in, image));
}

Pixel NearestPixel(ViewPoint v) {
  return {Nearest(v.x), Nearest(v.y)};
}

void DrawTransformedSquare(OverlayBuffer& b, const ViewOverlayInputs& in, std::uint32_t colour,
                           ViewPoint image, bool checkBounds) {
  if (checkBounds && !InsideFrame(in, image)) return;
  const Pixel p = NearestPixel(ToView(in, image));
  DrawSquare(b, colour, p.x, p.y, 3);
}

void MarkPoints(OverlayBuffer& b, const ViewOverlayInputs& in, std::span<const ViewPoint> points,
                std::uint32_t colour, std::initializer_list<int> halfSizes) {
  for (const ViewPoint& point : points) {
    if (!InsideFrame(in, point)) continue;
    const Pixel p = NearestPixel(ToView(in, point));
    for (int r : halfSizes) DrawSquare(b, colour, p.x, p.y, r);
  }
}

void PlotCirclePoints(OverlayBuffer& b, std::uint32_t colour, int cx, int cy, int x, int y) {
  const Pixel points[] = {{x, y}, {-x, y}, {x, -y}, {-x, -y}, {y, x}, {-y, x}, {y, -x}, {-y, -x}};
  for (const Pixel& p : points) b.Put(cx + p.x, cy + p.y, colour);
}

void DrawSquareOutline(OverlayBuffer& b, std::uint32_t colour, int x, int y, int hs) {
  DrawHVLine(b, colour, x - hs, y - hs, x + hs, y - hs);
  DrawHVLine(b, colour, x - hs, y + hs, x + hs, y + hs);
  DrawHVLine(b, colour, x - hs, y - hs, x - hs, y + hs);
  DrawHVLine(b, colour, x + hs, y - hs, x + hs, y + hs);
}

void FillBlock(OverlayBuffer& b, std::uint32_t colour, int x1, int y1, int x2, int y2) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) b.Put(x, y, colour);
}

void DrawTicks(OverlayBuffer& b, std::uint32_t colour, const ViewOverlayInputs& in, ViewPoint v) {
  const double s = in.view.Scale();
  const int thickness = in.markerSettings.markerThickness;
  const double radius = in.markerSettings.markerRadius * s;
  const int length = Trunc((thickness / 3.0 + 1.0) * 11.0 * s);
  const double hw = (thickness + 1) * 0.5 * s;
  if (length <= 0) return;
  // The pixels whose index lies within hw of the marker's line.
  const auto from = [hw](double c) { return static_cast<int>(std::ceil(c - hw)); };
  const auto to = [hw](double c) { return static_cast<int>(std::floor(c + hw)); };
  const int top = Trunc(v.y - radius);
  FillBlock(b, colour, from(v.x), top - length + 1, to(v.x), top);
  const int left = Trunc(v.x + radius);
  FillBlock(b, colour, left, from(v.y), left + length - 1, to(v.y));
}

bool StarConsidered(const ImgViewerSettings& v, std::uint32_t flags) {
  return (v.catalogStars && (flags & kStarCatalog)) ||
         (v.photometryStars && (flags & kStarPhotometry) && !(flags & kStarNotPhotometry)) ||
         (v.activeCompStars && (flags & kStarActiveComp));
}

void DrawStarMark(OverlayBuffer& b, const ViewOverlayInputs& in, const OverlayStar& star) {
  const ImgViewerSettings& v = in.viewer;
  const Pixel p = NearestPixel(ToView(in, {star.x, star.y}));
  if (v.catalogStars && (star.flags & kStarCatalog)) DrawSquare(b, kBlue, p.x, p.y, 3);
  if (v.photometryStars && (star.flags & kStarPhotometry) && !(star.flags & kStarNotPhotometry)) {
    if (star.flags & kStarOwnColour)
      FillSquare7(b, star.colour, p.x, p.y);
    else
      DrawDiamond(b, kBlue, in.view.zoom, p.x, p.y, 3, 1);
  }
  if (v.activeCompStars && (star.flags & kStarActiveComp))
    FillSquare7(b, (star.flags & kStarFirstChoiceComp) ? kFirstChoiceComp : kOtherComp, p.x, p.y);
}

double PredictionHours(const ViewOverlayInputs& in) {
  return in.predictionHours.value_or(0.0);
}

bool HasDesignation(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](unsigned char c) { return std::isalnum(c) || c == '~'; });
}

}  // namespace

std::uint32_t ColorRefToDib(std::uint32_t colorRef) {
  return ((colorRef & 0xFF) << 16) | (colorRef & 0xFF00) | ((colorRef >> 16) & 0xFF);
}

ViewPoint ViewMapping::Map(ViewPoint d) const {
  const double s = Scale();
  return {(d.x - centreX + (viewWidth / 2) / s) * s, (d.y - centreY + (viewHeight / 2) / s) * s};
}

void OverlayBuffer::Put(int x, int y, std::uint32_t colour) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  pixels[static_cast<std::size_t>(y) * width + x] = colour | opaque;
}

void DrawHVLine(OverlayBuffer& b, std::uint32_t colour, int x1, int y1, int x2, int y2) {
  if (x1 == x2) {
    if (y1 == y2 || x1 < 0 || x1 >= b.width) return;
    const int from = std::max(0, std::min(y1, y2)), to = std::min(b.height - 1, std::max(y1, y2));
    for (int y = from; y <= to; ++y) b.Put(x1, y, colour);
    return;
  }
  if (y1 < 0 || y1 >= b.height) return;
  const int from = std::max(0, std::min(x1, x2)), to = std::min(b.width - 1, std::max(x1, x2));
  for (int x = from; x <= to; ++x) b.Put(x, y1, colour);
}

void DrawSquare(OverlayBuffer& b, std::uint32_t colour, int x, int y, int r) {
  if (x - r < 0 || x + r >= b.width || y - r < 0 || y + r >= b.height) return;
  DrawSquareOutline(b, colour, x, y, r);
}

void FillSquare7(OverlayBuffer& b, std::uint32_t colour, int x, int y) {
  FillBlock(b, colour, x - 3, y - 3, x + 3, y + 3);
}

void DrawLine(OverlayBuffer& b, std::uint32_t colour, double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1, dy = y2 - y1;
  const double length = std::hypot(dx, dy);
  if (!(length >= 1.0)) return;
  for (double d = 0.0; d < length; d += 0.5)
    b.Put(Trunc(x1 + dx * d / length), Trunc(y1 + dy * d / length), colour);
}

void DrawCircle(OverlayBuffer& b, std::uint32_t colour, std::int32_t zoom, double x, double y,
                double radius, int ring) {
  const int r = Trunc(zoom / 32.0 * radius + ring);
  const int cx = Trunc(x), cy = Trunc(y);
  int px = 0, py = r, d = 1 - r;
  while (px <= py) {
    PlotCirclePoints(b, colour, cx, cy, px, py);
    ++px;
    if (d < 0) {
      d += 2 * px + 1;
    } else {
      --py;
      d += 2 * (px - py) + 1;
    }
  }
}

void DrawDiamond(OverlayBuffer& b, std::uint32_t colour, std::int32_t zoom, double x, double y,
                 double size, int ring) {
  const int h = Trunc(zoom / 32.0 * size + ring);
  const int cx = Trunc(x), cy = Trunc(y);
  for (int i = 0; i <= h; ++i) {
    b.Put(cx + i, cy - h + i, colour);
    b.Put(cx + h - i, cy + i, colour);
    b.Put(cx - i, cy + h - i, colour);
    b.Put(cx - h + i, cy - i, colour);
  }
}

void DrawCrosshairBox(OverlayBuffer& b, std::int32_t zoom, int cx, int cy, int size) {
  const int g = zoom > 32 ? Trunc(zoom / 32.0) : 0;
  const int f = Trunc(std::max(1.0, zoom / 32.0) * (size / 2));
  const int left = cx - f, top = cy - f, right = cx + f + g, bottom = cy + f + g;
  DrawHVLine(b, kRed, left, top, right, top);
  DrawHVLine(b, kRed, left, bottom, right, bottom);
  DrawHVLine(b, kRed, left, top, left, bottom);
  DrawHVLine(b, kRed, right, top, right, bottom);
  for (int x : {cx, cx + g}) {
    DrawHVLine(b, kRed, x, 0, x, top);
    DrawHVLine(b, kRed, x, bottom, x, b.height - 1);
  }
  for (int y : {cy, cy + g}) {
    DrawHVLine(b, kRed, 0, y, left, y);
    DrawHVLine(b, kRed, right, y, b.width - 1, y);
  }
}

void DrawCentroidCross(OverlayBuffer& b, const ViewOverlayInputs& in) {
  if (!in.centroidCross) return;
  const ViewPoint t = Forward(in, *in.centroidCross);
  const ViewPoint top = in.view.Map({t.x, t.y - 6}), bottom = in.view.Map({t.x, t.y + 6});
  const ViewPoint left = in.view.Map({t.x - 6, t.y}), right = in.view.Map({t.x + 6, t.y});
  DrawLine(b, kGreen, Trunc(top.x), Trunc(top.y), Trunc(bottom.x), Trunc(bottom.y));
  DrawLine(b, kGreen, Trunc(left.x), Trunc(left.y), Trunc(right.x), Trunc(right.y));
}

void DrawStarMarks(OverlayBuffer& b, const ViewOverlayInputs& in, int thread, int threads) {
  for (std::size_t i = thread; i < in.stars.size(); i += threads) {
    const OverlayStar& star = in.stars[i];
    if (StarConsidered(in.viewer, star.flags) && InsideFrame(in, {star.x, star.y}))
      DrawStarMark(b, in, star);
  }
}

void DrawExtractedSources(OverlayBuffer& b, const ViewOverlayInputs& in) {
  MarkPoints(b, in, in.extractedSources, kSourceColour, {3});
}

void DrawVariableStars(OverlayBuffer& b, const ViewOverlayInputs& in) {
  MarkPoints(b, in, in.variableStars, kVariableColour, {4, 3});
}

void DrawStandardStars(OverlayBuffer& b, const ViewOverlayInputs& in) {
  for (const StandardStarMark& star : in.standardStars) {
    const ViewPoint p{star.x, star.y};
    if (star.shown) MarkPoints(b, in, std::span(&p, 1), kStandardColour, {4, 3});
  }
}

std::vector<KnownObjectLabel> DrawKnownObjects(OverlayBuffer& b, const ViewOverlayInputs& in) {
  std::vector<KnownObjectLabel> labels;
  if (!in.knownObjects) return labels;
  const KnownObjectPass& pass = *in.knownObjects;
  const double ref = (pass.timeFirst + pass.timeLast) / 2;
  for (const KnownObjectMark& o : pass.objects) {
    if (o.flags & 0x03) continue;
    const MotionVector m = SpeedPAToMotionVector({o.speed, o.positionAngle}, pass.plateScale,
                                                 pass.rotation, pass.mirrored);
    const auto at = [&](double t) {
      return ViewPoint{o.x + (t - ref) / m.rateX, o.y + (t - ref) / m.rateY};
    };
    const ViewPoint first = at(pass.timeFirst), last = at(pass.timeLast),
                    shown = at(pass.timeShown);
    if (!InsideFrame(in, first) && !InsideFrame(in, last)) continue;
    if (pass.startEndMarks) {
      DrawTransformedSquare(b, in, kSourceColour, first, true);
      DrawTransformedSquare(b, in, kSourceColour, last, true);
    }
    if (pass.currentMark) DrawTransformedSquare(b, in, kSourceColour, shown, true);
    const Pixel vFirst = NearestPixel(ToView(in, first)), vLast = NearestPixel(ToView(in, last));
    const Pixel vShown = NearestPixel(ToView(in, shown));
    if (pass.motionLine) DrawLine(b, kSourceColour, vFirst.x, vFirst.y, vLast.x, vLast.y);
    labels.push_back({KnownObjectLabelText(o), o.magnitude, o.diValue, o.speed, o.positionAngle,
                      vShown.x, vShown.y});
  }
  return labels;
}

void DrawUncertaintyPlot(OverlayBuffer& b, const ViewOverlayInputs& in) {
  for (const UncertaintyPoint& p : in.uncertaintyPoints)
    DrawTransformedSquare(b, in, p.colour, {p.x, p.y}, false);
}

void DrawMarker(OverlayBuffer& b, const ViewOverlayInputs& in, int index) {
  const MarkerSettings& ms = in.markerSettings;
  const OverlayMarker& marker = in.markers[index];
  if (ms.markerVisibility == 2 || !marker.isSet) return;
  if (ms.markerVisibility == 1 &&
      (marker.indexFirst != in.firstIndex || marker.indexLast != in.lastIndex))
    return;
  if (!InsideFrame(in, {marker.x, marker.y})) return;
  const ViewPoint v = ToView(in, {marker.x, marker.y});
  const std::uint32_t colour =
      ColorRefToDib(static_cast<std::uint32_t>(index == 0 ? ms.marker1Color : ms.marker2Color));
  const std::int32_t style = index == 0 ? ms.marker1Style : ms.marker2Style;
  if (style == kMarkerTicks) return DrawTicks(b, colour, in, v);
  for (int i = 0; i <= ms.markerThickness; ++i) {
    if (style == kMarkerCircle)
      DrawCircle(b, colour, in.view.zoom, v.x, v.y, ms.markerRadius, i);
    else if (style == kMarkerSquare)
      DrawSquareOutline(b, colour, Trunc(v.x), Trunc(v.y),
                        Trunc(ms.markerRadius * in.view.Scale() + i));
    else if (style == kMarkerDiamond)
      DrawDiamond(b, colour, in.view.zoom, v.x, v.y, ms.markerRadius, i);
  }
}

void DrawRuler(OverlayBuffer& b, const ViewOverlayInputs& in) {
  const OverlayMarker& m1 = in.markers[0];
  const OverlayMarker& m2 = in.markers[1];
  if (!m1.isSet || !m2.isSet) return;
  const bool predicted = PredictionHours(in) > kNoPrediction;
  const std::int32_t mode = in.markerSettings.lineMode;
  if (mode == 2 && !predicted) return;
  if (mode == 1 && !predicted && (m1.indexFirst != m2.indexFirst || m1.indexLast != m2.indexLast))
    return;
  const ViewPoint from = ToView(in, {m1.x, m1.y});
  const ViewPoint to = ToView(in, predicted ? in.predictedPosition : ViewPoint{m2.x, m2.y});
  DrawLine(b, ColorRefToDib(static_cast<std::uint32_t>(in.markerSettings.lineColor)), Trunc(from.x),
           Trunc(from.y), Trunc(to.x), Trunc(to.y));
}

void DrawCompStarCircle(OverlayBuffer& b, const ViewOverlayInputs& in) {
  if (!in.compStarCircle || !(in.compStarCircle->pixelScale >= 0.01)) return;
  ViewPoint sum;
  int count = 0;
  for (const OverlayMarker& m : in.markers) {
    if (!m.isSet) continue;
    sum = {sum.x + m.x, sum.y + m.y};
    ++count;
  }
  if (count == 0) return;
  const ViewPoint centre{sum.x / count, sum.y / count};
  if (!InsideFrame(in, centre)) return;
  const double radius = in.compStarCircle->searchRadius * 60.0 / in.compStarCircle->pixelScale;
  const ViewPoint v = ToView(in, centre);
  DrawCircle(b, kGreen, in.view.zoom, v.x, v.y, radius, 0);
}

void DrawCrosshair(OverlayBuffer& b, const ViewOverlayInputs& in) {
  const int choice = in.viewer.crosshair;
  const int cx = in.view.viewWidth / 2, cy = in.view.viewHeight / 2;
  if (choice == 1) {
    const int g = in.view.zoom > 32 ? Trunc(in.view.zoom / 32.0) : 0;
    for (int x : {cx, cx + g}) DrawHVLine(b, kRed, x, 0, x, b.height - 1);
    for (int y : {cy, cy + g}) DrawHVLine(b, kRed, 0, y, b.width - 1, y);
  } else if (choice >= 2 && choice <= 7) {
    DrawCrosshairBox(b, in.view.zoom, cx, cy, 2 * choice - 1);
  }
}

std::vector<KnownObjectLabel> DrawBufferOverlays(OverlayBuffer& b, const ViewOverlayInputs& in) {
  if (in.frameWidth <= 0 || in.frameHeight <= 0) return {};
  DrawCentroidCross(b, in);
  if (in.viewer.catalogStars || in.viewer.photometryStars || in.viewer.activeCompStars)
    DrawStarMarks(b, in, 0, 1);
  DrawExtractedSources(b, in);
  DrawVariableStars(b, in);
  DrawStandardStars(b, in);
  std::vector<KnownObjectLabel> labels = DrawKnownObjects(b, in);
  DrawUncertaintyPlot(b, in);
  DrawMarker(b, in, 0);
  DrawMarker(b, in, 1);
  DrawRuler(b, in);
  DrawCompStarCircle(b, in);
  if (!in.aperture) DrawCrosshair(b, in);
  return labels;
}

std::optional<ViewPoint> CentroidCrossPoint(const CentroidCrossState& state) {
  if (state.blinking) return std::nullopt;
  if (state.modifyObservationPoint) return state.modifyObservationPoint;
  if (state.centroidValid && state.centroidValid2 && state.centroidCrosshairs)
    return state.lastCentroid;
  return std::nullopt;
}

ViewOverlayState LoadViewOverlayState() {
  ViewOverlayState state;
  ReadOverlaySettings(state.overlaySettings);
  ReadMarkerSettings(state.markerSettings);
  return state;
}

std::string KnownObjectLabelText(const KnownObjectMark& object) {
  std::string text;
  if (HasDesignation(object.designation)) {
    for (char c : object.designation)
      if (std::string_view("\t\n\r ()").find(c) == std::string_view::npos) text += c;
  } else {
    text = object.name.substr(0, object.name.find(" ("));
    while (!text.empty() && text.back() == ' ') text.pop_back();
  }
  if (text.size() > kLabelChars) text.resize(kLabelChars);
  return text;
}

std::string ComposeLabelText(const KnownObjectLabel& label, const KnownObjectLabelOptions& opts) {
  std::string text = opts.name ? label.text : std::string();
  const auto append = [&text](const std::string& part) {
    if (!text.empty()) text += ' ';
    text += part;
  };
  if (opts.magnitude && label.magnitude < 99) append(PrintfText("(MG=%.1f)", label.magnitude));
  if (opts.di) append(PrintfText("(DI=%.3f)", label.diValue));
  if (opts.speed) append(PrintfText("(SP=%.2f)", label.speed));
  if (opts.positionAngle) append(PrintfText("(PA=%.0f)", label.positionAngle));
  return text;
}

namespace {

ApertureRing RingAt(const ViewOverlayInputs& in, int width, int height, double rx, double ry) {
  const double s = in.view.Scale();
  const double kx = static_cast<double>(width) / in.view.viewWidth;
  const double ky = static_cast<double>(height) / in.view.viewHeight;
  ApertureRing ring;
  ring.centreX = (in.view.viewWidth / 2 + s / 2) * kx;
  ring.centreY = (in.view.viewHeight / 2 + s / 2) * ky;
  const double hx = rx * s * kx, hy = ry * s * ky;
  ring.left = Trunc(ring.centreX - hx);
  ring.top = Trunc(ring.centreY - hy);
  ring.right = Trunc(ring.centreX + hx);
  ring.bottom = Trunc(ring.centreY + hy);
  return ring;
}

std::vector<ApertureRing> ApertureSetRings(const ViewOverlayInputs& in, int width, int height) {
  const ApertureShape& a = *in.aperture;
  const bool circle = a.shape == kCircularAperture;
  if (!circle && a.shape != 101 && a.shape != 102) return {};
  const double ry = circle ? a.semiAxisA : a.semiAxisB;
  std::vector<ApertureRing> rings;
  for (double grow : {0.0, a.annulusGap, a.annulusGap + a.annulusOuter}) {
    ApertureRing ring = RingAt(in, width, height, a.semiAxisA + grow, ry + grow);
    ring.angle = circle ? 0.0 : a.rotation;
    ring.rectangle = a.shape == 102;
    rings.push_back(ring);
  }
  return rings;
}

std::vector<ApertureRing> CometRingSet(const ViewOverlayInputs& in, int width, int height) {
  const CometRings& c = *in.cometRings;
  std::vector<ApertureRing> rings;
  const double radii[] = {c.aperture + c.gap + c.width, c.aperture + c.gap, c.aperture};
  for (int i = 0; i < 3; ++i) {
    const double r = radii[i] * c.comaStep;
    ApertureRing ring = RingAt(in, width, height, r, r);
    ring.colorRef = 0x00FF00;
    ring.outline = c.showAperture;
    if (i == 2 && c.showLabel) ring.label = c.label;
    if (ring.outline || !ring.label.empty()) rings.push_back(ring);
  }
  return rings;
}

}  // namespace

std::vector<ApertureRing> ApertureRings(const ViewOverlayInputs& in, int width, int height) {
  if (in.view.viewWidth <= 0 || in.view.viewHeight <= 0) return {};
  if (in.aperture) return ApertureSetRings(in, width, height);
  if (in.cometRings) return CometRingSet(in, width, height);
  return {};
}
