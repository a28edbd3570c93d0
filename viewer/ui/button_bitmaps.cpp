/*
 * Paints arrow button faces in code: a name is looked up in a fixed table that gives direction and
 * pressed state, then a black triangle is drawn on a plain grey ground.
 */
#include "viewer/ui/button_bitmaps.h"

#include <QPainter>
#include <QPolygonF>
#include <array>

namespace {

struct ArrowPicture {
  std::string_view name;
  int direction;  // 0 up, 1 down, 2 left, 3 right
  bool pressed;
};

constexpr std::array<ArrowPicture, 8> kPictures = {{{"BUPU", 0, false},
                                                    {"BUPD", 0, true},
                                                    {"BDOWNU", 1, false},
                                                    {"BDOWND", 1, true},
                                                    {"BLEFTU", 2, false},
                                                    {"BLEFTD", 2, true},
                                                    {"BRIGHTU", 3, false},
                                                    {"BRIGHTD", 3, true}}};

// A triangle pointing in the direction, within the square of side s around (cx, cy).
QPolygonF Arrow(int direction, double cx, double cy, double s) {
  // Pixel y grows downwards, so the upward tip subtracts h. With centre (10, 10) and s = 9, h is
  // 4.5: the tip lies at (10, 5.5) and the base at y = 14.5.
  const double h = s / 2;
  switch (direction) {
    case 0:
      return QPolygonF({{cx, cy - h}, {cx + h, cy + h}, {cx - h, cy + h}});
    case 1:
      return QPolygonF({{cx, cy + h}, {cx - h, cy - h}, {cx + h, cy - h}});
    case 2:
      return QPolygonF({{cx - h, cy}, {cx + h, cy - h}, {cx + h, cy + h}});
    default:
      return QPolygonF({{cx + h, cy}, {cx - h, cy + h}, {cx - h, cy - h}});
  }
}

}  // namespace

QPixmap ButtonBitmap(std::string_view name, int width, int height) {
  const ArrowPicture* picture = nullptr;
  for (const ArrowPicture& p : kPictures)
    if (p.name == name) picture = &p;
  // Unknown names and empty sizes leave before a painter is opened, since QPainter can't paint on
  // a null pixmap.
  if (!picture || width <= 0 || height <= 0) return {};
  QPixmap pixmap(width, height);
  // A new QPixmap holds undefined pixels, so the fill must cover it before the triangle is drawn.
  pixmap.fill(picture->pressed ? QColor(0xA0, 0xA0, 0xA0) : QColor(0xE0, 0xE0, 0xE0));
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::black);
  const double shift = picture->pressed ? 1.0 : 0.0;  // pressed pictures sink by a pixel
  // The smaller side sets the triangle's size: 20 by 30 gives s = 9 around (10, 15), or (11, 16)
  // when pressed.
  painter.drawPolygon(Arrow(picture->direction, width / 2.0 + shift, height / 2.0 + shift,
                            std::min(width, height) * 0.45));
  return pixmap;
}
