#include "reports/observation_context.h"

#include <string>

#include "astrometry/star_catalog.h"
#include "imagemodel/frame_geometry.h"
#include "imagemodel/img_frame.h"
#include "shell/main_dialog_frames.h"
#include "shell/main_dialog_measurement.h"
#include "shell/main_dialog_observatory.h"
#include "shell/main_dialog_progress.h"
#include "shell/main_dialog_sky_background.h"
#include "shell/main_dialog_star_catalog.h"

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
  out.exposure = frame.exposure();
  out.pixelScale = GetPixelScale(frame).value_or(0.0);
  return out;
}

}  // namespace

ObservationContext ObservationContextFrom(CSkyloomDlg& main) {
  ObservationContext context;
  context.catalogSettings = shell::RunStarCatalog(main).settings;
  context.sky = shell::SkyBackground(main);
  context.aperture = shell::Aperture(main);
  context.measurementRadius = shell::MeasurementRadius(main);
  if (const Observatory* active = shell::ActiveObservatory(main)) context.observatory = *active;
  if (const ImgFrame* first = shell::FirstFrame(main)) context.frame = FrameOf(*first);
  for (const auto& frame : shell::RunFrames(main))
    context.imageZeroPoints.push_back(
        frame ? ImageZeroPoint{frame->zeroPoint, frame->zeroPointSpread} : ImageZeroPoint{});
  context.showInfo = [&main](std::string_view text) { shell::ShowInfo(main, text); };
  context.log = [&main](std::string_view text) {
    shell::ProgressLogLine(main, text, kLogKindObservation);
  };
  return context;
}
