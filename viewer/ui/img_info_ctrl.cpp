#include "viewer/ui/img_info_ctrl.h"

#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "platform/ui/qt_color.h"
#include "viewer/ui/widget_event_hook.h"

using platform::ui::ToQColor;

namespace {

constexpr std::size_t kMaxTextLength = 511;

int LogicalDpiY(const QPaintDevice* device) {
  if (device) return device->logicalDpiY();
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? static_cast<int>(screen->logicalDotsPerInchY()) : 96;
}

}  // namespace

struct CImgInfoCtrl::DrawingObjects {
  QImage bitmap;
  QPen pen;
  QColor brush;
  QFont font;
};

CImgInfoCtrl::CImgInfoCtrl() = default;
CImgInfoCtrl::~CImgInfoCtrl() = default;

void CImgInfoCtrl::SetText(std::string_view value) {
  text_ = std::string(value.substr(0, kMaxTextLength));
  SetWindowText(text_);
  Invalidate();
}

void CImgInfoCtrl::PreSubclassWindow() {
  QWidget* widget = GetWidget();
  if (!widget) return;
  hook_ = std::make_unique<WidgetEventHook>(*widget, [this](QEvent& event) {
    if (event.type() == QEvent::Resize) {
      const QWidget* w = GetWidget();
      OnSize(platform::ui::SIZE_RESTORED, w->width(), w->height());
      return false;
    }
    if (event.type() != QEvent::Paint) return false;
    QPainter painter(GetWidget());
    return OnPaint(painter);
  });
}

void CImgInfoCtrl::CreateDrawingObjects(const QPaintDevice* device) {
  if (objects_) return;
  const platform::ui::Rect r = GetWindowRect();
  fieldWidth_ = std::max(1, r.Width());
  fieldHeight_ = std::max(1, r.Height());
  auto objects = std::make_unique<DrawingObjects>();
  objects->bitmap = QImage(fieldWidth_, fieldHeight_, QImage::Format_RGB32);
  objects->pen = QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap);
  objects->brush = ToQColor(fillColor);
  objects->font = QFont("Consolas");
  objects->font.setStyleHint(QFont::Monospace);
  objects->font.setPixelSize(std::max(1, fontPoints * LogicalDpiY(device) / 72));
  objects_ = std::move(objects);
}

void CImgInfoCtrl::ReleaseDrawingObjects() {
  objects_.reset();
}

void CImgInfoCtrl::RenderField() {
  QPainter p(&objects_->bitmap);
  p.setPen(objects_->pen);
  p.setBrush(objects_->brush);
  p.drawRect(0, 0, fieldWidth_ - 1, fieldHeight_ - 1);
  p.setFont(objects_->font);
  p.setBackgroundMode(Qt::OpaqueMode);
  p.setBackground(ToQColor(fillColor));
  p.setPen(Qt::black);
  // Centred on the whole field; what lies outside the bitmap is lost.
  const QString s = QString::fromUtf8(text_.data(), static_cast<qsizetype>(text_.size()));
  const QFontMetrics metrics(objects_->font);
  const int x = (fieldWidth_ - metrics.horizontalAdvance(s)) / 2;
  const int y = (fieldHeight_ - metrics.height()) / 2 + metrics.ascent();
  p.drawText(QPoint(x, y), s);
}

bool CImgInfoCtrl::OnPaint(QPainter& painter) {
  if (!objects_) CreateDrawingObjects(painter.device());
  RenderField();
  painter.drawImage(0, 0, objects_->bitmap);
  return true;
}

void CImgInfoCtrl::OnSize(int, int, int) {
  if (!objects_) return;
  ReleaseDrawingObjects();
  CreateDrawingObjects(GetWidget());
  Invalidate();
}
