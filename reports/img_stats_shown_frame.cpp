#include "reports/img_stats_shown_frame.h"

#include "astrometry/star_centroids.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/run_frames_port.h"

std::optional<ImgStatsFrame> ShownImageStatsFrame(const RunFramesPort& frames,
                                                  const ShownImage& shown, double gain) {
  const ImgFrame* first = frames.FirstFrame();
  if (!first || !first->plateSolutionValid() || shown.measured.empty()) return std::nullopt;
  return ImgStatsFrame{first->plateSolution(), first->width(), first->height(),
                       shown.plainFrame ? shown.frameIndex : -1, gain};
}

StarMeasurer ShownImageMeasurer(std::shared_ptr<const ShownImage> shown,
                                std::shared_ptr<const ObservationContext> context,
                                std::int32_t peakSearchRadius) {
  if (!shown || !context) return {};
  return [shown, context, peakSearchRadius](const StarCatalog& catalog, double x,
                                            double y) -> std::optional<StarMeasurementAtPosition> {
    const ObservationImages images = shown->Images();
    const auto px = static_cast<std::int32_t>(x), py = static_cast<std::int32_t>(y);
    if (shown->blinking || !images.measured.Contains(px, py)) return std::nullopt;
    Observation o;
    if (ObserveAt(images, *context, catalog, peakSearchRadius,
                  FindStarCentroid(images.measured, px, py), o) != 0)
      return std::nullopt;
    return StarMeasurementAtPosition{o.x,     o.y,          o.ra,
                                     o.dec,   o.magnitude,  o.object.flux,
                                     o.fwhm,  o.object.snr, o.object.peakSignificance,
                                     o.snrCcd};
  };
}
