#include "astrometry/img_stats_first_frame.h"

#include <memory>
#include <vector>

#include "imagemodel/img_frame.h"
#include "shell/main_dialog_frames.h"
#include "shell/main_dialog_sky_background.h"

std::optional<ImgStatsFrame> FirstFrameStatsFrame(const CSkyloomDlg& main, double gain) {
  const ImgFrame* first = shell::FirstFrame(main);
  if (!first || !first->plateSolutionValid() || first->pixels().empty()) return std::nullopt;
  return ImgStatsFrame{first->plateSolution(), first->width(), first->height(), 0, gain};
}

StarMeasurer FirstFrameMeasurer(const CSkyloomDlg& main) {
  const ImgFrame* first = shell::FirstFrame(main);
  if (!first) return {};
  // Copies: the set may be reset while the threads measure.
  const auto pixels = std::make_shared<const std::vector<std::uint16_t>>(first->pixels().begin(),
                                                                         first->pixels().end());
  const std::int32_t width = first->width(), height = first->height();
  const WCSSolution solution = first->plateSolution();
  const SkyBackgroundSettings sky = shell::SkyBackground(main);
  return [pixels, width, height, solution, sky](const StarCatalog&, double x, double y) {
    return MeasureStarAtPosition(PixelFrame{*pixels, width, height}, solution, ApertureSettings{},
                                 sky, x, y);
  };
}
