/*
 * Takes a snapshot of the run for object measurement by asking four ports for settings, apertures,
 * the active observatory and the loaded frames. The two message callbacks set at the end still
 * reach back to the status port, so that port has to outlive every use of them.
 */
#include "reports/observation_context.h"

#include <string>

#include "astrometry/star_catalog.h"
#include "astrometry/star_catalog_port.h"
#include "foundation/run_status_port.h"
#include "imagemodel/frame_geometry.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/run_frames_port.h"
#include "reports/observatory_port.h"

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

ObservationContext ObservationContextFrom(const RunFramesPort& frames,
                                          const StarCatalogPort& catalog,
                                          const ObservatoryPort& observatory,
                                          RunStatusPort& status) {
  // instrumentalMagnitudes is not touched below and keeps its default of false.
  ObservationContext context;
  context.catalogSettings = catalog.RunStarCatalog().settings;
  context.sky = catalog.SkyBackground();
  context.aperture = observatory.Aperture();
  context.measurementRadius = observatory.MeasurementRadius();
  // Without an active observatory the optional stays empty, and CameraGain() then answers 1.0.
  if (const Observatory* active = observatory.ActiveObservatory()) context.observatory = *active;
  if (const ImgFrame* first = frames.FirstFrame()) context.frame = FrameOf(*first);
  // A null frame still gets an entry, with both values 0, so that a position in the vector keeps
  // matching the image index.
  for (const auto& frame : frames.RunFrames())
    context.imageZeroPoints.push_back(
        frame ? ImageZeroPoint{frame->zeroPoint, frame->zeroPointSpread} : ImageZeroPoint{});
  context.showInfo = [&status](std::string_view text) { status.ShowInfo(text); };
  context.log = [&status](std::string_view text) {
    status.OnProgressLogLine(text, kLogKindObservation);
  };
  return context;
}
