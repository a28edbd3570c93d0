#include "astrometry/img_stats_first_frame.h"

#include "imagemodel/img_frame.h"
#include "shell/skyloom_dlg.h"

std::optional<ImgStatsFrame> FirstFrameStatsFrame(const CSkyloomDlg& main, double gain) {
  const ImgFrame* first = main.FirstFrame();
  if (!first || !first->plateSolutionValid() || first->pixels().empty()) return std::nullopt;
  return ImgStatsFrame{&first->plateSolution(), first->width(), first->height(), 0, gain};
}

StarMeasurer FirstFrameMeasurer(const CSkyloomDlg& main) {
  const ImgFrame* first = main.FirstFrame();
  if (!first) return {};
  const PixelFrame pixels{first->pixels(), first->width(), first->height()};
  const WCSSolution* solution = &first->plateSolution();
  const SkyBackgroundSettings sky = main.skyBackgroundSettings;
  return [pixels, solution, sky](const StarCatalog&, double x, double y) {
    return MeasureStarAtPosition(pixels, *solution, ApertureSettings{}, sky, x, y);
  };
}
