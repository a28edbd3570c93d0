#include "charts/ui/view_kopr.h"

#include <QMouseEvent>
#include <QPainter>
#include <array>
#include <cmath>

#include "foundation/printf_text.h"

namespace {

const QColor kMagnitudeColor(255, 0, 0);
const QColor kAfrhoColor(0, 0, 255);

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
  }
  DrawTitle(p);
  DrawFrame(p);
  GraphLayout& l = MutableLayout();
  const int h = YLabelSize().height;
  ComputeYTicks(settings, l, h);  // the layout's vertical pixel range
  const std::vector<GraphTick> xTicks = ComputeXTicks(settings, l, XLabelSize().width);
  magnitudeTicks_ = MagnitudeTicks(magnitudes, h);
  DrawTicks(p, xTicks, magnitudeTicks_);
  DrawMagnitudeGrid(p);
  DrawTickLabels(p, xTicks, magnitudeTicks_);
  p.setPen(kMagnitudeColor);
  DrawAxisTexts(p);
  DrawRightScale(p, afrho);
  DrawDots(p, afrho);
  if (pressed_) DrawReadout(p);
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
  const double step = data_.afrhoPlain ? (s.upper - s.lower) / 5 : data_.afrhoStep;
  p.setPen(QPen(Qt::black, 1));
  p.setFont(Objects().tickFont);
  int widest = 0;
  for (double v = s.lower; v <= s.upper + step * 1e-6; v += step) {
    const int y = AfrhoPixel(s, v);
    p.drawLine(l.right, y, l.right + 10, y);
    const std::string text = Label("%.0f", v);
    widest = std::max(widest, Measure(Objects().tickFont, text).width);
    p.drawText(QRect(l.right + 5, y - 10, l.width - l.right, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromStdString(text));
  }
  p.save();
  p.setPen(kAfrhoColor);
  p.setFont(Objects().axisFont);
  p.translate(std::min(l.width - 4, l.right + widest + 24), (l.top + l.bottom) / 2);
  p.rotate(-90);
  p.drawText(QRect(-100, -20, 200, 20), Qt::AlignCenter, "Afrho (cm)");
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
