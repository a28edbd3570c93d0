#pragma once
// Pictures of windows for a person to look at, written to screenshots/ in the build folder.

#include <string_view>

class QWidget;

namespace varnu::test {

// Grabs the widget as it is drawn now into <build>/screenshots/<name>.png; false when the
// picture is empty or could not be written.
bool SaveWindowShot(QWidget& widget, std::string_view name);

}  // namespace varnu::test
