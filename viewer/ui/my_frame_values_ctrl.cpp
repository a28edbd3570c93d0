#include "viewer/ui/my_frame_values_ctrl.h"

#include <QEvent>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QWidget>
#include <algorithm>

#include "viewer/ui/widget_event_hook.h"

namespace {

constexpr int kFontPoints = 12;

}  // namespace

struct CMyFrameValuesCtrl::DrawingObjects {
  QImage bitmap;
  QPen whitePen;
  QPen blackPen;
  QFont font;
};

CMyFrameValuesCtrl::CMyFrameValuesCtrl() = default;
CMyFrameValuesCtrl::~CMyFrameValuesCtrl() = default;

void CMyFrameValuesCtrl::PreSubclassWindow() {
  QWidget* widget = GetWidget();
  if (!widget) return;
  widget->setCursor(Qt::ArrowCursor);
  widget->setAutoFillBackground(true);
  hook_ = std::make_unique<WidgetEventHook>(*widget, [this](QEvent& event) {
    if (event.type() != QEvent::Paint) return false;
    QPainter painter(GetWidget());
    return OnPaint(painter);
  });
}

void CMyFrameValuesCtrl::ComputeCellSizes() {
  cellWidth = static_cast<double>(controlWidth) / columns;
  cellHeight = static_cast<double>(controlHeight) / rows;
  lastColumnExtra =
      static_cast<std::int32_t>(controlWidth - ((columns - 1) * (cellWidth - 1) + cellWidth));
  lastRowExtra =
      static_cast<std::int32_t>(controlHeight - ((rows - 1) * (cellHeight - 1) + cellHeight));
}

platform::ui::Rect CMyFrameValuesCtrl::CellRect(std::int32_t column, std::int32_t row) const {
  const double w = cellWidth + (column == columns - 1 ? lastColumnExtra : 0);
  const double h = cellHeight + (row == rows - 1 ? lastRowExtra : 0);
  const double left = (cellWidth - 1) * column;
  const double top = (cellHeight - 1) * row;
  return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(left + w),
          static_cast<int>(top + h)};
}

void CMyFrameValuesCtrl::CreateDrawingObjects(const QPaintDevice* device) {
  if (objects_) return;
  const platform::ui::Rect r = GetWindowRect();
  controlWidth = std::max(1, r.Width());
  controlHeight = std::max(1, r.Height());
  ComputeCellSizes();
  auto objects = std::make_unique<DrawingObjects>();
  objects->bitmap = QImage(controlWidth, controlHeight, QImage::Format_RGB32);
  objects->whitePen = QPen(Qt::white, 1, Qt::SolidLine, Qt::SquareCap);
  objects->blackPen = QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap);
  objects->font = QFont("Consolas");
  objects->font.setStyleHint(QFont::Monospace);
  const int dpi = device ? device->logicalDpiY() : 96;
  objects->font.setPixelSize(std::max(1, kFontPoints * dpi / 72));
  objects_ = std::move(objects);
}

void CMyFrameValuesCtrl::DrawCell(QPainter& painter, std::int32_t column, std::int32_t row) {
  const platform::ui::Rect r = CellRect(column, row);
  const QRect cell(r.left, r.top, r.Width(), r.Height());
  painter.drawRect(cell.adjusted(0, 0, -1, -1));
  painter.drawText(cell, Qt::AlignCenter | Qt::TextSingleLine,
                   QString::number(cellValues[std::size_t(column + row * columns)]));
}

bool CMyFrameValuesCtrl::OnPaint(QPainter& painter) {
  if (!objects_) CreateDrawingObjects(painter.device());
  QPainter p(&objects_->bitmap);
  p.setPen(objects_->whitePen);
  p.setBrush(Qt::white);
  p.drawRect(0, 0, controlWidth - 1, controlHeight - 1);
  p.setFont(objects_->font);
  p.setPen(objects_->blackPen);
  for (std::int32_t row = 0; row < rows; ++row)
    for (std::int32_t column = 0; column < columns; ++column) DrawCell(p, column, row);
  p.end();
  painter.drawImage(0, 0, objects_->bitmap);
  return true;
}
