#pragma once
// What the viewer shows, copied for a measurement off the main thread.

#include <optional>

#include "reports/shown_image.h"

class CImgViewerDlg;

// The pixels shown and the layers measured with them, by the view layer; nothing without a first
// frame or a frame at the current index.
std::optional<ShownImage> ShownImageOf(const CImgViewerDlg& viewer);
