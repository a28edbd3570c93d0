#pragma once
// The viewer's arrow button pictures by resource name ("BUPU", "BUPD", "BDOWNU", "BDOWND",
// "BLEFTU", "BLEFTD", "BRIGHTU", "BRIGHTD"): U the button up, D pressed.

#include <QPixmap>
#include <string_view>

// A null pixmap for an unknown name.
QPixmap ButtonBitmap(std::string_view name, int width, int height);
