#include "charts/ui/view_multi_range.h"

#include <QPainter>

namespace {

const QColor kResultColor(255, 0, 0);
constexpr int kDotRadius = 3;

}  // namespace

CViewMultiRange::CViewMultiRange() {
  settings.title = "Range vs. RMSE";
  settings.xAxisText = "Range (Earth radii)";
  settings.yAxisText = "RMSE";
  settings.xLabelFormat = "%.0f";
  settings.yLabelFormat = "%.7f";
  settings.connectPoints = true;
  settings.messageMode = false;
}

CViewMultiRange::~CViewMultiRange() {
  ReleaseDrawingObjects();
}

void CViewMultiRange::AddResult(double range, double rmse, double eccentricity, double revsPerDay,
                                std::string_view line1, std::string_view line2) {
  std::lock_guard lock(mutex_);
  AddMultiRangeResult(data_, range, rmse, eccentricity, revsPerDay, line1, line2);
}

void CViewMultiRange::SetXRange(double xMin, double xMax) {
  std::lock_guard lock(mutex_);
  data_.xMin = xMin;
  data_.xMax = xMax;
}

void CViewMultiRange::SetRmseRange(double low, double high) {
  std::lock_guard lock(mutex_);
  data_.rmseLow = low;
  data_.rmseHigh = high;
}

MultiRangeData CViewMultiRange::Data() const {
  std::lock_guard lock(mutex_);
  return data_;
}

void CViewMultiRange::RedrawGraph() {
  {
    std::lock_guard lock(mutex_);
    settings.xMin = data_.xMin;
    settings.xMax = data_.xMax;
    settings.yMin = data_.rmseLow;
    settings.yMax = data_.rmseHigh;
  }
  Redraw();
}

bool CViewMultiRange::HasPoints() const {
  std::lock_guard lock(mutex_);
  return !data_.results.empty();
}

void CViewMultiRange::DrawGraph(QPainter& p) {
  DrawAxes(p);
  DrawResults(p);
}

void CViewMultiRange::DrawResults(QPainter& p) {
  std::lock_guard lock(mutex_);
  p.setPen(QPen(kResultColor, 2));
  p.setBrush(kResultColor);
  bool previousDrawn = false;
  GraphPixel previous;
  for (const MultiRangeResult& r : data_.results) {
    const GraphPixel px = MapToPixel(settings, Layout(), r.range, r.rmse);
    if (!InsidePlotForPoints(Layout(), px)) {
      previousDrawn = false;
      continue;
    }
    p.drawEllipse(QPoint(px.x, px.y), kDotRadius, kDotRadius);
    if (settings.connectPoints && previousDrawn) p.drawLine(previous.x, previous.y, px.x, px.y);
    previous = px;
    previousDrawn = true;
  }
}
