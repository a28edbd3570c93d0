// The viewer's known objects: the load of the database behind "Load Known Objects...", the
// Known Objects window it opens, and that window's objects on the overlay.
#include <algorithm>
#include <array>

#include "foundation/positional_astronomy.h"
#include "foundation/time_conversions.h"
#include "imagemodel/img_frame.h"
#include "orbits/known_object_settings.h"
#include "orbits/mpcorb.h"
#include "orbits/ui/known_objects_dlg.h"
#include "platform/message_box.h"
#include "shell/skyloom_dlg.h"
#include "shell/ui/main_window_of.h"
#include "shell/ui/skyloom_wnd.h"
#include "viewer/ui/img_viewer_dlg.h"

namespace {

constexpr int kCmdLoadKnownObjects = 32828;
// The moving-stack kernel of each of the viewer's dynamic-stacking modes.
constexpr std::array<std::int32_t, 6> kMotionKernels = {104, 109, 107, 103, 144, 146};

double FrameMidTime(const CSkyloomDlg& main, const ImgFrame& frame) {
  const ObservationTiming timing = main.ActiveTiming();
  return ComputeObservationMidTime(frame.obsTime(), frame.obsTime(), frame.exposure(),
                                   frame.exposure(), timing, main.stackedSet, timing);
}

// The uncertainty plot's variant orbits alone are not a loaded database.
bool HoldsKnownObjects(const std::vector<OrbitRecord>& orbits) {
  return std::any_of(orbits.begin(), orbits.end(),
                     [](const OrbitRecord& r) { return r.elementType != kElementsVariant; });
}

}  // namespace

std::int32_t MotionStackKernel(std::int32_t stackMode) {
  return stackMode >= 0 && stackMode < static_cast<std::int32_t>(kMotionKernels.size())
             ? kMotionKernels[static_cast<std::size_t>(stackMode)]
             : 0;
}

void CImgViewerDlg::RegisterKnownObjectCommands() {
  AddCommandHandler(kCmdLoadKnownObjects, [this] { LoadKnownObjects(); });
}

void CImgViewerDlg::LoadKnownObjects() {
  const auto refuse = [this](const char* text) {
    platform::MessageBox(GetSafeHwnd(), text, "Error", platform::MB_OK);
    EndKnownObjectsJob(1);
  };
  KnownObjectSettings known;
  if (!LoadKnownObjectSettings(known))
    return refuse("Please configure settings\r\nMain Menu->Settings->Known Objects");
  const ImgFrame* first = FrameAt(0);
  if (!first) return EndKnownObjectsJob(1);
  if (!first->plateSolutionValid()) return refuse("The first image must be plate solved");
  MPCORB& database = mainDlg->Mpcorb();
  database.SetNotifyWindow(GetSafeHwnd());
  if (!HoldsKnownObjects(database.orbits())) {
    database.StartLoad(false);
  } else {
    OpenKnownObjectsWindow();
  }
}

void CImgViewerDlg::OpenKnownObjectsWindow() {
  if (CSkyloomWnd* window = SkyloomWndOf(mainDlg)) window->OpenKnownObjects();
}

void CImgViewerDlg::EndKnownObjectsJob(int code) {
  // Nobody waits at the screen of command-line mode 18: a job that cannot go on ends.
  KnownObjectsJob& job = mainDlg->knownObjectsJob;
  if (!job.active || job.byScript) return;
  job.active = false;
  if (CSkyloomWnd* window = SkyloomWndOf(mainDlg)) window->EndCommandLineJob(code);
}

void CImgViewerDlg::FillKnownObjectOverlay(ViewOverlayInputs& in,
                                           std::vector<KnownObjectMark>& marks) const {
  const CSkyloomWnd* window = SkyloomWndOf(mainDlg);
  const CKnownObjectsDlg* known = window ? window->KnownObjects() : nullptr;
  const ImgFrame* first = FrameAt(0);
  const ImgFrame* shown = FrameAt(firstIndex);
  if (!known || !known->IsWindow() || !first || !shown) return;
  const KnownObjectsViewSettings& s = known->Settings();
  in.labelOptions = known->LabelOptions();
  if (!s.overlay || firstIndex != lastIndex || layers.hasStacks) return;
  marks = known->OverlayMarks();
  KnownObjectPass pass;
  pass.objects = marks;
  pass.timeShown = FrameMidTime(*mainDlg, *shown);
  pass.timeFirst = FrameMidTime(*mainDlg, *first);
  pass.timeLast = FrameMidTime(*mainDlg, *mainDlg->runFrames.back());
  pass.plateScale = first->pixelScale();
  pass.rotation = first->orientation();
  pass.mirrored = first->flipped();
  pass.startEndMarks = s.endpoints != 0;
  pass.currentMark = s.currentPos != 0;
  pass.motionLine = s.lines != 0;
  in.knownObjects = pass;
}
