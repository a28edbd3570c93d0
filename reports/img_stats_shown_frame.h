#pragma once
// What the statistics measure on: the image the viewer shows, its stars predicted by the first
// frame's plate solution and measured through the observation engine.

#include <memory>
#include <optional>

#include "astrometry/img_stats_collection.h"
#include "reports/shown_image.h"

class RunFramesPort;

// Nothing without a plate-solved first frame or a shown image. Magnitudes come from the band of
// the shown frame, the generic ones for a stack.
std::optional<ImgStatsFrame> ShownImageStatsFrame(const RunFramesPort& frames,
                                                  const ShownImage& shown, double gain);
// The star centroid near (x, y) of the shown image observed with each thread's catalog; nothing
// while the viewer blinks or when the engine refuses.
StarMeasurer ShownImageMeasurer(std::shared_ptr<const ShownImage> shown,
                                std::shared_ptr<const ObservationContext> context,
                                std::int32_t peakSearchRadius);
