#include "tracker/ui/my_eval_result_ctrl.h"

#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "platform/ui/qt_color.h"
#include "viewer/ui/widget_event_hook.h"

using platform::ui::ToQColor;

namespace {

constexpr platform::ui::COLORREF kHoverBorder = 0x0000FF;
constexpr platform::ui::COLORREF kBackground = 0xFFFFFF;
constexpr int kGridSide = kEvalMapPitch * (kEvalMapCells - 1) + kEvalMapCellSize;

int LogicalDpiY(const QPaintDevice* device) {
  if (device) return device->logicalDpiY();
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? static_cast<int>(screen->logicalDotsPerInchY()) : 96;
}

QString Text(const std::string& s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QFont Consolas(int points, int dpi) {
  QFont font("Consolas");
  font.setStyleHint(QFont::Monospace);
  font.setPixelSize(std::max(1, points * dpi / 72));
  return font;
}

QRect CellRect(const EvalMapCellIndex& cell) {
  return QRect(kEvalMapLeft + kEvalMapPitch * cell.column, kEvalMapTop + kEvalMapPitch * cell.row,
               kEvalMapCellSize, kEvalMapCellSize);
}

}  // namespace

struct CMyEvalResultCtrl::DrawingObjects {
  QImage bitmap;
  QFont title, axisName, numbers, footer;
};

CMyEvalResultCtrl::CMyEvalResultCtrl() = default;
CMyEvalResultCtrl::~CMyEvalResultCtrl() = default;

void CMyEvalResultCtrl::PreSubclassWindow() {
  QWidget* widget = GetWidget();
  if (!widget) return;
  widget->setCursor(Qt::ArrowCursor);
  widget->setMouseTracking(true);
  hook_ = std::make_unique<WidgetEventHook>(*widget, [this](QEvent& event) {
    if (event.type() == QEvent::MouseMove) {
      const auto& m = static_cast<QMouseEvent&>(event);
      const QPoint at = m.position().toPoint();
      OnMouseMove(0, platform::ui::Point{at.x(), at.y()});
      return true;
    }
    if (event.type() != QEvent::Paint) return false;
    QPainter painter(GetWidget());
    return OnPaint(painter);
  });
}

void CMyEvalResultCtrl::SetSteps(std::span<const ThresholdStepResult> steps) {
  map_.SetSteps(steps);
}

std::string CMyEvalResultCtrl::FooterText() const {
  return hovered_ ? HoverText(map_.At(*hovered_)) : std::string();
}

void CMyEvalResultCtrl::OnMouseMove(unsigned, platform::ui::Point point) {
  const std::optional<EvalMapCellIndex> cell = CellAtPoint(point.x, point.y);
  if (cell == hovered_) return;
  hovered_ = cell;
  Invalidate(false);
}

void CMyEvalResultCtrl::CreateDrawingObjects(const QPaintDevice* device) {
  const platform::ui::Rect r = GetWindowRect();
  auto objects = std::make_unique<DrawingObjects>();
  objects->bitmap = QImage(std::max(1, r.Width()), std::max(1, r.Height()), QImage::Format_RGB32);
  const int dpi = LogicalDpiY(device);
  objects->title = Consolas(11, dpi);
  objects->axisName = Consolas(10, dpi);
  objects->numbers = Consolas(9, dpi);
  objects->footer = Consolas(9, dpi);
  objects_ = std::move(objects);
}

void CMyEvalResultCtrl::DrawAxes(QPainter& p) {
  const int width = objects_->bitmap.width(), height = objects_->bitmap.height();
  const int gridBottom = kEvalMapTop + kGridSide;
  p.setPen(Qt::black);
  p.setFont(objects_->title);
  p.drawText(QRect(0, 10, width, QFontMetrics(objects_->title).height()), Qt::AlignHCenter,
             Text(title_));
  p.setFont(objects_->axisName);
  const int nameHeight = QFontMetrics(objects_->axisName).height();
  p.drawText(QRect(kEvalMapLeft, gridBottom + 22, kGridSide, nameHeight), Qt::AlignHCenter,
             "Sensitivity");
  p.save();
  p.translate(20, kEvalMapTop + kGridSide / 2);
  p.rotate(-90);
  p.drawText(QRect(-kGridSide / 2, -nameHeight / 2, kGridSide, nameHeight), Qt::AlignHCenter,
             "Granularity");
  p.restore();
  p.setFont(objects_->numbers);
  const int numberHeight = QFontMetrics(objects_->numbers).height();
  for (int i = 0; i < kEvalMapCells; i += 2) {
    const QString label = QString::number(5 * i);
    const QRect column = CellRect({i, kEvalMapCells - 1});
    p.drawText(QRect(column.center().x() - 20, gridBottom + 3, 40, numberHeight), Qt::AlignHCenter,
               label);
    const QRect row = CellRect({0, kEvalMapCells - 1 - i});
    p.drawText(QRect(30, row.center().y() - numberHeight / 2, 36, numberHeight), Qt::AlignRight,
               label);
  }
  p.setFont(objects_->footer);
  p.drawText(QRect(0, height - 20, width, QFontMetrics(objects_->footer).height()),
             Qt::AlignHCenter, Text(FooterText()));
}

void CMyEvalResultCtrl::DrawCells(QPainter& p) {
  p.setPen(Qt::black);
  for (int row = 0; row < kEvalMapCells; ++row)
    for (int column = 0; column < kEvalMapCells; ++column) {
      const EvalMapCellIndex cell{column, row};
      const QRect r = CellRect(cell);
      p.setBrush(ToQColor(map_.ColorOf(cell, mode_)));
      p.drawRect(r.adjusted(0, 0, -1, -1));
    }
  if (!hovered_) return;
  p.setPen(ToQColor(kHoverBorder));
  p.setBrush(ToQColor(map_.ColorOf(*hovered_, mode_)));
  p.drawRect(CellRect(*hovered_).adjusted(0, 0, -1, -1));
}

const QImage& CMyEvalResultCtrl::Render(const QPaintDevice* device) {
  if (!objects_) CreateDrawingObjects(device);
  QImage& bitmap = objects_->bitmap;
  QPainter p(&bitmap);
  p.setPen(Qt::black);
  p.setBrush(ToQColor(kBackground));
  p.drawRect(0, 0, bitmap.width() - 1, bitmap.height() - 1);
  DrawCells(p);
  DrawAxes(p);
  return bitmap;
}

bool CMyEvalResultCtrl::OnPaint(QPainter& painter) {
  painter.drawImage(0, 0, Render(painter.device()));
  return true;
}
