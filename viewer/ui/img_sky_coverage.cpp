#include "viewer/ui/img_sky_coverage.h"

#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QWidget>
#include <algorithm>

#include "charts/ui/drawn_control.h"
#include "foundation/printf_text.h"
#include "viewer/ui/widget_event_hook.h"

namespace {

const QColor kGridColor(0x40, 0x40, 0x40);
const QColor kEclipticColor(240, 0, 0);
const QColor kGalacticColor(0, 0, 240);
constexpr int kOverlayPenWidth = 3;
constexpr int kGridCells = 24;
constexpr int kHourStep = 3;
constexpr int kDecSteps = 8;
constexpr int kLabelGap = 2;
constexpr int kHighlightExtra = 6;
constexpr int kSquareExtra = 2;

QFont ConsolasFont(int points, int dpi) {
  QFont font("Consolas");
  font.setStyleHint(QFont::Monospace);
  font.setPixelSize(std::max(1, points * dpi / 72));
  return font;
}

QString Text(const std::string& s) {
  return QString::fromStdString(s);
}

}  // namespace

struct CImgSkyCoverage::DrawingObjects {
  QImage bitmap;
  QFont title, label;
};

CImgSkyCoverage::CImgSkyCoverage() = default;
CImgSkyCoverage::~CImgSkyCoverage() = default;

void CImgSkyCoverage::PreSubclassWindow() {
  DrawnControlMouse mouse;
  mouse.leftUp = [this](platform::ui::Point p) { OnLButtonUp(p); };
  hook_ = HookDrawnControl(*this, [this, mouse](QEvent& event) {
    return RouteDrawnControlPaint(event, *this) || RouteDrawnControlMouse(event, mouse);
  });
}

void CImgSkyCoverage::CreateDrawingObjects(const QPaintDevice* device) {
  if (IsWindow()) {
    const platform::ui::Rect r = GetWindowRect();
    width_ = std::max(1, r.Width());
    height_ = std::max(1, r.Height());
  }
  if (!device) device = GetWidget();
  const int dpi = device ? device->logicalDpiY() : 96;
  auto objects = std::make_unique<DrawingObjects>();
  objects->bitmap = QImage(width_, height_, QImage::Format_RGB32);
  objects->title = ConsolasFont(titlePoints_, dpi);
  objects->label = ConsolasFont(labelPoints_, dpi);
  objects_ = std::move(objects);
}

void CImgSkyCoverage::RecreateSurface() {
  objects_.reset();
  CreateDrawingObjects(nullptr);
  Invalidate(false);
}

void CImgSkyCoverage::OnSize(int type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  if (objects_) RecreateSurface();
}

SkyPlotArea CImgSkyCoverage::Area() const {
  return SkyCoveragePlotArea(width_, height_, margins_);
}

void CImgSkyCoverage::OnLButtonUp(platform::ui::Point p) {
  const SkyPlotArea a = Area();
  if (!IsInsidePlot(a, p.x, p.y) || !onSelectAt) return;
  const SkyPosition sky = PlotToSky(a, p.x, p.y);
  onSelectAt(sky.ra, sky.dec);
}

const QImage& CImgSkyCoverage::Render(const QPaintDevice* device) {
  if (!objects_) CreateDrawingObjects(device);
  QImage& bitmap = objects_->bitmap;
  QPainter p(&bitmap);
  const SkyPlotArea a = Area();
  p.fillRect(bitmap.rect(), Qt::white);
  p.fillRect(a.left, a.top, a.width, a.height, Qt::black);
  DrawGrid(p, a);
  DrawOverlays(p, a);
  DrawLabels(p, a);
  DrawFootprints(p, a);
  return bitmap;
}

void CImgSkyCoverage::DrawGrid(QPainter& p, const SkyPlotArea& a) {
  p.setPen(QPen(kGridColor, 1));
  for (int k = 0; k <= kGridCells; ++k) {
    const int x = a.left + k * a.width / kGridCells;
    const int y = a.top + k * a.height / kGridCells;
    p.drawLine(x, a.top, x, a.top + a.height);
    p.drawLine(a.left, y, a.left + a.width, y);
  }
}

void CImgSkyCoverage::DrawOverlays(QPainter& p, const SkyPlotArea& a) {
  if (options_.showEcliptic) {
    p.setPen(QPen(kEclipticColor, kOverlayPenWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPolygon line;
    for (const SkyPixel& point : EclipticLine(a)) line << QPoint(point.x, point.y);
    p.drawPolyline(line);
  }
  if (options_.showGalacticPlane) {
    p.setPen(QPen(kGalacticColor, kOverlayPenWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const SkyPlotSegment& s : GalacticPlaneSegments(a))
      p.drawLine(s.from.x, s.from.y, s.to.x, s.to.y);
  }
}

void CImgSkyCoverage::DrawLabels(QPainter& p, const SkyPlotArea& a) {
  p.setPen(QPen(Qt::black, 1));
  const int bottom = a.top + a.height;
  const int titleHeight = QFontMetrics(objects_->title).height();
  p.setFont(objects_->title);
  for (int h = 0; h <= 24; h += kHourStep) {
    const int x = SkyToPixel(a, h * 15.0, 0.0).x;
    p.drawText(QRect(x - a.width, bottom + kLabelGap, 2 * a.width, titleHeight), Qt::AlignHCenter,
               Text(PrintfText("%i", h)));
  }
  p.drawText(QRect(a.left, bottom + kLabelGap + titleHeight, a.width, titleHeight),
             Qt::AlignHCenter, horizontalTitle_);

  p.setFont(objects_->label);
  const int labelHeight = QFontMetrics(objects_->label).height();
  for (int k = 0; k <= kDecSteps; ++k) {
    const double dec = -90.0 + k * 180.0 / kDecSteps;
    const int y = SkyToPixel(a, 0.0, dec).y;
    p.drawText(QRect(0, y - labelHeight / 2, a.left - kLabelGap * 2, labelHeight),
               Qt::AlignRight | Qt::AlignVCenter, Text(PrintfText("%5.1f", dec)));
  }

  p.setFont(objects_->title);
  p.save();
  p.translate(kLabelGap, a.top + a.height / 2);
  p.rotate(-90.0);
  p.drawText(QRect(-a.height / 2, 0, a.height, titleHeight), Qt::AlignHCenter, verticalTitle_);
  p.restore();
}

void CImgSkyCoverage::DrawFootprints(QPainter& p, const SkyPlotArea& a) {
  const int s = options_.plotSize;
  for (const SkyFootprint& f : footprints_) {
    const SkyPixel c = SkyToPixel(a, f.ra, f.dec);
    if (f.highlighted) {
      p.setPen(QPen(Qt::yellow, 1, Qt::DashLine));
      p.setBrush(Qt::green);
      p.drawEllipse(QPoint(c.x, c.y), s + kHighlightExtra, s + kHighlightExtra);
    }
    const int half = s + kSquareExtra;
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(c.x - half, c.y - half, 2 * half, 2 * half);
  }
}

bool CImgSkyCoverage::OnPaint(QPainter& painter) {
  painter.drawImage(0, 0, Render(painter.device()));
  return true;
}
