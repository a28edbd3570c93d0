/*
 * Builds the position request for matching known objects on the loaded frames and starts the
 * database on it. The request gathers values from the first frame, the last frame's exposure, the
 * observatory port and the stored settings. Starting either loads the orbits or, when they are
 * already there, hands over the request; one call never does both.
 */
#include "review/first_frame_match_request.h"

#include "astrometry/frame_geometry.h"
#include "foundation/run_status_port.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/run_frames_port.h"
#include "orbits/known_object_settings.h"
#include "orbits/mpcorb.h"
#include "reports/observatory.h"
#include "reports/observatory_port.h"
#include "review/known_object_matching.h"

namespace review {

std::unique_ptr<PositionRequest> FirstFrameMatchRequest(const RunFramesPort& frames,
                                                        const ObservatoryPort& observatory,
                                                        platform::WindowHandle notify) {
  const ImgFrame* first = frames.FirstFrame();
  if (!first) return nullptr;
  KnownObjectSettings settings;
  LoadKnownObjectSettings(settings);
  auto request = std::make_unique<PositionRequest>();
  request->notifyWindow = notify;
  request->frame.wcs = first->plateSolution();
  request->frame.width = first->width();
  request->frame.height = first->height();
  // Without a field size the request keeps its default diagonal.
  if (const auto field = GetImageFieldSize(*first))
    request->frame.fieldDiagonalArcmin = field->diagonal;
  // The observatory is copied into the request, so the request does not depend on the port's
  // object afterwards.
  if (const Observatory* active = observatory.ActiveObservatory()) request->observatory = *active;
  request->timing = observatory.ActiveTiming();
  request->stackedSet = observatory.IsStackedSet();
  // Reads the end of the run list, which must therefore not be empty here.
  FillTrackMatchRequest(*request, settings, first->obsTime(), first->exposure(),
                        frames.RunFrames().back()->exposure());
  return request;
}

void StartFirstFrameMatch(MPCORB& database, const RunFramesPort& frames,
                          const ObservatoryPort& observatory, const RunStatusPort& status,
                          platform::WindowHandle notify) {
  // Set before either branch, since both the load and the computation report to this window.
  database.SetNotifyWindow(notify);
  if (database.orbits().empty()) {
    // No one may be there to mend the path: the custom element file stands in, as in a
    // verification.
    database.StartLoad(false, status.IsAutoRunActive());
    // No request is made on this path; the positions have to be requested after the load has
    // ended.
    return;
  }
  if (auto request = FirstFrameMatchRequest(frames, observatory, notify))
    database.StartPositionComputation(std::move(request));
}

}  // namespace review
