#pragma once
// The image the statistics measure until the viewer exists: the main dialog's first run frame,
// with its own plate solution and pixels.

#include <optional>

#include "astrometry/img_stats_collection.h"

class CSkyloomDlg;

// Nothing without a plate-solved first frame that holds pixels. Magnitudes come from the band
// of frame 0.
std::optional<ImgStatsFrame> FirstFrameStatsFrame(const CSkyloomDlg& main, double gain);
// Measures on the first frame's pixels with the main dialog's sky settings; the frame must stay
// loaded while the collection runs.
StarMeasurer FirstFrameMeasurer(const CSkyloomDlg& main);
