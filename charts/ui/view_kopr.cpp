#include "charts/ui/view_kopr.h"

#include <QMouseEvent>
#include <QPainter>
#include <array>
#include <cmath>

#include "foundation/printf_text.h"

namespace {

const QColor kMagnitudeColor(255, 0, 0);
const QColor kAfrhoColor(0, 0, 255);
constexpr const char* kAfrhoTitle = "Afrho (cm)";
constexpr int kRightGap = 5;
constexpr int kPlainRightMargin = 40;  // the graph layout's without a legend

double FloorTo(double v, double step) {
  return std::floor(v / step) * step;
}
double CeilTo(double v, double step) {
  return std::ceil(v / step) * step;
}

std::string Label(const char* format, double value) {
  return PrintfText(format, std::fabs(value) < 0.01 ? 0.0 : value);
}

}  // namespace

CViewKOPR::CViewKOPR() {
  settings.title = "[COMET NAME HERE]";
  settings.xAxisText = data_.xTitle;
  settings.yAxisText = "Magnitude";
  settings.xLabelFormat = data_.xFormat;
  settings.yLabelFormat = "%.2f";
  settings.yInverted = true;
  settings.connectPoints = true;
  settings.messageMode = false;
}

CViewKOPR::~CViewKOPR() {
  ReleaseDrawingObjects();
}

void CViewKOPR::AddPoint(int radiusFlag, int unit, double x, double magnitude, double afrho) {
  std::lock_guard lock(mutex_);
  AddApertureProfilePoint(data_, radiusFlag, unit, x, magnitude, afrho);
}

ApertureProfileData CViewKOPR::Data() const {
  std::lock_guard lock(mutex_);
  return data_;
}

bool CViewKOPR::HasPoints() const {
  std::lock_guard lock(mutex_);
  return !data_.points.empty();
}

CViewKOPR::Scale CViewKOPR::AfrhoScale() const {
  if (data_.afrhoPlain) return {data_.aMin, data_.aMax > data_.aMin ? data_.aMax : data_.aMin + 1};
  Scale s{FloorTo(data_.aMin, data_.afrhoStep), CeilTo(data_.aMax, data_.afrhoStep)};
  if (s.upper <= s.lower) s.upper = s.lower + data_.afrhoStep;
  return s;
}

int CViewKOPR::AfrhoPixel(const Scale& s, double value) const {
  const GraphLayout& l = Layout();
  const double h = (value - s.lower) / (s.upper - s.lower);
  return static_cast<int>(std::lround(l.bottom - h * (l.bottom - l.top)));
}

void CViewKOPR::DrawGraph(QPainter& p) {
  Scale afrho;
  ProfileMagnitudeScale magnitudes;
  std::vector<double> xValues;
  {
    std::lock_guard lock(mutex_);
    settings.xAxisText = data_.xTitle;
    settings.xLabelFormat = data_.xFormat;
    settings.xMin = data_.xMin;
    settings.xMax = data_.xMax > data_.xMin ? data_.xMax : data_.xMin + 1;
    magnitudes = ApertureProfileMagnitudeScale(data_);
    settings.yMin = magnitudes.lower;
    settings.yMax = magnitudes.upper;
    afrho = AfrhoScale();
    xValues = ApertureProfileXTicks(data_);
  }
  afrhoLabels_ = RightScaleLabels(afrho);
  KeepRoomForRightScale();
  DrawTitle(p);
  DrawFrame(p);
  GraphLayout& l = MutableLayout();
  const int h = YLabelSize().height;
  ComputeYTicks(settings, l, h);  // the layout's vertical pixel range
  xTicks_ = XTicks(xValues);
  magnitudeTicks_ = MagnitudeTicks(magnitudes, h);
  DrawTicks(p, xTicks_, magnitudeTicks_);
  DrawMagnitudeGrid(p);
  DrawTickLabels(p, xTicks_, magnitudeTicks_);
  p.setPen(kMagnitudeColor);
  DrawAxisTexts(p);
  DrawRightScale(p, afrho);
  DrawDots(p, afrho);
  if (pressed_) DrawReadout(p);
}

// Every x tick on its value; labels far enough apart not to touch.
// Every x tick on its value, the axis's ends half a label in from the plot's sides; labels far
// enough apart not to touch.
std::vector<GraphTick> CViewKOPR::XTicks(const std::vector<double>& values) {
  int widest = 1;
  for (double v : values)
    widest = std::max(widest,
                      Measure(Objects().tickFont, Label(settings.xLabelFormat.c_str(), v)).width);
  GraphLayout& l = MutableLayout();
  l.firstXTick = l.left + widest / 2;
  l.lastXTick = std::max(l.firstXTick + 1, l.right - widest / 2);
  const double pixelsPerTick =
      values.size() > 1 ? double(l.lastXTick - l.firstXTick) / double(values.size() - 1) : 1e9;
  const auto stride =
      std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(1.5 * widest / pixelsPerTick)));
  std::vector<GraphTick> ticks;
  for (std::size_t k = 0; k < values.size(); ++k) {
    GraphTick t;
    t.value = values[k];
    t.position = MapToPixel(settings, l, values[k], settings.yMin).x;
    if (k % stride == 0) {
      t.label = Label(settings.xLabelFormat.c_str(), values[k]);
      t.labelLeft = t.position - Measure(Objects().tickFont, t.label).width / 2;
      t.labelTop = l.bottom + 5;
    }
    ticks.push_back(std::move(t));
  }
  return ticks;
}

std::vector<CViewKOPR::RightLabel> CViewKOPR::RightScaleLabels(const Scale& s) const {
  const double step = data_.afrhoPlain ? (s.upper - s.lower) / 5 : data_.afrhoStep;
  std::vector<RightLabel> labels;
  for (double v = s.lower; v <= s.upper + step * 1e-6; v += step)
    labels.push_back({v, Label("%.0f", v)});
  return labels;
}

int CViewKOPR::AfrhoLabelsRight() const {
  int widest = 0;
  for (const RightLabel& label : afrhoLabels_)
    widest = std::max(widest, Measure(Objects().tickFont, label.text).width);
  return Layout().right + kRightGap + widest;
}

// The plot ends where the Af(rho) labels and the scale's title still fit beside it.
void CViewKOPR::KeepRoomForRightScale() {
  GraphLayout& l = MutableLayout();
  const int widest = AfrhoLabelsRight() - l.right - kRightGap;
  const int title = Measure(Objects().axisFont, kAfrhoTitle).height;
  l.right =
      l.width - std::max(kPlainRightMargin, kRightGap + widest + kRightGap + title + kRightGap);
  afrhoTitle_.first = l.right + kRightGap + widest + kRightGap;
  afrhoTitle_.second = afrhoTitle_.first + title;
}

std::vector<GraphTick> CViewKOPR::MagnitudeTicks(const ProfileMagnitudeScale& scale, int h) const {
  const GraphLayout& l = Layout();
  std::vector<GraphTick> ticks;
  for (double v : scale.ticks) {
    GraphTick t;
    t.value = v;
    t.position = MapToPixel(settings, l, settings.xMin, v).y;
    t.labelLeft = l.left - l.yLabel.width - 5;
    t.labelTop = t.position - h / 2;
    // A label off the plot is left out; its tick stays.
    if (t.position >= l.top && t.position <= l.bottom - h / 2) t.label = Label("%.2f", v);
    ticks.push_back(std::move(t));
  }
  return ticks;
}

void CViewKOPR::DrawMagnitudeGrid(QPainter& p) {
  const GraphLayout& l = Layout();
  p.save();
  p.setPen(QPen(Qt::gray, 1, Qt::DotLine));
  for (const GraphTick& t : magnitudeTicks_) p.drawLine(l.left, t.position, l.right, t.position);
  p.restore();
}

void CViewKOPR::DrawRightScale(QPainter& p, const Scale& s) {
  const GraphLayout& l = Layout();
  p.setPen(QPen(Qt::black, 1));
  p.setFont(Objects().tickFont);
  for (const RightLabel& label : afrhoLabels_) {
    const int y = AfrhoPixel(s, label.value);
    p.drawLine(l.right, y, l.right + kRightGap, y);
    p.drawText(QRect(l.right + kRightGap, y - 10, l.width - l.right, 20),
               Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(label.text));
  }
  p.save();
  p.setPen(kAfrhoColor);
  p.setFont(Objects().axisFont);
  p.translate((afrhoTitle_.first + afrhoTitle_.second) / 2, (l.top + l.bottom) / 2);
  p.rotate(-90);
  p.drawText(QRect(-100, -20, 200, 40), Qt::AlignCenter, QString(kAfrhoTitle));
  p.restore();
}

void CViewKOPR::DrawDots(QPainter& p, const Scale& s) {
  std::lock_guard lock(mutex_);
  const GraphLayout& l = Layout();
  const auto inside = [&](int x, int y) {
    return x >= l.left + 2 && x <= l.right - 2 && y >= l.top + 2 && y <= l.bottom - 2;
  };
  for (const bool magnitude : {true, false}) {
    const QColor colour = magnitude ? kMagnitudeColor : kAfrhoColor;
    p.setPen(QPen(colour, 2));
    p.setBrush(colour);
    bool previousDrawn = false;
    QPoint previous;
    for (const ApertureProfilePoint& pt : data_.points) {
      const GraphPixel m = MapToPixel(settings, l, pt.x, pt.magnitude);
      const QPoint at(m.x, magnitude ? m.y : AfrhoPixel(s, pt.afrho));
      if (!inside(at.x(), at.y())) {
        previousDrawn = false;
        continue;
      }
      const int r = (magnitude ? pt.magnitudeMarked : pt.afrhoMarked) ? 7 : 3;
      p.drawEllipse(at, r, r);
      if (settings.connectPoints && previousDrawn) p.drawLine(previous, at);
      previous = at;
      previousDrawn = true;
    }
  }
}

void CViewKOPR::DrawReadout(QPainter& p) {
  p.setFont(Objects().tickFont);
  const QString text = QString::fromStdString(readout_).replace("\r\n", "\n");
  const QRect box = p.boundingRect(QRect(pressX_ + 12, pressY_ + 12, 400, 200), Qt::AlignLeft, text)
                        .adjusted(-4, -4, 4, 4);
  p.setPen(Qt::black);
  p.setBrush(QColor(255, 255, 225));
  p.drawRect(box);
  p.drawText(box.adjusted(4, 4, -4, -4), Qt::AlignLeft, text);
}

void CViewKOPR::Press(int x, int y) {
  const GraphLayout& l = Layout();
  if (x < l.left || x > l.right || y < l.top || y > l.bottom) return;
  pressed_ = true;
  pressX_ = x;
  pressY_ = y;
  std::lock_guard lock(mutex_);
  const Scale s = AfrhoScale();
  const ProfileSnap snap = SnapApertureProfile(data_, x, y, [&](const ApertureProfilePoint& pt) {
    const GraphPixel m = MapToPixel(settings, l, pt.x, pt.magnitude);
    return std::array<int, 4>{m.x, m.y, m.x, AfrhoPixel(s, pt.afrho)};
  });
  const double h = double(y - l.top) / std::max(1, l.bottom - l.top);
  const double magnitude = settings.yMin + (settings.yMax - settings.yMin) * h;
  const double afrho = s.lower + (s.upper - s.lower) * (1 - h);
  const double px =
      double(x - l.left) / std::max(1, l.right - l.left) * (settings.xMax - settings.xMin) +
      settings.xMin;
  readout_ = ApertureProfileReadout(data_, snap, px, magnitude, afrho);
  Invalidate(false);
}

void CViewKOPR::ReleasePress() {
  pressed_ = false;
  readout_.clear();
  {
    std::lock_guard lock(mutex_);
    for (ApertureProfilePoint& pt : data_.points) pt.magnitudeMarked = pt.afrhoMarked = false;
  }
  Invalidate(false);
}

bool CViewKOPR::OnMouseEvent(QEvent& event) {
  if (event.type() != QEvent::MouseButtonPress && event.type() != QEvent::MouseButtonRelease)
    return false;
  const auto& mouse = static_cast<QMouseEvent&>(event);
  if (mouse.button() != Qt::LeftButton) return false;
  if (event.type() == QEvent::MouseButtonPress)
    Press(static_cast<int>(mouse.position().x()), static_cast<int>(mouse.position().y()));
  else
    ReleasePress();
  return true;
}
