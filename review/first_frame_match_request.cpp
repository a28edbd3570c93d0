#include "review/first_frame_match_request.h"

#include "imagemodel/frame_geometry.h"
#include "imagemodel/img_frame.h"
#include "orbits/known_object_settings.h"
#include "orbits/mpcorb.h"
#include "review/known_object_matching.h"
#include "shell/main_dialog_elements.h"
#include "shell/main_dialog_frames.h"
#include "shell/main_dialog_observatory.h"
#include "shell/main_dialog_run_state.h"

namespace review {

std::unique_ptr<PositionRequest> FirstFrameMatchRequest(const CSkyloomDlg& main,
                                                        platform::WindowHandle notify) {
  const ImgFrame* first = shell::FirstFrame(main);
  if (!first) return nullptr;
  KnownObjectSettings settings;
  LoadKnownObjectSettings(settings);
  auto request = std::make_unique<PositionRequest>();
  request->notifyWindow = notify;
  request->frame.wcs = first->plateSolution();
  request->frame.width = first->width();
  request->frame.height = first->height();
  if (const auto field = GetImageFieldSize(*first))
    request->frame.fieldDiagonalArcmin = field->diagonal;
  if (const Observatory* active = shell::ActiveObservatory(main)) request->observatory = *active;
  request->timing = shell::ActiveTiming(main);
  request->stackedSet = shell::IsStackedSet(main);
  FillTrackMatchRequest(*request, settings, first->obsTime(), first->exposure(),
                        shell::RunFrames(main).back()->exposure());
  return request;
}

void StartFirstFrameMatch(CSkyloomDlg& main, platform::WindowHandle notify) {
  MPCORB& database = shell::Mpcorb(main);
  database.SetNotifyWindow(notify);
  if (database.orbits().empty()) {
    // No one may be there to mend the path: the custom element file stands in, as in a
    // verification.
    database.StartLoad(false, shell::IsAutoRunActive(main));
    return;
  }
  if (auto request = FirstFrameMatchRequest(main, notify))
    database.StartPositionComputation(std::move(request));
}

}  // namespace review
