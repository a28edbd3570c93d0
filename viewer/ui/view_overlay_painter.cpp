#include "viewer/ui/view_overlay_painter.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPen>

#include "platform/ui/qt_color.h"

namespace {

constexpr int kRingPenWidth = 3;
constexpr int kLabelGap = 3;

void DrawRingLabel(QPainter& painter, const ApertureRing& ring) {
  const QString text = QString::fromStdString(ring.label);
  const QFontMetrics metrics(painter.font());
  const int textWidth = metrics.horizontalAdvance(text);
  int left = ring.left, right = ring.right;
  if (textWidth > right - left) {
    const int widen = (textWidth - (right - left) + 1) / 2;
    left -= widen;
    right += widen;
  }
  const int bottom = ring.top - kLabelGap;
  const QRect box(QPoint(left, bottom - metrics.lineSpacing()), QPoint(right, bottom));
  painter.setBackgroundMode(Qt::OpaqueMode);
  painter.drawText(box, Qt::AlignHCenter | Qt::AlignBottom, text);
}

void DrawRing(QPainter& painter, const ApertureRing& ring) {
  painter.save();
  if (ring.outline) {
    painter.translate(ring.centreX, ring.centreY);
    painter.rotate(ring.angle);
    painter.translate(-ring.centreX, -ring.centreY);
    painter.setPen(QPen(platform::ui::ToQColor(ring.colorRef), kRingPenWidth));
    painter.setBrush(Qt::NoBrush);
    const QRect box(QPoint(ring.left, ring.top), QPoint(ring.right, ring.bottom));
    if (ring.rectangle)
      painter.drawRect(box);
    else
      painter.drawEllipse(box);
  }
  painter.restore();
  if (ring.label.empty()) return;
  painter.save();
  painter.setPen(Qt::white);
  painter.setBackground(Qt::black);
  DrawRingLabel(painter, ring);
  painter.restore();
}

}  // namespace

void DrawViewOverlays(QPainter& painter, const ViewOverlayInputs& inputs) {
  const int w = inputs.view.viewWidth, h = inputs.view.viewHeight;
  if (w <= 0 || h <= 0) return;
  QImage layer(w, h, QImage::Format_ARGB32);
  layer.fill(Qt::transparent);
  OverlayBuffer buffer{
      {reinterpret_cast<std::uint32_t*>(layer.bits()), std::size_t(w) * h}, w, h, 0xFF000000};
  const std::vector<KnownObjectLabel> labels =
      inputs.blank ? std::vector<KnownObjectLabel>{} : DrawBufferOverlays(buffer, inputs);
  painter.drawImage(0, 0, layer);
  if (inputs.frameWidth <= 0) return;
  DrawApertureRings(painter, inputs, w, h);
  DrawKnownObjectLabels(painter, inputs, labels);
}

void DrawApertureRings(QPainter& painter, const ViewOverlayInputs& inputs, int width, int height) {
  for (const ApertureRing& ring : ApertureRings(inputs, width, height)) DrawRing(painter, ring);
}

void DrawKnownObjectLabels(QPainter& painter, const ViewOverlayInputs& inputs,
                           const std::vector<KnownObjectLabel>& labels) {
  if (!inputs.labelOptions) return;
  const KnownObjectLabelOptions& o = *inputs.labelOptions;
  if (!o.name && !o.magnitude && !o.di && !o.speed && !o.positionAngle) return;
  painter.save();
  painter.setPen(Qt::white);
  painter.setBackground(Qt::black);
  painter.setBackgroundMode(Qt::OpaqueMode);
  const QFontMetrics metrics(painter.font());
  for (const KnownObjectLabel& label : labels) {
    const QPoint topLeft(label.x + o.offset, label.y - 5);
    painter.drawText(topLeft + QPoint(0, metrics.ascent()),
                     QString::fromStdString(ComposeLabelText(label, o)));
  }
  painter.restore();
}
