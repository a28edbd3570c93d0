#pragma once
// A rectangle outlined with the painter's pen and filled with its brush, covering (l, t) up to
// but excluding (r, b); nothing when it is empty.

#include <QPainter>

inline void DrawFramedRect(QPainter& p, int l, int t, int r, int b) {
  if (r > l && b > t) p.drawRect(QRect(l, t, r - l - 1, b - t - 1));
}
