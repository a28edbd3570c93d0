#pragma once
// COLORREF (0x00BBGGRR) at the edge to Qt.

#include <QColor>

#include "platform/ui/win_types.h"

namespace platform::ui {

inline QColor ToQColor(COLORREF c) {
  return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}
inline COLORREF FromQColor(const QColor& c) {
  return RGB(c.red(), c.green(), c.blue());
}

}  // namespace platform::ui
