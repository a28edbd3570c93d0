#include "charts/ui/graph_ctrl_base.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "charts/ui/drawn_control.h"
#include "charts/ui/framed_rect.h"
#include "foundation/printf_text.h"
#include "platform/message_box.h"
#include "viewer/ui/widget_event_hook.h"

namespace {

constexpr int kLegendPoints = 12, kMessagePoints = 9, kTitlePoints = 11, kTickPoints = 9,
              kAxisPoints = 9;

// Line breaks are "\r\n" in the program's texts.
QString Text(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())).replace("\r\n", "\n");
}

QFont ConsolasAt(int points, int dpiY) {
  QFont font("Consolas");
  font.setStyleHint(QFont::Monospace);
  font.setPixelSize(std::max(1, points * dpiY / 72));
  return font;
}

int DpiOf(const QWidget* widget) {
  if (widget) return widget->logicalDpiY();
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? static_cast<int>(screen->logicalDotsPerInchY()) : 96;
}

TextSize AtLeast(TextSize s, int extent) {
  return {std::max(s.width, extent), std::max(s.height, extent)};
}

}  // namespace

CGraphCtrlBase::CGraphCtrlBase() = default;

CGraphCtrlBase::~CGraphCtrlBase() {
  hook_.reset();
  ReleaseDrawingObjects();
}

void CGraphCtrlBase::PreSubclassWindow() {
  hook_ = HookDrawnControl(
      *this, [this](QEvent& e) { return OnMouseEvent(e) || RouteDrawnControlPaint(e, *this); });
}

TextSize CGraphCtrlBase::Measure(const QFont& font, std::string_view text) const {
  const QRect r = QFontMetrics(font).boundingRect(QRect(0, 0, 100000, 100000),
                                                  Qt::AlignLeft | Qt::AlignTop, Text(text));
  return {r.width(), r.height()};
}

TextSize CGraphCtrlBase::XLabelSize() const {
  const TextSize a = Measure(objects_->tickFont, GraphXLabel(settings, settings.xMin));
  const TextSize b = Measure(objects_->tickFont, GraphXLabel(settings, settings.xMax));
  return AtLeast({std::max(a.width, b.width), std::max(a.height, b.height)}, MinLabelExtent());
}

TextSize CGraphCtrlBase::YLabelSize() const {
  const TextSize a = Measure(objects_->tickFont, GraphYLabel(settings, settings.yMin));
  const TextSize b = Measure(objects_->tickFont, GraphYLabel(settings, settings.yMax));
  return AtLeast({std::max(a.width, b.width), std::max(a.height, b.height)}, MinLabelExtent());
}

GraphMeasures CGraphCtrlBase::MeasureLayout() const {
  GraphMeasures m;
  m.width = objects_->picture.width();
  m.height = objects_->picture.height();
  m.yLabel = YLabelSize();
  m.axisTextHeight = Measure(objects_->axisFont, "test").height;
  m.titleHeight = Measure(objects_->titleFont, "test").height;
  m.legendHeading = Measure(objects_->legendFont, "Comp#");
  m.legendNumber = Measure(objects_->legendFont, PrintfText("%i", settings.legendCount));
  return m;
}

void CGraphCtrlBase::CreateDrawingObjects() {
  if (objects_) return;
  const platform::ui::Rect r = GetWindowRect();
  auto o = std::make_unique<DrawingObjects>();
  o->picture = QImage(std::max(1, r.Width()), std::max(1, r.Height()), QImage::Format_RGB32);
  const int dpi = DpiOf(GetWidget());
  o->legendFont = ConsolasAt(kLegendPoints, dpi);
  o->messageFont = ConsolasAt(kMessagePoints, dpi);
  o->titleFont = ConsolasAt(kTitlePoints, dpi);
  o->tickFont = ConsolasAt(kTickPoints, dpi);
  o->axisFont = ConsolasAt(kAxisPoints, dpi);
  objects_ = std::move(o);
  layout_ = ComputeGraphLayout(settings, MeasureLayout());
  if (symbols.Count() == 0) LoadSymbols();
}

void CGraphCtrlBase::LoadSymbolStrip(std::string_view path, int count, std::string_view failure) {
  if (symbols.Load(path, count) || symbolFailureShown_) return;
  symbolFailureShown_ = true;
  platform::MessageBox({}, std::string(failure), "Error", platform::MB_OK);
}

void CGraphCtrlBase::ReleaseDrawingObjects() {
  objects_.reset();
}

void CGraphCtrlBase::Redraw() {
  ReleaseDrawingObjects();
  CreateDrawingObjects();
  Invalidate(false);
}

void CGraphCtrlBase::OnSize(int, int, int) {
  if (!objects_) return;
  Redraw();
}

const QImage& CGraphCtrlBase::Render() {
  CreateDrawingObjects();
  QPainter p(&objects_->picture);
  p.setPen(Qt::black);
  p.setBrush(BackgroundColor());
  p.setBackground(BackgroundColor());
  DrawFramedRect(p, 0, 0, objects_->picture.width(), objects_->picture.height());
  if (settings.messageMode) {
    DrawMessage(p);
  } else if (HasPoints()) {
    DrawGraph(p);
  } else {
    settings.message = std::string(EmptyGraphText());
    DrawMessage(p);
  }
  return objects_->picture;
}

bool CGraphCtrlBase::OnPaint(QPainter& painter) {
  painter.drawImage(0, 0, Render());
  return true;
}

void CGraphCtrlBase::DrawText(QPainter& p, const QFont& font, int x, int y, std::string_view text) {
  p.setFont(font);
  p.setPen(Qt::black);
  p.setBackgroundMode(Qt::OpaqueMode);
  const TextSize s = Measure(font, text);
  p.drawText(QRect(x, y, s.width, s.height), Qt::AlignLeft | Qt::AlignTop, Text(text));
  p.setBackgroundMode(Qt::TransparentMode);
}

void CGraphCtrlBase::DrawMessage(QPainter& p) {
  const TextSize s = Measure(objects_->messageFont, settings.message);
  DrawText(p, objects_->messageFont, (layout_.width - s.width) / 2, (layout_.height - s.height) / 2,
           settings.message);
}

void CGraphCtrlBase::ResetPlot() {
  ReleaseDrawingObjects();
  settings.xMin = settings.yMin = 0.0;
  settings.xMax = settings.yMax = 1.0;
  settings.showFittedLine = false;
  settings.lineSlope = settings.lineIntercept = 0.0;
}

void CGraphCtrlBase::DrawAxes(QPainter& p) {
  DrawTitle(p);
  DrawFrame(p);
  const std::vector<GraphTick> yTicks = ComputeYTicks(settings, layout_, YLabelSize().height);
  const std::vector<GraphTick> xTicks = ComputeXTicks(settings, layout_, XLabelSize().width);
  DrawTicks(p, xTicks, yTicks);
  DrawTickLabels(p, xTicks, yTicks);
  DrawAxisTexts(p);
}

void CGraphCtrlBase::DrawTitle(QPainter& p) {
  if (!settings.showTitle) return;
  const TextSize s = Measure(objects_->titleFont, settings.title);
  DrawText(p, objects_->titleFont, (layout_.width - s.width) / 2, kGraphTitleTop, settings.title);
}

void CGraphCtrlBase::DrawFrame(QPainter& p) {
  p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::SquareCap));
  const GraphLayout& l = layout_;
  p.drawLine(l.left, l.bottom, l.right, l.bottom);
  p.drawLine(l.left, l.top, l.right, l.top);
  p.drawLine(l.left, l.top, l.left, l.bottom);
  p.drawLine(l.right, l.top, l.right, l.bottom);
}

void CGraphCtrlBase::DrawTicks(QPainter& p, const std::vector<GraphTick>& xTicks,
                               const std::vector<GraphTick>& yTicks) {
  p.setPen(QPen(Qt::black, 1));
  const GraphLayout& l = layout_;
  for (const GraphTick& t : xTicks)
    p.drawLine(t.position, l.bottom - l.xTickLength, t.position, l.bottom);
  for (const GraphTick& t : yTicks)
    p.drawLine(l.left, t.position, l.left + l.yTickLength, t.position);
}

void CGraphCtrlBase::DrawTickLabels(QPainter& p, const std::vector<GraphTick>& xTicks,
                                    const std::vector<GraphTick>& yTicks) {
  if (!settings.showTickLabels) return;
  for (const GraphTick& t : xTicks)
    DrawText(p, objects_->tickFont, t.labelLeft, t.labelTop, t.label);
  for (const GraphTick& t : yTicks)
    DrawText(p, objects_->tickFont, t.labelLeft, t.labelTop, t.label);
}

void CGraphCtrlBase::DrawAxisTexts(QPainter& p) {
  if (!settings.showAxisLabels) return;
  const GraphLayout& l = layout_;
  const TextSize x = Measure(objects_->axisFont, settings.xAxisText);
  const int below = settings.showTickLabels ? l.yLabel.height : 0;
  DrawText(p, objects_->axisFont, l.left + (l.right - l.left - x.width) / 2, l.bottom + 10 + below,
           settings.xAxisText);
  // Reads bottom to top, centred on the plot's height, its glyph tops towards the left edge.
  const TextSize y = Measure(objects_->axisFont, settings.yAxisText);
  const int edge = settings.showTickLabels ? 5 : (l.left + 5) / 2;
  p.save();
  p.translate(edge, (l.top + l.bottom) / 2 + y.width / 2);
  p.rotate(-90);
  DrawText(p, objects_->axisFont, 0, 0, settings.yAxisText);
  p.restore();
}

void CGraphCtrlBase::DrawLegend(QPainter& p) {
  if (!settings.showLegend) return;
  const GraphLayout& l = layout_;
  const int boxLeft = l.right + kGraphLegendGap;
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::white);
  DrawFramedRect(p, boxLeft, l.top, boxLeft + l.legendWidth, l.bottom);
  for (int k = 0; k < 3; ++k) {
    p.drawLine(l.right + 24, l.bottom + k, l.right + 23 + l.legendWidth, l.bottom + k);
    p.drawLine(boxLeft + l.legendWidth + k, l.bottom + 2, boxLeft + l.legendWidth + k, l.top + 3);
  }
  std::string text = "Comp#";
  for (int i = 1; i <= l.legendLines; ++i) text += PrintfText("\r\n%i", i);
  DrawText(p, objects_->legendFont, l.right + 52, l.top + 5, text);
  const int h = Measure(objects_->legendFont, text).height;
  const int lines = l.legendLines + 1;
  for (int i = 1; i <= std::min(l.legendLines, settings.legendCount); ++i) {
    int w = 0, ch = 0;
    const MemoryBitmap* cell = symbols.GetSymbol(i, false, LegendOutlineSize(), w, ch);
    if (!cell) continue;
    const int y =
        static_cast<int>(i * h / static_cast<double>(lines) + l.top + 5 + h / (2.0 * lines));
    TransparentBlt(p, l.right + 22, y - ch / 2, w, ch, *cell);
  }
}
