#include "viewer/ui/marker_setting_ctrl.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include "platform/ui/qt_color.h"
#include "viewer/marker_settings.h"
#include "viewer/ui/marker_settings_dlg.h"

using namespace platform::ui;

namespace {

// Routes the widget's paint events to the control.
class PaintBridge : public QObject {
 public:
  PaintBridge(CMarkerSettingCtrl* ctrl, QObject* parent) : QObject(parent), ctrl_(ctrl) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint) return false;
    QPainter painter(static_cast<QWidget*>(watched));
    ctrl_->Paint(painter);
    return true;
  }

 private:
  CMarkerSettingCtrl* ctrl_;
};

void DrawStyle(QPainter& p, int style, int w, int h) {
  const MarkerStylePreview preview = PreviewMarkerStyle(style, w, h);
  const QRect box(QPoint(preview.topLeft.x, preview.topLeft.y),
                  QPoint(preview.bottomRight.x - 1, preview.bottomRight.y - 1));
  if (preview.ellipse) p.drawEllipse(box);
  if (preview.rectangle) p.drawRect(box);
  for (const auto& line : preview.lines)
    for (std::size_t i = 1; i < line.size(); ++i)
      p.drawLine(line[i - 1].x, line[i - 1].y, line[i].x, line[i].y);
}

}  // namespace

CMarkerSettingCtrl::CMarkerSettingCtrl() = default;
CMarkerSettingCtrl::~CMarkerSettingCtrl() = default;

void CMarkerSettingCtrl::PreSubclassWindow() {
  if (QWidget* w = GetWidget()) w->installEventFilter(new PaintBridge(this, w));
}

void CMarkerSettingCtrl::SetRole(CMarkerSettingsDlg* owner, Kind kind, int markerIndex, int style) {
  owner_ = owner;
  kind_ = kind;
  markerIndex_ = markerIndex;
  style_ = style;
}

void CMarkerSettingCtrl::SetColor(COLORREF colour) {
  colour_ = colour;
  Invalidate();
}

void CMarkerSettingCtrl::SetSelected(bool selected) {
  selected_ = selected;
  Invalidate();
}

void CMarkerSettingCtrl::Paint(QPainter& painter) {
  const QWidget* w = GetWidget();
  if (!w) return;
  const QSize size = w->size();
  if (!picture_ || picture_->size() != size)
    picture_ = std::make_unique<QImage>(size, QImage::Format_RGB32);
  QPainter p(picture_.get());
  const QRect outer(0, 0, size.width() - 1, size.height() - 1);
  p.setPen(Qt::black);
  p.setBrush(Qt::white);
  p.drawRect(outer);
  p.setBrush(Qt::NoBrush);
  if (selected_) p.drawRect(outer.adjusted(1, 1, -1, -1));
  if (kind_ == kStyleButton) DrawStyle(p, style_, size.width(), size.height());
  if (kind_ == kColourSwatch) p.fillRect(outer.adjusted(1, 1, 0, 0), ToQColor(colour_));
  p.end();
  painter.drawImage(0, 0, *picture_);
}

void CMarkerSettingCtrl::OnLButtonDown(unsigned, Point) {
  SetSelected(true);
  if (kind_ == kStyleButton && owner_) owner_->OnStyleChosen(markerIndex_, style_);
}
