/*
 * Draws a lightcurve, or in alternateMode a plain connected plot, into an off-screen image and
 * turns mouse, menu and key input into point selections and offsets. CreateGdiObjects prepares the
 * image, fonts and layout once; Render then computes the ticks and paints the layers over it.
 * ValueToPixel and PixelToValue carry the mapping between data and screen, and depend on ticks_
 * and the horizontal pixel bounds that Render sets first. Settings are fetched anew through
 * settingsSource where they are needed. Changes to options or data are passed to the owner through
 * the ownerCommand and ownerRedraw callbacks.
 */
#include "lightcurves/ui/lightcurve_ctrl.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cmath>

#include "charts/ui/drawn_control.h"
#include "foundation/printf_text.h"
#include "lightcurves/lightcurve_codes.h"
#include "platform/message_box.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/menu.h"
#include "resources/resource_tables.h"
#include "viewer/ui/widget_event_hook.h"

using platform::ui::Point;

namespace {

// Indexed by the results of ClassicColour and OutlineColour, both of which stay within 0 to 8.
const QColor kColourPens[9] = {{128, 0, 0},   {0, 128, 0},   {0, 0, 128},
                               {128, 0, 128}, {0, 128, 128}, {128, 128, 128},
                               {255, 0, 0},   {0, 0, 255},   {0, 0, 0}};
// Indexed by FilterCode; entry 0 also serves codes outside the table.
const QColor kFilterColours[15] = {{255, 0, 255}, {0, 0, 0},     {120, 0, 160}, {0, 90, 220},
                                   {0, 140, 0},   {200, 0, 0},   {130, 0, 0},   {150, 0, 200},
                                   {0, 160, 60},  {220, 70, 0},  {150, 30, 30}, {120, 70, 40},
                                   {170, 110, 0}, {200, 100, 0}, {170, 60, 0}};
const QColor kBandColours[13] = {{255, 0, 255}, {120, 0, 160}, {0, 90, 220}, {0, 140, 0},
                                 {200, 0, 0},   {130, 0, 0},   {0, 160, 60}, {220, 70, 0},
                                 {150, 30, 30}, {120, 70, 40}, {0, 160, 60}, {220, 70, 0},
                                 {0, 90, 220}};
// Colours for the last eleven of the 64 classic symbols, where the simple cycle of nine no longer
// holds.
constexpr int kClassicTail[11] = {1, 0, 1, 2, 3, 4, 2, 3, 6, 5, 8};

// Turns CR LF into LF, since the texts built here and in the notes use "\r\n" while Qt breaks
// lines at LF alone.
QString Text(const std::string& s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())).replace("\r\n", "\n");
}

QColor Indexed(const QColor* table, int count, std::int32_t code) {
  return code >= 0 && code < count ? table[code] : table[0];
}

// Symbol numbers start at 1 and wrap after 64. Number 11 gives e = 10 and pen 1; number 54 gives e
// = 53 and takes the first tail entry. Adding 64 before the modulo lets number 0 wrap to e = 63
// rather than underflow.
int ClassicColour(std::uint32_t number) {
  const int e = static_cast<int>((number - 1 + 64) % 64);
  return e <= 52 ? e % 9 : kClassicTail[e - 53];
}

// The same scheme for 32 symbols, without a tail: number 10 gives 9 % 9 = 0, and number 0 wraps to
// 31 % 9 = 4.
int OutlineColour(std::uint32_t number) {
  return static_cast<int>((number - 1 + 32) % 32) % 9;
}

// A GDI rectangle (right and bottom exclusive) with the pen's border and the brush inside.
void GdiRectangle(QPainter& p, int l, int t, int r, int b) {
  // With a one pixel pen Qt outlines a rectangle one pixel wider and higher than its size, hence
  // the minus one: l = 10 and r = 14 cover columns 10 to 13. The max keeps an empty or reversed
  // rectangle from getting a negative size.
  p.drawRect(QRect(l, t, std::max(0, r - l - 1), std::max(0, b - t - 1)));
}

// Shifts the symbol numbers so that the same sets start 12 or 24 symbols further on; the second
// map wins if both flags are set.
std::int32_t SymbolMapAddition(const LightcurveGraphSettings& g) {
  if (g.legendFlags & kLegendSymbolMap2) return 12;
  if (g.legendFlags & kLegendSymbolMap3) return 24;
  return 0;
}

Qt::CursorShape CursorShape(int id) {
  switch (id) {
    case kCursorSizeNwse:
      return Qt::SizeFDiagCursor;
    case kCursorSizeNs:
      return Qt::SizeVerCursor;
    case kCursorSizeNesw:
      return Qt::SizeBDiagCursor;
    case kCursorSizeWe:
      return Qt::SizeHorCursor;
    case kCursorSizeAll:
      return Qt::SizeAllCursor;
    default:
      return Qt::ArrowCursor;
  }
}

}  // namespace

namespace {

// Menu commands and the magnitude step each adds to the selected points.
constexpr std::pair<int, double> kOffsetCommands[] = {
    {33544, 0.1}, {33545, -0.1}, {33546, 0.01}, {33547, -0.01}, {33548, 0.001}, {33549, -0.001}};
constexpr int kResetSelection = 33219, kResetMagnitude = 33537, kResetTime = 33766, kDelete = 33218,
              kPlanner = 34088;
// The position in this array is the legendGrouping value that the command stands for;
// UpdateLegendMenuChecks relies on that order, as it does for the symbol maps below.
constexpr int kGroupingIds[] = {34093, 34094, 34095, 34096, 34123};
constexpr int kMapIds[] = {34109, 34110, 34111};
constexpr int kLegendCommands[] = {34093, 34094, 34095, 34096, 34123, 34109,
                                   34110, 34111, 34098, 34101, 34102, 34112};

}  // namespace

CLightcurveCtrl::CLightcurveCtrl() {
  for (auto [id, d] : kOffsetCommands) AddCommandHandler(id, [this, d] { ShiftSelected(d, 0); });
  AddCommandHandler(kResetSelection, [this] {
    for (LightcurvePoint& p : points) p.highlighted = 0;
    Invalidate(false);
  });
  AddCommandHandler(kResetMagnitude, [this] { ResetSelectedOffsets(true); });
  AddCommandHandler(kResetTime, [this] { ResetSelectedOffsets(false); });
  // The control does not alter the legend settings itself, since it only reads them through
  // settingsSource; the owner is told the command id and acts on it.
  for (int id : kLegendCommands)
    AddCommandHandler(id, [this, id] {
      if (ownerCommand) ownerCommand(id);
    });
  for (int id : {kDelete, kPlanner})
    AddCommandHandler(id, [this, id] {
      if (ownerCommand) ownerCommand(id);
    });
  notes_.text =
      "Period: 2.3767 ± 0.0005 h = 8556.1 ± 1.7 s     Amp: 0.113 ± 0.006\r\n"
      "JDo(LTC): 2458786.602444         alpha(JDo): 40.1     Order: 4";
}

CLightcurveCtrl::~CLightcurveCtrl() {
  // The hook goes first because its callbacks use this object, and no event may reach them while
  // the members are being destroyed.
  hook_.reset();
  DeleteGdiObjects();
}

// Routes the widget's events to the handlers below. The mouse callbacks are captured by value,
// since the local would be gone when the hook runs. A context menu asked for by keyboard is passed
// on as (-1, -1), which OnContextMenu ignores.
void CLightcurveCtrl::PreSubclassWindow() {
  DrawnControlMouse mouse;
  mouse.leftDown = [this](Point p) { OnLButtonDown(0, p); };
  mouse.leftUp = [this](Point p) { OnLButtonUp(p); };
  mouse.move = [this](Point p) { OnMouseMove(0, p); };
  hook_ = HookDrawnControl(*this, [this, mouse](QEvent& e) {
    if (e.type() == QEvent::ContextMenu) {
      const auto& menu = static_cast<QContextMenuEvent&>(e);
      OnContextMenu(this, menu.reason() == QContextMenuEvent::Keyboard
                              ? Point{-1, -1}
                              : Point{menu.globalPos().x(), menu.globalPos().y()});
      return true;
    }
    return RouteDrawnControlMouse(e, mouse) || RouteDrawnControlPaint(e, *this);
  });
}

// Fills missing parts with the control's own defaults, so callers may dereference graph, legend
// and display without a check. The defaults are members, so the pointers stay valid after the
// return.
LightcurveSettingsRefs CLightcurveCtrl::Settings() const {
  LightcurveSettingsRefs s = settingsSource ? settingsSource() : LightcurveSettingsRefs{};
  if (!s.graph) s.graph = &defaultGraph_;
  if (!s.legend) s.legend = &defaultLegend_;
  if (!s.display) s.display = &defaultDisplay_;
  return s;
}

// A missing strip shows its box once per window; every creation tries the strip again.
void CLightcurveCtrl::LoadSymbols() {
  std::string failed;
  if (classicSymbols_.Count() == 0 && !classicSymbols_.Load(classicStrip, 64))
    failed = "Failed to load symbols1.png";
  // Load stands before failed.empty() so that the outline strip is still loaded when the classic
  // one has failed; only the first failure is reported.
  if (outlineSymbols_.Count() == 0 && !outlineSymbols_.Load(outlineStrip, 32) && failed.empty())
    failed = "Failed to load symbols2.png";
  if (failed.empty() || symbolFailureShown_) return;
  // Set before the box opens, so a paint that comes while it is shown cannot open a second one.
  symbolFailureShown_ = true;
  platform::MessageBox(GetSafeHwnd(), failed, "", platform::MB_OK);
}

// Does its work once until DeleteGdiObjects clears the flag, so Render can call it on each paint.
// The size and resolution must be known before the fonts, and the fonts before Layout, which
// measures text with them.
void CLightcurveCtrl::CreateGdiObjects() {
  if (gdiCreated_) return;
  const LightcurveSettingsRefs s = Settings();
  const LightcurveGraphSettings& g = *s.graph;
  const platform::ui::Rect r = GetWindowRect();
  // At least one pixel each way, because a QImage of zero size is null and could not be painted
  // on.
  context_.width = std::max(1, r.Width());
  context_.height = std::max(1, r.Height());
  if (const QWidget* w = GetWidget()) context_.dpi = w->logicalDpiY();
  picture_ = QImage(context_.width, context_.height, QImage::Format_RGB32);
  title_.CreateGdiObjects(g);
  tickFont_ = LightcurveFont(g.tickFontSize, context_.dpi);
  titleFont_ = LightcurveFont(g.axisFontSize, context_.dpi);
  notes_.CreateGdiObjects(g);
  legend_.CreateGdiObjects(g);
  // Colour 2 is red and 1 is black; 0, the default, is red on plain plots, whose symbols are
  // black, and black on the others.
  const bool red = g.curveColour == 2 || (g.curveColour == 0 && context_.plotStyle == kPlotPlain);
  context_.curveColour = red ? QColor(255, 0, 0) : QColor(0, 0, 0);
  Layout(s);
  LoadSymbols();
  gdiCreated_ = true;
}

// Drops the picture and opens the way for a new creation. The symbol caches are kept, so a resize
// does not load the strips again.
void CLightcurveCtrl::DeleteGdiObjects() {
  if (!gdiCreated_) return;
  picture_ = QImage();
  gdiCreated_ = false;
}

void CLightcurveCtrl::Recreate() {
  DeleteGdiObjects();
  CreateGdiObjects();
  Invalidate(false);
}

// Before the first creation there is nothing to rebuild; the first paint will take the current
// size.
void CLightcurveCtrl::OnSize(int, int, int) {
  if (gdiCreated_) Recreate();
}

// Keeps a copy of the list; null leaves the plot without a curve.
void CLightcurveCtrl::SetCurvePoints(const LightcurvePointList* list) {
  curve.clear();
  if (list) curve = *list;
}

double CLightcurveCtrl::GetPhase(double x, bool* secondHalf) const {
  return PlotPhase({context_.plotMode, period, epoch, timeOffset}, x, secondHalf);
}

// Outside alternateMode the limits come from the tick computation, which may differ from yMin and
// yMax, so points and ticks share one scale only once Render has filled ticks_.
double CLightcurveCtrl::ShownLow() const {
  return alternateMode ? yMin : ticks_.shownMin;
}

double CLightcurveCtrl::ShownHigh() const {
  return alternateMode ? yMax : ticks_.shownMax;
}

// Maps a data point to unrounded pixels. The resulting py is the top of a tick label's row, and
// the drawing code adds half a label height to reach the point's visible position. With magnitudes
// growing downwards and a shown range of 12 to 14, 12.5 gives fy = 0.25, a quarter of the way
// down; otherwise it is 0.75.
void CLightcurveCtrl::ValueToPixel(double x, double y, double& px, double& py) const {
  double lo = xMin, hi = xMax;
  if (logX) {
    // Values that are not positive have no logarithm and are placed as if they were 10. On an axis
    // from 1 to 10000, 100 falls halfway.
    auto log = [](double v) { return v > 0 ? std::log10(v) : 1.0; };
    lo = log(lo);
    hi = log(hi);
    x = log(x);
  }
  const double fx = hi - lo > 0 ? (x - lo) / (hi - lo) : 0.0;
  px = xPixelMin_ + fx * (xPixelMax_ - xPixelMin_);
  const double low = ShownLow(), high = ShownHigh();
  double fy = 0.0;
  // An empty range gives NaN on purpose: callers test the result with isfinite and leave the item
  // out. A reversed range falls through with fy = 0.
  if (high - low > 0)
    fy = (y - low) / (high - low);
  else if (high == low)
    fy = NAN;
  if (!(magnitudesDown && !alternateMode)) fy = 1.0 - fy;
  py = ticks_.pixelTop + fy * (ticks_.pixelBottom - ticks_.pixelTop);
}

// The inverse of ValueToPixel, with the same logarithm and direction rules; change both together.
// A zero span gives the lower end of the axis instead of a division by zero.
void CLightcurveCtrl::PixelToValue(double px, double py, double& x, double& y) const {
  const double span = xPixelMax_ - xPixelMin_;
  const double fx = span != 0 ? (px - xPixelMin_) / span : 0.0;
  double lo = xMin, hi = xMax;
  if (logX) {
    auto log = [](double v) { return v > 0 ? std::log10(v) : 1.0; };
    x = std::pow(10.0, log(lo) + fx * (log(hi) - log(lo)));
  } else {
    x = lo + fx * (hi - lo);
  }
  const double rows = ticks_.pixelBottom - ticks_.pixelTop;
  double fy = rows != 0 ? (py - ticks_.pixelTop) / rows : 0.0;
  if (!(magnitudesDown && !alternateMode)) fy = 1.0 - fy;
  y = ShownLow() + fy * (ShownHigh() - ShownLow());
}

// Julian date labels need a real settings source, because the reference time comes from the owner,
// and make sense for raw plots alone.
bool CLightcurveCtrl::JdMode(const LightcurveSettingsRefs& s) const {
  return settingsSource && jdAxis && s.ownerPlotMode == kPlotRaw && !alternateMode;
}

// Estimates the widest magnitude label from the two outermost ticks. If 330 pixels are left after
// the label height and tick length and h is 16, n is 10 + 1 = 11, so five steps are taken on
// either side of the centre.
int CLightcurveCtrl::MagnitudeLabelWidth(const LightcurveSettingsRefs& s) const {
  const int h = labelHeight_;
  if (h <= 0) return 0;
  int n =
      static_cast<int>(((context_.plotBottom - context_.plotTop) - h - kTickLength) / (2.0 * h)) +
      1;
  // An odd count keeps one tick at the centre with equally many on both sides.
  if (s.display->centreLabels && !alternateMode && n % 2 == 0) --n;
  const double c = (ticks_.shownMin + ticks_.shownMax) / 2.0;
  double lo = c, hi = c;
  for (int j = 0; j <= n / 2; ++j) {
    lo = std::min(lo, c - j * ticks_.step);
    hi = std::max(hi, c + j * ticks_.step);
  }
  // Centred labels show the distance from the middle, so the extremes are measured with that
  // offset; a minus sign can make them wider.
  const double o = centreLabels && !alternateMode ? -(lo + hi) / 2.0 : 0.0;
  const QFontMetrics m(tickFont_);
  return std::max(m.horizontalAdvance(Text(PrintfText(yFormat.c_str(), lo + o))),
                  m.horizontalAdvance(Text(PrintfText(yFormat.c_str(), hi + o))));
}

// Places the plot area, legend, title and notes. An element the user has moved keeps its place,
// and layoutPending forces the plot area to be worked out once regardless.
void CLightcurveCtrl::Layout(const LightcurveSettingsRefs& s) {
  const LightcurveGraphSettings& g = *s.graph;
  LightcurvePlotContext& c = context_;
  labelHeight_ = LightcurveTextSize(tickFont_, PrintfText(yFormat.c_str(), 99999.0)).height();
  const int h = labelHeight_;
  const int w = MagnitudeLabelWidth(s);
  const int th = LightcurveTextSize(titleFont_, "test").height();
  if (layoutPending || (!plotArea_.selected && !plotArea_.moved)) {
    layoutPending = false;
    // The left margin holds the magnitude labels and the rotated axis title beside them.
    c.plotLeft = w + 20 + th;
    c.plotRight = c.width - 40;
    c.plotTop = g.showTitle ? LightcurveTextSize(title_.Font(), "test").height() + 20 : 40;
    const int nh = notes_.Measure(g).height();
    // Room is left below for the tick labels, the axis title and the notes. With a height of 600,
    // th = 18 and h = 16, the bottom lies at 541 without notes; notes cost their own height and 20
    // pixels more.
    c.plotBottom = nh == 0 ? c.height - th - h - 25 : c.height - nh - th - h - 45;
    if (g.showLegend && !alternateMode) {
      // The legend is measured against the plot height, so plotTop and plotBottom must be settled
      // before its width can fix plotRight.
      const QSize legend = legend_.Measure(g, *s.legend, c.plotBottom - c.plotTop);
      c.plotRight = c.width - CLightcurveLegend::kGap - legend.width() - 20;
    }
  }
  // Uses measuredWidth, so this has to follow the measuring above.
  if (!legend_.moved)
    legend_.rect = {c.plotRight + CLightcurveLegend::kGap, c.plotTop,
                    c.plotRight + CLightcurveLegend::kGap + legend_.measuredWidth, c.plotBottom};
  if (!plotArea_.selected && !plotArea_.moved) plotArea_.rect = c.PlotRect();
  // Centres the title on the whole control and not on the plot area, which the legend makes
  // lopsided.
  if (!title_.selected && !title_.moved) {
    const QSize t = LightcurveTextSize(title_.Font(), title_.ComposeText(g));
    title_.rect = {c.width / 2 - t.width() / 2, CLightcurveTitle::kTopMargin,
                   c.width / 2 + t.width() / 2, CLightcurveTitle::kTopMargin + t.height()};
  }
  if (!notes_.selected && !notes_.moved) {
    const int t = LightcurveTextSize(titleFont_, xTitle).height();
    const int nh = notes_.Measure(g).height();
    notes_.rect = {c.plotLeft, c.plotBottom + 25 + t + h, c.width - 40,
                   c.plotBottom + 25 + nh + t + h};
  }
}

// Chooses first value, step and count for the horizontal ticks, in label units: t.factor turns
// data units into them. Fixed intervals are tried where they apply and given up if the labels
// would not fit.
CLightcurveCtrl::XTicks CLightcurveCtrl::ComputeXTicks(const LightcurveSettingsRefs& s) const {
  const LightcurveGraphSettings& g = *s.graph;
  XTicks t;
  const bool jd = JdMode(s);
  t.format = jd ? "%.3f" : xFormat;
  t.factor = jd ? 1.0 : xLabelFactor;
  const QFontMetrics m(tickFont_);
  // The labels of both ends are measured and the wider one is used; at least 1, as the width is
  // divided by below.
  t.labelWidth = std::max(1, std::max(m.horizontalAdvance(Text(PrintfText(
                                          t.format.c_str(), (xMin + xLabelOffset) * t.factor))),
                                      m.horizontalAdvance(Text(PrintfText(
                                          t.format.c_str(), (xMax + xLabelOffset) * t.factor)))));
  const int W = t.labelWidth;
  // Leaves about one label width of space between labels. A plot 800 pixels wide with 50 pixel
  // labels gets 750 / 100 = 7, plus 1 = 8 ticks. The minimum of 2 keeps autoCount - 1 from being
  // zero.
  const int autoCount =
      std::max(2, static_cast<int>(((context_.plotRight - context_.plotLeft) - W) / (2.0 * W)) + 1);
  const double autoStep = (xMax - xMin) / (autoCount - 1) * t.factor;
  t.first = (xMin + xLabelOffset) * t.factor;
  t.count = autoCount;
  t.step = autoStep;
  const bool phased = s.ownerPlotMode == kPlotPhased || s.ownerPlotMode == kPlotSplit;
  const double interval = phased ? g.phaseFixedInterval : g.timeFixedInterval;
  const bool fixed = phased ? g.phaseFixedIntervalOn : g.timeFixedIntervalOn;
  if (fixed && interval > 0 && !alternateMode && !logX) {
    // A range of 1.0 with an interval of 0.25 gives 4 + 1 = 5 ticks.
    t.count = static_cast<int>((xMax - xMin) / interval) + 1;
    t.step = interval * t.factor;
  }
  double left[4];
  // Probes the pixel positions of the first four labels, which works only after DrawXTicks has set
  // the horizontal bounds.
  for (int k = 0; k < 4; ++k) {
    double px = 0, py = 0;
    ValueToPixel((t.first + k * t.step) / t.factor - xLabelOffset, 0, px, py);
    left[k] = std::trunc(px - W / 2);
  }
  const double mean = ((left[1] - left[0]) + (left[2] - left[1]) + (left[3] - left[2])) / 3.0;
  // Overlapping labels or more than 2000 ticks bring the automatic spacing back, so a tiny fixed
  // interval cannot flood the axis.
  if (W > mean || t.count > 2000) {
    t.count = autoCount;
    t.step = autoStep;
  }
  return t;
}

// Runs twice per picture: first without labels for the tick marks inside the plot, then with
// labels for the text in the margin.
void CLightcurveCtrl::DrawXTicks(QPainter& p, const LightcurveSettingsRefs& s, bool labels) {
  if (!labels) {
    // The first pass also sets the pixel bounds that ValueToPixel uses, pulled in by half a label
    // so that the end labels stay centred on their ticks. labelWidth does not depend on these
    // bounds, so it can be asked for first; the full computation below must follow.
    const int W0 = ComputeXTicks(s).labelWidth;
    xPixelMin_ = context_.plotLeft + W0 / 2;
    xPixelMax_ = context_.plotRight - W0 / 2;
  }
  const XTicks t = ComputeXTicks(s);
  const bool jd = JdMode(s);
  const double a = s.referenceTime;
  p.setFont(tickFont_);
  p.setPen(QPen(Qt::black, 1));
  int previous = 0;
  bool drawn = false;
  for (int k = 0; k < t.count; ++k) {
    const double v = t.first + k * t.step;
    double px = 0, py = 0;
    ValueToPixel(v / t.factor - xLabelOffset, 0, px, py);
    const int x =
        labels ? static_cast<int>(std::trunc(px - t.labelWidth / 2)) : static_cast<int>(px);
    // Evenly spaced values crowd together on a logarithmic axis, so a tick that would come within
    // 10 pixels of the previous label is left out.
    if (alternateMode && logX && drawn && x < previous + t.labelWidth + 10) continue;
    drawn = true;
    previous = x;
    if (!labels) {
      p.drawLine(x, context_.plotBottom - kTickLength, x, context_.plotBottom);
      continue;
    }
    // Shows the part of the date beyond the whole day named in the axis title. If xLabelOffset is
    // minus the reference time a and the axis starts at 2458786.7, the first tick value is
    // 2458786.7 - a and its label 0.700.
    const double label = jd ? a - std::trunc(xMin) + v / t.factor : v;
    p.drawText(QRect(x, context_.plotBottom + 5, 1000, 1000), Qt::AlignLeft | Qt::AlignTop,
               Text(PrintfText(t.format.c_str(), label)));
  }
}

void CLightcurveCtrl::DrawMagnitudeTicks(QPainter& p, const LightcurveSettingsRefs& s) {
  const int h = labelHeight_;
  static const Qt::PenStyle kStyles[] = {Qt::NoPen, Qt::SolidLine, Qt::DashLine, Qt::DotLine};
  const int lines = s.graph->horizontalLines;
  for (double v : ticks_.Values()) {
    double px = 0, py = 0;
    ValueToPixel(0, v, px, py);
    if (!std::isfinite(py)) continue;
    // py is the top of the label row, so half a label height more puts the tick beside the middle
    // of its label.
    const int y = static_cast<int>(std::trunc(py + h / 2 + 0.5));
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(context_.plotLeft, y, context_.plotLeft + kTickLength, y);
    // The range test also guards the index into kStyles, as the setting comes from a stored
    // record.
    if (lines >= 1 && lines <= 3 && !alternateMode) {
      p.setPen(QPen(Qt::black, 1, kStyles[lines]));
      p.drawLine(context_.plotLeft, y, context_.plotRight, y);
    }
  }
}

void CLightcurveCtrl::DrawMagnitudeLabels(QPainter& p, const LightcurveSettingsRefs& s) {
  const int w = MagnitudeLabelWidth(s);
  const int xl = context_.plotLeft - w - 5;
  const double c = (ticks_.shownMin + ticks_.shownMax) / 2.0;
  p.setFont(tickFont_);
  p.setPen(Qt::black);
  for (double v : ticks_.Values()) {
    double px = 0, py = 0;
    ValueToPixel(0, v, px, py);
    // Labels that would begin above the plot or reach too far below its bottom are dropped, while
    // their tick marks are clipped by the white margins.
    if (!std::isfinite(py) || py < context_.plotTop || py > context_.plotBottom - labelHeight_ / 2)
      continue;
    const int top = static_cast<int>(std::trunc(py + 0.5));
    p.drawText(QRect(xl, top, context_.plotLeft - 5 - xl, 1000), Qt::AlignRight | Qt::AlignTop,
               Text(MagnitudeLabelText(yFormat, v, centreLabels && !alternateMode, c)));
  }
}

// Both titles move closer to the plot when tick labels are hidden, because their height or width
// then counts as 0.
void CLightcurveCtrl::DrawAxisTitles(QPainter& p, const LightcurveSettingsRefs& s) {
  const LightcurveGraphSettings& g = *s.graph;
  const int hl = g.showTickLabels ? labelHeight_ : 0;
  std::string horizontal = xTitle;
  if (JdMode(s)) {
    const double a = s.referenceTime;
    horizontal = PrintfText("JD_UTC: %i +",
                            static_cast<int>(std::trunc(std::trunc(xMin) - std::trunc(a) + a)));
  }
  p.setFont(titleFont_);
  p.setPen(Qt::black);
  const LightcurvePlotContext& c = context_;
  p.drawText(QRect(c.plotLeft, c.plotBottom + hl + 10, c.plotRight - c.plotLeft, 990),
             Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, Text(horizontal));
  const QSize t = LightcurveTextSize(titleFont_, yTitle);
  const int wl = g.showTickLabels ? MagnitudeLabelWidth(s) : 0;
  p.save();
  // After the rotation text runs upwards from the origin, so the origin sits half the text's
  // length below the middle of the plot. save and restore keep the rotation from reaching later
  // drawing.
  p.translate(c.plotLeft - wl - t.height() - 10, (c.plotTop + c.plotBottom) / 2 + t.width() / 2);
  p.rotate(-90);
  p.drawText(QRect(0, 0, t.width(), t.height()), Qt::AlignLeft | Qt::AlignTop, Text(yTitle));
  p.restore();
}

// Points must lie at least 2 pixels inside the frame to be drawn.
bool CLightcurveCtrl::Drawable(int x, int y) const {
  const LightcurvePlotContext& c = context_;
  return c.plotLeft + 2 <= x && x <= c.plotRight - 2 && c.plotTop + 2 <= y && y <= c.plotBottom - 2;
}

// The code that groups points by the chosen property; without grouping it is the index of the set.
// A point whose set has no metadata gets 0.
std::int32_t CLightcurveCtrl::PointCode(const LightcurvePoint& point,
                                        const LightcurveGraphSettings& g) const {
  if (g.legendGrouping == 0) return point.legendIndex;
  const PhotoSet* set = point.set;
  if (!set || !set->hasMetadata || !set->metadata) return 0;
  const AlcdefMetadata& m = *set->metadata;
  switch (g.legendGrouping) {
    case 1:
      return FilterCode(FieldText(m.filter));
    case 2:
      return MagBandCode(FieldText(m.magBand));
    case 3:
      return StationCode(FieldText(m.mpcCode));
    case 4:
      return DesignationCode(FieldText(m.mpcDesig));
    default:
      return 0;
  }
}

// Follows the order of cases in DrawSymbol, so a bar takes its colour from the same number as its
// symbol: filter and band palettes first, then black for plain plots, then the pen for the shifted
// symbol number.
QColor CLightcurveCtrl::ErrorBarColour(std::int32_t setIndex, std::int32_t code,
                                       const LightcurveSettingsRefs& s) const {
  const LightcurveGraphSettings& g = *s.graph;
  if (g.legendGrouping == 1) return Indexed(kFilterColours, 15, code);
  if (g.legendGrouping == 2) return Indexed(kBandColours, 13, code);
  if (context_.plotStyle == kPlotPlain) return Qt::black;
  const std::int32_t base = g.legendGrouping == 0 ? setIndex : code;
  const auto number = static_cast<std::uint32_t>(base + SymbolMapAddition(g));
  return kColourPens[context_.plotStyle == kPlotOutlined ? OutlineColour(number)
                                                         : ClassicColour(number)];
}

// The cases run by priority: split colouring, then filter or band squares, then plain black marks,
// then symbols from a strip. Filter and band grouping therefore colour the points even in the
// plain style, whereas alternateMode is always plain.
void CLightcurveCtrl::DrawSymbol(QPainter& p, int x, int y, bool secondHalf, std::int32_t setIndex,
                                 int size, std::int32_t code, const LightcurveSettingsRefs& s) {
  const LightcurveGraphSettings& g = *s.graph;
  const bool plain = alternateMode || context_.plotStyle == kPlotPlain;
  auto blit = [&](const PlotSymbolCache& cache, std::uint32_t number) {
    int w = 0, h = 0;
    if (const MemoryBitmap* cell = cache.GetSymbol(number, true, size, w, h))
      DrawSymbolCentred(p, x, y, *cell, w, h);
  };
  p.save();
  if (!alternateMode && context_.plotMode == kPlotSplit && context_.splitColouring) {
    if (secondHalf)
      blit(classicSymbols_, static_cast<std::uint32_t>(context_.secondHalfSymbol));
    else
      blit(outlineSymbols_, static_cast<std::uint32_t>(context_.firstHalfSymbol));
  } else if (!alternateMode && (g.legendGrouping == 1 || g.legendGrouping == 2)) {
    const QColor colour =
        g.legendGrouping == 1 ? Indexed(kFilterColours, 15, code) : Indexed(kBandColours, 13, code);
    // Size 7 gives k = 5, a square of 10 by 10 pixels.
    const int k = (size + 3) / 2;
    p.setPen(colour);
    p.setBrush(colour);
    GdiRectangle(p, x - k, y - k, x + k, y + k);
  } else if (plain) {
    p.setPen(Qt::black);
    p.setBrush(Qt::black);
    // Plain marks are smaller than their nominal size: 5 draws 2 pixels, 7 draws 3, 9 draws 4, 11
    // draws 5 and larger sizes 6.
    switch (size) {
      case 3:
        p.drawPoint(x, y);
        break;
      case 5:
        GdiRectangle(p, x - 1, y - 1, x + 1, y + 1);
        break;
      case 7:
        GdiRectangle(p, x - 1, y - 1, x + 2, y + 2);
        break;
      case 9:
        GdiRectangle(p, x - 2, y - 2, x + 2, y + 2);
        break;
      case 11:
        GdiRectangle(p, x - 2, y - 2, x + 3, y + 3);
        break;
      default:
        GdiRectangle(p, x - 3, y - 3, x + 3, y + 3);
        break;
    }
  } else {
    const std::int32_t base = g.legendGrouping == 3 || g.legendGrouping == 4 ? code : setIndex;
    const std::int32_t number =
        base + (g.legendGrouping == 0 || g.legendGrouping >= 3 ? SymbolMapAddition(g) : 0);
    blit(context_.plotStyle == kPlotOutlined ? outlineSymbols_ : classicSymbols_,
         static_cast<std::uint32_t>(number));
  }
  p.restore();
}

// Called once for the error bars and again for the symbols, so that no bar crosses a symbol.
// Periodogram and split plots have no bars.
void CLightcurveCtrl::DrawPoints(QPainter& p, const LightcurveSettingsRefs& s, bool errorBars) {
  if (errorBars && (alternateMode || !showErrors || context_.plotMode == kPlotSplit)) return;
  const LightcurveGraphSettings& g = *s.graph;
  const int size = SymbolSizePixels(alternateMode ? g.periodogramSymbolSize : g.plotSymbolSize);
  const int h2 = labelHeight_ / 2;
  bool previousDrawn = false;
  QPoint previous;
  for (const LightcurvePoint& point : points) {
    bool second = false;
    const double v = GetPhase(point.time, &second);
    double px = 0, py = 0;
    ValueToPixel(v, point.magnitude, px, py);
    const bool finite = std::isfinite(px) && std::isfinite(py);
    // Converting NaN or infinity to int is undefined, so such points get a dummy position and are
    // skipped below.
    const int X = finite ? static_cast<int>(std::trunc(px)) : 0;
    const int Y = finite ? static_cast<int>(std::trunc(py)) + h2 : 0;
    const bool drawn = finite && Drawable(X, Y);
    if (!drawn) {
      // Breaks the connecting line, which must not jump across a point that is not shown.
      previousDrawn = false;
      continue;
    }
    const std::int32_t code = PointCode(point, g);
    if (errorBars) {
      double qx = 0, y1 = 0, y2 = 0;
      // The bar is magnitudeError long in total: 12.50 with an error of 0.04 runs from 12.48 to
      // 12.52.
      ValueToPixel(v, point.magnitude - point.magnitudeError / 2, qx, y1);
      ValueToPixel(v, point.magnitude + point.magnitudeError / 2, qx, y2);
      const double upper = magnitudesDown ? y1 : y2, lower = magnitudesDown ? y2 : y1;
      // Limits the bar to the plot area before the cast, and adds h2 to match the point's own
      // shift.
      const int top = static_cast<int>(std::max(upper, double(context_.plotTop))) + h2;
      const int bottom = static_cast<int>(std::min(lower, double(context_.plotBottom))) + h2;
      p.setPen(QPen(ErrorBarColour(point.legendIndex, code, s), 1));
      p.drawLine(X, top, X, bottom);
      continue;
    }
    if (alternateMode && previousDrawn) {
      p.setPen(QPen(Qt::black, 1));
      p.drawLine(previous, QPoint(X, Y));
    }
    DrawSymbol(p, X, Y, second, point.legendIndex, size, code, s);
    if (point.highlighted) {
      p.setPen(QPen(QColor(240, 0, 0), 1));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QRect(X - 4, Y - 4, 8, 8));
    }
    previous = {X, Y};
    previousDrawn = true;
  }
}

// Draws the fitted curve as squares joined by lines, in the order of the list.
void CLightcurveCtrl::DrawCurve(QPainter& p, const LightcurveSettingsRefs& s) {
  const int w = s.graph->curveDotSize;
  const int h2 = labelHeight_ / 2;
  p.setPen(QPen(context_.curveColour, 1));
  p.setBrush(context_.curveColour);
  bool previousDrawn = false;
  int previousX = 0, previousY = 0;
  for (const LightcurvePoint& point : curve) {
    // Adding 2 keeps the phase from going negative for ordinary shifts: 0.1 with a shift of 0.3
    // becomes 1.8 and then 0.8. In split plots 0.7 is folded to 0.2 and marked as second half.
    double phase = std::fmod(point.time - phaseShift + 2, 1.0);
    bool second = false;
    if (context_.plotMode == kPlotSplit && phase >= 0.5) {
      phase = std::fmod(phase, 0.5);
      second = true;
    }
    const double fx = xMax - xMin > 0 ? (phase - xMin) / (xMax - xMin) : 0.0;
    double px = 0, py = 0;
    ValueToPixel(phase, point.magnitude, px, py);
    if (!std::isfinite(py)) {
      previousDrawn = false;
      continue;
    }
    const int X = static_cast<int>(std::trunc(xPixelMin_ + fx * (xPixelMax_ - xPixelMin_)));
    const int Y = static_cast<int>(std::trunc(py)) + h2;
    if (!Drawable(X, Y)) {
      previousDrawn = false;
      continue;
    }
    // A line is drawn only to the right, so the curve does not streak back across the plot where
    // the phase wraps or the second half begins.
    if (previousDrawn && previousX < X) {
      if (context_.plotMode == kPlotSplit && context_.splitColouring) {
        const QColor colour = second ? QColor(255, 0, 0) : QColor(0, 0, 0);
        p.setPen(QPen(colour, 1));
        p.setBrush(colour);
      }
      p.drawLine(previousX, previousY, X, Y);
    }
    // Extents to the left, top, right and bottom for the six dot sizes, which come out w + 1
    // pixels wide: 1 gives 2, and 6 or a value out of range gives 7.
    static constexpr int kSquares[6][4] = {{1, 1, 1, 1}, {1, 1, 2, 2}, {2, 2, 2, 2},
                                           {2, 2, 3, 3}, {3, 3, 3, 3}, {3, 3, 4, 4}};
    const int* q = kSquares[w >= 1 && w <= 5 ? w - 1 : 5];
    GdiRectangle(p, X - q[0], Y - q[1], X + q[2], Y + q[3]);
    previousDrawn = true;
    previousX = X;
    previousY = Y;
  }
}

void CLightcurveCtrl::DrawMarkers(QPainter& p) {
  p.setPen(QPen(Qt::black, 1));
  // Markers have a time but no magnitude, so they sit at half height of the plot.
  const int y = static_cast<int>(std::trunc((context_.plotBottom + context_.plotTop) * 0.5));
  for (const LightcurveMarker& m : markers) {
    double px = 0, py = 0;
    ValueToPixel(GetPhase(m.time), 0, px, py);
    if (!std::isfinite(px)) continue;
    const int x = static_cast<int>(std::trunc(px));
    if (m.highlighted) {
      p.setBrush(QColor(255, 0, 0));
      p.drawEllipse(QRect(x - 5, y - 5, 10, 10));
    } else {
      p.setBrush(Qt::black);
      GdiRectangle(p, x - 3, y - 3, x + 3, y + 3);
    }
  }
}

// Puts the corners in order, whichever way the user dragged, and keeps the rectangle one pixel
// inside the plot frame.
ElementRect CLightcurveCtrl::ClampedBand() const {
  const LightcurvePlotContext& c = context_;
  const int minX = std::min(bandStart.x, bandEnd.x), maxX = std::max(bandStart.x, bandEnd.x);
  const int minY = std::min(bandStart.y, bandEnd.y), maxY = std::max(bandStart.y, bandEnd.y);
  return {minX > c.plotLeft ? minX : c.plotLeft + 1, minY > c.plotTop ? minY : c.plotTop + 1,
          maxX < c.plotRight ? maxX : c.plotRight - 1,
          maxY < c.plotBottom ? maxY : c.plotBottom - 1};
}

// Highlights the points inside the band and returns how many were inside. With add set, points
// outside keep their state; otherwise they are cleared.
int CLightcurveCtrl::SelectInBand(bool add) {
  const ElementRect r = ClampedBand();
  // Points are drawn half a label height below their rows: the rectangle is taken where they
  // are seen.
  const int shift = labelHeight_ / 2;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  PixelToValue(r.left, r.top - shift, x1, y1);
  PixelToValue(r.right, r.bottom - shift, x2, y2);
  const double lo = std::min(x1, x2), hi = std::max(x1, x2);
  const bool down = magnitudesDown && !alternateMode;
  int count = 0;
  for (LightcurvePoint& point : points) {
    const double v = GetPhase(point.time), m = point.magnitude;
    // On a magnitudes-down plot the upper edge is the smaller value; otherwise it is the larger,
    // so the comparison turns round. Horizontally lo and hi are already sorted.
    const bool inside = v >= lo && v <= hi && (down ? y1 <= m && m <= y2 : y2 <= m && m <= y1);
    if (inside) {
      point.highlighted = 1;
      ++count;
    } else if (!add) {
      point.highlighted = 0;
    }
  }
  return count;
}

// The read-out of the selection: its time (or period fraction) and magnitude extent.
void CLightcurveCtrl::DrawBandReadout(QPainter& p, const LightcurveSettingsRefs& s) {
  const ElementRect r = ClampedBand();
  // The band's share of the axis in label units: 120 of 600 pixels on an axis of 0.5 days with a
  // label factor of 24 read 2.4.
  double dt = (r.right - r.left) / double(xPixelMax_ - xPixelMin_) * (xMax - xMin) * xLabelFactor;
  const std::int32_t unit = s.display->timeUnit;
  if (context_.plotMode != kPlotRaw)
    dt *= period * (unit >= 0 && unit <= 5 ? TimeUnitFactor(unit) : 0.0);
  const double dm = (r.bottom - r.top) / double(ticks_.pixelBottom - ticks_.pixelTop) *
                    (ShownHigh() - ShownLow());
  static constexpr const char* kUnits[] = {"sec", "min", "hrs", "days", "wks", "yrs"};
  const std::string text =
      PrintfText("%.5f %s\r\n%.5f mag", dt, unit >= 0 && unit <= 5 ? kUnits[unit] : "??", dm);
  const QSize size = LightcurveTextSize(tickFont_, text);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::black);
  GdiRectangle(p, r.right + 7, r.top, r.right + size.width() + 21, r.top + size.height() + 14);
  p.setFont(tickFont_);
  p.setPen(Qt::white);
  p.drawText(QRect(r.right + 14, r.top + 7, size.width() + 1, size.height()),
             Qt::AlignLeft | Qt::AlignTop, Text(text));
}

// Paints the picture from back to front and returns a reference to the member, valid until the
// next creation or deletion. The order of the steps matters throughout.
const QImage& CLightcurveCtrl::Render() {
  CreateGdiObjects();
  const LightcurveSettingsRefs s = Settings();
  const LightcurveGraphSettings& g = *s.graph;
  LightcurvePlotContext& c = context_;
  MagnitudeTickInput in;
  in.plotTop = c.plotTop;
  in.plotBottom = c.plotBottom;
  in.labelHeight = labelHeight_;
  in.tickMargin = kTickLength;
  in.yMin = yMin;
  in.yMax = yMax;
  in.centre = s.display->centreLabels;
  in.alternate = alternateMode;
  in.graph = &g;
  // Must precede the drawing below, since ValueToPixel reads ticks_ for its vertical scale.
  ticks_ = ComputeMagnitudeTicks(in);
  QPainter p(&picture_);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::white);
  p.drawRect(0, 0, c.width - 1, c.height - 1);
  // This pass sets the horizontal pixel bounds, so it has to come before anything that places
  // data.
  DrawXTicks(p, s, false);
  DrawMagnitudeTicks(p, s);
  DrawPoints(p, s, true);
  DrawPoints(p, s, false);
  DrawCurve(p, s);
  if (bandActive) {
    const ElementRect r = ClampedBand();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(240, 0, 0), 1));
    GdiRectangle(p, r.left, r.top, r.right, r.bottom);
  }
  DrawMarkers(p);
  // White margins cover whatever sticks out of the plot area, such as large symbols near the edge
  // or grid lines. Labels, titles, legend and notes live in those margins and are therefore drawn
  // afterwards.
  p.setPen(Qt::white);
  p.setBrush(Qt::white);
  p.drawRect(0, 0, c.width, c.plotTop);
  p.drawRect(0, 0, c.plotLeft, c.height);
  p.drawRect(0, c.plotBottom, c.width, c.height - c.plotBottom);
  p.drawRect(c.plotRight, 0, c.width - c.plotRight, c.height);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(Qt::black, 1));
  p.drawRect(0, 0, c.width - 1, c.height - 1);
  title_.Draw(p, g);
  p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::SquareCap));
  p.drawLine(c.plotLeft, c.plotBottom, c.plotRight, c.plotBottom);
  p.drawLine(c.plotLeft, c.plotTop, c.plotRight, c.plotTop);
  p.drawLine(c.plotLeft, c.plotTop, c.plotLeft, c.plotBottom);
  p.drawLine(c.plotRight, c.plotTop, c.plotRight, c.plotBottom);
  plotArea_.Draw(p, g);
  if (g.showTickLabels) {
    DrawXTicks(p, s, true);
    DrawMagnitudeLabels(p, s);
  }
  if (g.showAxisLabels) DrawAxisTitles(p, s);
  if (!alternateMode)
    legend_.Paint(p, g, *s.legend,
                  [this, &s](QPainter& q, int x, int y, std::int32_t key, int size, bool second) {
                    DrawSymbol(q, x, y, second, key, size, key, s);
                  });
  notes_.Paint(p, g);
  // Drawn last so that the legend and notes cannot cover it.
  if (bandActive) DrawBandReadout(p, s);
  return picture_;
}

bool CLightcurveCtrl::OnPaint(QPainter& painter) {
  painter.drawImage(0, 0, Render());
  return true;
}

// Renders afresh and returns 0 on success and 1 on failure; Qt picks the image format from the
// file's suffix.
int CLightcurveCtrl::SaveImage(const std::string& path) {
  const QImage& picture = Render();
  return picture.save(QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()))) ? 0 : 1;
}

// Where elements overlap, the legend is asked first, then the plot area, title and notes.
std::array<CLightcurveElement*, 4> CLightcurveCtrl::MouseOrder() {
  return {&legend_, &plotArea_, &title_, &notes_};
}

void CLightcurveCtrl::OnLButtonDown(unsigned, Point p) {
  context_.buttonDown = true;
  context_.buttonDownPoint = p;
  context_.mousePoint = p;
  if (alternateMode) return;
  const LightcurveGraphSettings& g = *Settings().graph;
  bool claimed = false;
  // The call stands before the "||", so later elements are still told about the press, with
  // claimed set, after an earlier one has taken it.
  for (CLightcurveElement* e : MouseOrder()) claimed = e->OnLButtonDown(p, g, claimed) || claimed;
  const LightcurvePlotContext& c = context_;
  // A press that no element wants starts a selection band, but only inside the plot.
  if (!claimed && c.plotLeft <= p.x && p.x <= c.plotRight && c.plotTop <= p.y &&
      p.y <= c.plotBottom) {
    bandActive = true;
    bandStart = bandEnd = p;
  }
  Invalidate(false);
}

void CLightcurveCtrl::OnMouseMove(unsigned, Point p) {
  context_.mousePoint = p;
  if (alternateMode) return;
  // Back to the arrow before the elements are asked, so that a resize cursor does not linger after
  // the mouse has left a border.
  context_.cursorId = kCursorArrow;
  const LightcurveGraphSettings& g = *Settings().graph;
  bool claimed = false;
  for (CLightcurveElement* e : MouseOrder()) claimed = e->OnMouseMove(p, g, claimed) || claimed;
  if (!claimed && bandActive) bandEnd = p;
  if (QWidget* w = GetWidget()) w->setCursor(CursorShape(context_.cursorId));
  Invalidate(false);
}

// Ends a drag or a selection. Unlike the other two handlers it stops at the first element that
// takes the release, and a taken release selects no points.
void CLightcurveCtrl::OnLButtonUp(Point p) {
  context_.mousePoint = p;
  context_.buttonDown = false;
  if (alternateMode) return;
  const LightcurveGraphSettings& g = *Settings().graph;
  bool taken = false;
  for (CLightcurveElement* e : MouseOrder())
    if ((taken = e->OnLButtonUp(p, g))) break;
  if (!taken && bandActive) {
    // A click without a drag takes the points within 3 pixels.
    if (bandStart.x == bandEnd.x) {
      bandEnd.x += 3;
      bandStart.x -= 3;
    }
    if (bandStart.y == bandEnd.y) {
      bandEnd.y += 3;
      bandStart.y -= 3;
    }
    const bool add = QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
    // An empty band clears the whole selection, even with Shift held.
    if (SelectInBand(add) < 1)
      for (LightcurvePoint& point : points) point.highlighted = 0;
    // Reports the first highlighted point in list order, which with Shift may be one that was
    // selected earlier.
    const auto first = std::ranges::find_if(points, [](const auto& p) { return p.highlighted; });
    if (first != points.end() && showPoint) showPoint(*first);
  }
  bandActive = false;
  bandStart = bandEnd = {};
  Invalidate(false);
}

// Built on first use and kept, so the checks set by UpdateLegendMenuChecks stay on the same menu.
// Returns null if the template is not found.
platform::ui::CMenu* CLightcurveCtrl::LegendPopup() {
  if (!legendMenu_)
    if (const auto* items = resources::FindMenuTemplate(889))
      legendMenu_ = platform::ui::CMenu::CreatePopupMenu(*items);
  return legendMenu_ ? legendMenu_->GetSubMenu(0) : nullptr;
}

platform::ui::CMenu* CLightcurveCtrl::PlotPopup() {
  if (!plotMenu_)
    if (const auto* items = resources::FindMenuTemplate(533))
      plotMenu_ = platform::ui::CMenu::CreatePopupMenu(*items);
  return plotMenu_ ? plotMenu_->GetSubMenu(0) : nullptr;
}

void CLightcurveCtrl::OnContextMenu(platform::ui::CWnd*, Point screen) {
  if (alternateMode || (screen.x == -1 && screen.y == -1)) return;
  const QPoint local =
      GetWidget() ? GetWidget()->mapFromGlobal(QPoint(screen.x, screen.y)) : QPoint();
  // Kept in control coordinates for the hit tests here.
  menuPoint = {local.x(), local.y()};
  const LightcurveGraphSettings& g = *Settings().graph;
  platform::ui::CMenu* popup = nullptr;
  // The legend is tested before the plot area, and only while it is shown; a hidden legend still
  // has a rectangle.
  if (g.showLegend && legend_.HitTest(menuPoint.x, menuPoint.y)) {
    popup = LegendPopup();
    UpdateLegendMenuChecks();
  } else if (plotArea_.HitTest(menuPoint.x, menuPoint.y)) {
    popup = PlotPopup();
    if (popup) {
      // Deleting and clearing need a selection, so both entries are greyed without one.
      const bool any = SelectedCount() > 0;
      popup->EnableMenuItem(kDelete, any);
      popup->EnableMenuItem(kResetSelection, any);
    }
  }
  if (!popup) return;
  if (QWidget* w = GetWidget()) w->setCursor(Qt::ArrowCursor);
  // menuOpen is true just while the popup is being tracked.
  menuOpen = true;
  popup->TrackPopupMenu(screen, this);
  menuOpen = false;
}

void CLightcurveCtrl::UpdateLegendMenuChecks() {
  platform::ui::CMenu* menu = LegendPopup();
  if (!menu) return;
  // Asks the source directly and not through Settings, so without a graph record the checks fall
  // back to grouping 0 and the first symbol map.
  const LightcurveSettingsRefs s = settingsSource ? settingsSource() : LightcurveSettingsRefs{};
  const std::int32_t grouping = s.graph ? s.graph->legendGrouping : 0;
  const std::int32_t flags = s.graph ? s.graph->legendFlags : 0;
  for (int k = 0; k < 5; ++k) menu->CheckMenuItem(kGroupingIds[k], grouping == k);
  int map = 0;
  if (s.graph && !(flags & kLegendSymbolMap1)) {
    if (flags & kLegendSymbolMap2)
      map = 1;
    else if (flags & kLegendSymbolMap3)
      map = 2;
  }
  for (int k = 0; k < 3; ++k) menu->CheckMenuItem(kMapIds[k], map == k);
  // These two flags hide something, so their entries are checked while the flag is clear; the
  // large symbols flag is shown as it is.
  menu->CheckMenuItem(34098, !(flags & kLegendHideTitle));
  menu->CheckMenuItem(34101, !(flags & kLegendShortLabels));
  menu->CheckMenuItem(34102, (flags & kLegendLargeSymbols) != 0);
}

int CLightcurveCtrl::SelectedCount() const {
  return static_cast<int>(std::count_if(points.begin(), points.end(),
                                        [](const LightcurvePoint& p) { return p.highlighted; }));
}

// Adds to the offsets already there, so repeated steps add up. A plotted point may stand for
// several entries, and each gets the same shift.
void CLightcurveCtrl::ShiftSelected(double magnitude, double days) {
  for (LightcurvePoint& p : points) {
    if (!p.highlighted) continue;
    for (PhotoEntry* e : p.entries) {
      e->magOffset += magnitude;
      e->timeOffset += days;
      e->marked = 1;
    }
    // The plotted point moves along with its entries, keeping picture and data in step.
    p.magnitude += magnitude;
    p.time += days;
  }
  if (ownerRedraw) ownerRedraw(false, false, true);
}

// Zeroes one kind of offset and leaves the other alone. The points themselves keep their shifted
// values here, unlike in ShiftSelected, and the owner is called with its first two arguments true.
void CLightcurveCtrl::ResetSelectedOffsets(bool magnitude) {
  for (LightcurvePoint& p : points) {
    if (!p.highlighted) continue;
    for (PhotoEntry* e : p.entries) {
      (magnitude ? e->magOffset : e->timeOffset) = 0;
      e->marked = 1;
    }
  }
  if (ownerRedraw) ownerRedraw(true, true, true);
}

// Up and down change magnitudes, left and right change days. The step is 0.1, or 0.01 with Shift;
// Ctrl divides it by 100, so both keys together give 0.0001. Other keys do nothing.
void CLightcurveCtrl::OnArrowKey(int key) {
  double step = platform::ui::IsShiftKeyDown() ? 0.01 : 0.1;
  if (platform::ui::IsControlKeyDown()) step /= 100;
  switch (key) {
    case platform::ui::VK_UP:
      return ShiftSelected(step, 0);
    case platform::ui::VK_DOWN:
      return ShiftSelected(-step, 0);
    case platform::ui::VK_LEFT:
      return ShiftSelected(0, -step);
    case platform::ui::VK_RIGHT:
      return ShiftSelected(0, step);
    default:
      return;
  }
}
