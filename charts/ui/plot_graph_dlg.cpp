#include "charts/ui/plot_graph_dlg.h"

#include <QPainter>
#include <QSlider>
#include <cstdlib>

#include "charts/ui/framed_rect.h"
#include "foundation/printf_text.h"
#include "platform/ui/qt_color.h"

using namespace platform::ui;

namespace {

constexpr int kTemplate = 437;
constexpr int kThresholdEdit = 1180;
constexpr int kMinSamplesEdit = 1325;
constexpr int kMinPercentEdit = 1326;
constexpr int kAboveRadio = 1465;
constexpr int kBelowRadio = 1466;
constexpr int kFirstDirectionRadio = 1485;  // to 1488, in direction order
constexpr int kDirectionRadios = 4;
constexpr int kUpdateButton = 1472;
constexpr int kMinYSlider = 1105;
constexpr int kMaxYSlider = 1106;
constexpr int kMinXSlider = 1482;
constexpr int kMaxXSlider = 1483;
constexpr COLORREF kThresholdColor = 0x0000FF;
constexpr int kTextFlags = Qt::AlignTop | Qt::TextDontClip;

void DrawLabels(QPainter& p, const PlotGraph& plot) {
  const int h = PlotAreaBottom(plot);
  for (int i = 0; i < XLabelCount(plot); ++i) {
    p.drawText(QRect(plot.leftMargin + 50 * i, h + 7, 50, 20), Qt::AlignLeft | kTextFlags,
               QString::fromStdString(PrintfText("%.1f", XLabelValue(plot, i))));
  }
  for (int i = 0; i < YLabelCount(plot); ++i) {
    const int d = h - 20 * i + 12;
    p.drawText(QRect(5, d - 20, plot.leftMargin - 3 - 5, 20), Qt::AlignRight | kTextFlags,
               QString::fromStdString(PrintfText("%.1f", YLabelValue(plot, i))));
  }
}

void DrawPoints(QPainter& p, const PlotGraph& plot) {
  const int s = plot.pointHalfSize;
  for (const PlotPoint& point : plot.points) {
    const auto px = PlotValueToPixel(plot, point.x, point.y);
    if (px && InPlotArea(plot, *px)) DrawFramedRect(p, px->x - s, px->y - s, px->x + s, px->y + s);
  }
}

void DrawCursorAndThreshold(QPainter& p, const PlotGraph& plot) {
  const int h = PlotAreaBottom(plot);
  const PlotPixel c = ClampToPlotArea(plot, {plot.cursorX, plot.cursorY});
  p.drawText(QRect(5, h + 30, plot.width - 10, 50), Qt::AlignLeft | kTextFlags,
             QString::fromStdString(CursorReadOut(plot)));
  p.drawLine(plot.leftMargin, c.y, plot.width, c.y);
  p.drawLine(c.x, 0, c.x, h);
  p.drawText(QRect(5, h + 30, plot.width - 10, 50), Qt::AlignRight | kTextFlags,
             QString::fromStdString(ThresholdText(plot)));
  if (const auto line = ThresholdLine(plot)) {
    p.setPen(QPen(ToQColor(kThresholdColor), 1, Qt::DashLine));
    p.drawLine(line->from.x, line->from.y, line->to.x, line->to.y);
  }
}

}  // namespace

void DrawPlot(const PlotGraph& plot, QImage& image) {
  QPainter p(&image);
  p.setPen(Qt::black);
  p.setBrush(Qt::white);
  DrawFramedRect(p, 0, 0, plot.width, plot.height);
  const int h = PlotAreaBottom(plot);
  p.drawLine(plot.leftMargin, h, plot.width, h);
  p.drawLine(plot.leftMargin, 0, plot.leftMargin, h);
  DrawLabels(p, plot);
  DrawPoints(p, plot);
  DrawCursorAndThreshold(p, plot);
}

CPlotGraphDlg::CPlotGraphDlg(CWnd* owner) : CMyDialog(kPlacementVersion, kTemplate, owner) {
  AddCommandHandler(kAboveRadio, [this] { SetBelow(false); });
  AddCommandHandler(kBelowRadio, [this] { SetBelow(true); });
  for (int i = 0; i < kDirectionRadios; ++i)
    AddCommandHandler(kFirstDirectionRadio + i, [this, i] { SetSearchDirection(i); });
  AddCommandHandler(kUpdateButton, [this] { OnUpdate(); });
}

CPlotGraphDlg::~CPlotGraphDlg() {
  ClearPoints();
}

void CPlotGraphDlg::DoDataExchange() {
  BindControl(kMinYSlider, minY_);
  BindControl(kMaxYSlider, maxY_);
  BindControl(kMinXSlider, minX_);
  BindControl(kMaxXSlider, maxX_);
  // Small positions of a vertical slider at its top, as the range arithmetic expects.
  for (CSliderCtrl* slider : {&minY_, &maxY_}) {
    if (auto* s = qobject_cast<QSlider*>(slider->GetWidget())) {
      s->setInvertedAppearance(true);
      s->setInvertedControls(true);
    }
  }
}

void CPlotGraphDlg::ClearPoints() {
  plot_.points.clear();
}

void CPlotGraphDlg::AddPoint(double x, double y) {
  plot_.points.push_back({x, y});
}

void CPlotGraphDlg::SetAxisNames(std::string_view x, std::string_view y) {
  SetPlotAxisNames(plot_, x, y);
  SetWindowText(PlotCaption(plot_));
}

void CPlotGraphDlg::ComputeRanges(std::span<const PlotPoint> points, double& xMin, double& yMin,
                                  double& xMax, double& yMax) {
  ComputePlotRanges(points, xMin, yMin, xMax, yMax);
}

void CPlotGraphDlg::UpdateScrollBars() {
  const PlotSliders s = PlotSlidersFromRanges(plot_);
  minX_.SetRange(s.xLow, s.xHigh);
  maxX_.SetRange(s.xLow, s.xHigh);
  minY_.SetRange(s.yLow, s.yHigh);
  maxY_.SetRange(s.yLow, s.yHigh);
  minX_.SetPos(s.minX);
  maxX_.SetPos(s.maxX);
  minY_.SetPos(s.minY);
  maxY_.SetPos(s.maxY);
}

void CPlotGraphDlg::ComputeThreshold() {
  ComputePlotThreshold(plot_);
}

void CPlotGraphDlg::ShowThreshold() {
  SetDlgItemText(kThresholdEdit, PrintfText("%f", plot_.threshold));
  SetDlgItemText(kMinSamplesEdit, PrintfText("%i", plot_.minSamples));
  SetDlgItemText(kMinPercentEdit, PrintfText("%f", plot_.minFraction * 100.0));
  CheckRadios();
}

void CPlotGraphDlg::Redraw() {
  Invalidate(false);
}

void CPlotGraphDlg::CheckRadios() {
  CheckDlgButton(kAboveRadio, plot_.below ? BST_UNCHECKED : BST_CHECKED);
  CheckDlgButton(kBelowRadio, plot_.below ? BST_CHECKED : BST_UNCHECKED);
  for (int i = 0; i < kDirectionRadios; ++i) {
    CheckDlgButton(kFirstDirectionRadio + i,
                   plot_.searchDirection == i ? BST_CHECKED : BST_UNCHECKED);
  }
}

void CPlotGraphDlg::SetBelow(bool below) {
  plot_.below = below;
  CheckRadios();
}

void CPlotGraphDlg::SetSearchDirection(int direction) {
  plot_.searchDirection = direction;
  CheckRadios();
}

void CPlotGraphDlg::OnUpdate() {
  plot_.threshold = std::atof(GetDlgItemText(kThresholdEdit).c_str());
  plot_.minSamples = std::atoi(GetDlgItemText(kMinSamplesEdit).c_str());
  plot_.minFraction = std::atof(GetDlgItemText(kMinPercentEdit).c_str()) / 100.0;
  ComputeThreshold();
  Redraw();
}

void CPlotGraphDlg::OnHScroll(int code, int position, CWnd* bar) {
  PlotSliders s;
  s.yHigh = minY_.GetRangeMax();
  s.minY = minY_.GetPos();
  s.maxY = maxY_.GetPos();
  s.minX = minX_.GetPos();
  s.maxX = maxX_.GetPos();
  struct Bound {
    CSliderCtrl* slider;
    PlotSlider which;
    int* position;
  } const bounds[] = {{&minY_, PlotSlider::kMinY, &s.minY},
                      {&maxY_, PlotSlider::kMaxY, &s.maxY},
                      {&minX_, PlotSlider::kMinX, &s.minX},
                      {&maxX_, PlotSlider::kMaxX, &s.maxX}};
  for (const Bound& b : bounds) {
    if (bar != b.slider) continue;
    *b.position = position;  // the position it is moving to
    ApplyPlotSlider(plot_, b.which, s);
    b.slider->SetPos(*b.position);
    Redraw();
  }
  CMyDialog::OnHScroll(code, position, bar);
}

void CPlotGraphDlg::OnMouseMove(unsigned flags, Point point) {
  plot_.cursorX = point.x;
  plot_.cursorY = point.y;
  Redraw();
  CMyDialog::OnMouseMove(flags, point);
}

bool CPlotGraphDlg::OnPaint(QPainter& painter) {
  if (drawing_.isNull()) drawing_ = QImage(plot_.width, plot_.height, QImage::Format_RGB32);
  DrawPlot(plot_, drawing_);
  painter.drawImage(0, 0, drawing_);
  return true;
}
