#include "reports/observation_context.h"

#include <string>

#include "astrometry/frame_geometry.h"
#include "imagemodel/img_frame.h"
#include "shell/skyloom_dlg.h"

namespace {

constexpr int kLogKindObservation = 32;

ObservationFrame FrameOf(const ImgFrame& frame) {
  ObservationFrame out;
  out.solution = frame.plateSolution();
  out.solved = frame.plateSolutionValid();
  out.width = frame.width();
  out.height = frame.height();
  out.mirrored = frame.flipped();
  out.time = frame.obsTime();
  out.pixelScale = GetPixelScale(frame).value_or(0.0);
  return out;
}

}  // namespace

ObservationContext ObservationContextFrom(CSkyloomDlg& main) {
  ObservationContext context;
  context.catalogSettings = main.starCatalog.settings;
  context.sky = main.skyBackgroundSettings;
  if (main.activeObservatoryFlag) context.observatory = main.observatory;
  if (const ImgFrame* first = main.FirstFrame()) context.frame = FrameOf(*first);
  for (const auto& frame : main.runFrames)
    context.imageZeroPoints.push_back(
        frame ? ImageZeroPoint{frame->zeroPoint, frame->zeroPointSpread} : ImageZeroPoint{});
  context.showInfo = [&main](std::string_view text) { main.ShowInfo(text); };
  context.log = [&main](std::string_view text) {
    main.OnProgressLogLine(text, kLogKindObservation);
  };
  return context;
}
