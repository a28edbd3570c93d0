#include "viewer/ui/viewer_info_panels_painter.h"

#include <qdrawutil.h>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QStringList>
#include <algorithm>

#include "platform/ui/qt_color.h"

namespace {

QStringList LinesOf(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).split("\r\n");
}

// Line height with the external leading.
int LineHeight(const QFontMetrics& metrics) {
  return metrics.height() + std::max(0, metrics.leading());
}

QRect ToQRect(const PanelRect& r) {
  return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

void PaintBox(QPainter& painter, const PanelBox& box) {
  painter.setPen(QPen(Qt::white, 1));
  painter.setBrush(Qt::black);
  painter.drawRect(ToQRect(box.frame).adjusted(0, 0, -1, -1));
  const QFontMetrics metrics(painter.font());
  const QStringList lines = LinesOf(box.text);
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const int baseline = box.textTop + static_cast<int>(i) * LineHeight(metrics) + metrics.ascent();
    painter.drawText(QPoint(box.textLeft, baseline), lines[i]);
  }
}

void PaintLabel(QPainter& painter, const PanelLabel& label) {
  painter.setPen(Qt::white);
  painter.drawText(ToQRect(label.rect), Qt::AlignCenter, QString::fromStdString(label.text));
}

void PaintSegment(QPainter& painter, const PanelSegment& s) {
  painter.setRenderHint(QPainter::Antialiasing, s.antiAliased);
  painter.setPen(QPen(platform::ui::ToQColor(s.colour), s.penWidth));
  painter.drawLine(QPointF(s.x1, s.y1), QPointF(s.x2, s.y2));
  painter.setRenderHint(QPainter::Antialiasing, false);
}

}  // namespace

PanelTextMeasure PanelMeasureFor(const QFont& font) {
  return [metrics = QFontMetrics(font)](std::string_view text) {
    const QStringList lines = LinesOf(text);
    int width = 0;
    for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
    return PanelTextSize{width, static_cast<int>(lines.size()) * LineHeight(metrics)};
  };
}

void PaintPanelDrawing(QPainter& painter, const PanelDrawing& drawing) {
  painter.save();
  painter.setBackground(Qt::black);
  if (drawing.magnifierEdge) {
    const QRect r = ToQRect(*drawing.magnifierEdge);
    qDrawWinPanel(&painter, r.x(), r.y(), r.width(), r.height(), QPalette(), false);
  }
  for (const PanelItem& item : drawing.items) {
    if (const auto* box = std::get_if<PanelBox>(&item))
      PaintBox(painter, *box);
    else if (const auto* label = std::get_if<PanelLabel>(&item))
      PaintLabel(painter, *label);
    else
      PaintSegment(painter, std::get<PanelSegment>(item));
  }
  painter.restore();
}

void DrawViewerInfoPanels(QPainter& painter, ViewerInfoPanels& panels, int width, int height,
                          int blinkFrameCount, int blinkFrameIndex, const OverlaySettings& overlay,
                          const PanelContext& context) {
  const PanelDrawing drawing = panels.Draw(PanelMeasureFor(painter.font()), width, height,
                                           blinkFrameCount, blinkFrameIndex, overlay, context);
  PaintPanelDrawing(painter, drawing);
}
