#include "viewer/ui/star_color_ctrl.h"

#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPolygon>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "viewer/ui/widget_event_hook.h"

namespace {

int LogicalDpiY(const QPaintDevice* device) {
  if (device) return device->logicalDpiY();
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? static_cast<int>(screen->logicalDotsPerInchY()) : 96;
}

QColor ColorOf(std::uint32_t rgb) {
  return QColor::fromRgb(0xFF000000u | rgb);
}

QString Text(const std::string& s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

struct CStarColorCtrl::DrawingObjects {
  QImage bitmap;
  QPen pen{Qt::black, 1};
  QColor white{Qt::white};
  QFont font;
};

CStarColorCtrl::CStarColorCtrl() {
  table_.Build();
}

CStarColorCtrl::~CStarColorCtrl() {
  table_.Clear();
}

void CStarColorCtrl::PreSubclassWindow() {
  QWidget* widget = GetWidget();
  if (!widget) return;
  widget->setCursor(Qt::ArrowCursor);
  hook_ = std::make_unique<WidgetEventHook>(*widget, [this](QEvent& event) {
    if (event.type() != QEvent::Paint) return false;
    QPainter painter(GetWidget());
    return OnPaint(painter);
  });
}

void CStarColorCtrl::CreateDrawingObjects(const QPaintDevice* device) {
  const platform::ui::Rect r = GetWindowRect();
  auto objects = std::make_unique<DrawingObjects>();
  objects->bitmap = QImage(std::max(1, r.Width()), std::max(1, r.Height()), QImage::Format_RGB32);
  objects->font = QFont("Consolas");
  objects->font.setStyleHint(QFont::Monospace);
  objects->font.setPixelSize(std::max(1, strip_.fontPoints * LogicalDpiY(device) / 72));
  objects_ = std::move(objects);
}

void CStarColorCtrl::DrawMarker(QPainter& p, const StripMarker& marker, const char* label,
                                bool above) {
  p.setBrush(ColorOf(marker.rgb));
  p.drawPolygon(
      QPolygon({QPoint(marker.apex.x, marker.apex.y), QPoint(marker.baseLeft.x, marker.baseLeft.y),
                QPoint(marker.baseRight.x, marker.baseRight.y)}));
  const QFontMetrics metrics(objects_->font);
  const QString text(label);
  const int width = objects_->bitmap.width();
  const int left = LabelLeft(marker.apex.x, metrics.horizontalAdvance(text), width);
  const int top = above ? marker.baseLeft.y - 2 - metrics.height() : marker.baseLeft.y + 2;
  p.drawText(QPoint(left, top + metrics.ascent()), text);
}

const QImage& CStarColorCtrl::Render(const QPaintDevice* device) {
  if (!objects_) CreateDrawingObjects(device);
  QImage& bitmap = objects_->bitmap;
  const int width = bitmap.width(), height = bitmap.height();
  QPainter p(&bitmap);
  p.setPen(objects_->pen);
  p.setBrush(objects_->white);
  p.drawRect(0, 0, width - 1, height - 1);

  const int top = height / 2 - strip_.bandHalfHeight;
  const int bottom = height / 2 + strip_.bandHalfHeight;
  for (const BandPiece& piece : BandPieces(strip_, table_.Entries(), width)) {
    p.setBrush(ColorOf(piece.rgb));
    p.drawRect(piece.left, top, piece.right - piece.left - 1, bottom - top - 1);
  }
  p.setFont(objects_->font);
  DrawMarker(p, SunMarker(strip_, table_, width, height), "The Sun", false);
  if (strip_.hasStarColor)
    DrawMarker(p, StarMarker(strip_, table_, width, height), "This Star", true);
  const QFontMetrics metrics(objects_->font);
  p.drawText(QPoint(strip_.textMargin, strip_.textMargin + metrics.ascent()),
             Text(BvCaption(strip_)));
  return bitmap;
}

bool CStarColorCtrl::OnPaint(QPainter& painter) {
  painter.drawImage(0, 0, Render(painter.device()));
  return true;
}
