#pragma once
// "Square View": while it is on, a drag of the viewer's border keeps the window's aspect ratio.

#include "platform/ui/win_types.h"

// The proposed rectangle of a drag of edge (WMSZ_*) with width / height kept at aspect: the
// left edge moves the top, the right edge the bottom, the top edge the left and the bottom edge
// and every corner the right side. An empty rectangle or a ratio that is not positive stays as
// proposed.
platform::ui::Rect KeepAspectRatio(int edge, platform::ui::Rect rect, double aspect);
