// The main window's side of measured observations: the Observations -- Single Target window
// and the display of one observation in the image viewer, on its own image or as the stack of
// its images.
#include <array>
#include <cmath>
#include <vector>

#include "compute/compute_buffer.h"
#include "foundation/positional_astronomy.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/img_frame_engine_args.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "reports/ui/observations_dlg.h"
#include "review/observation_panel_texts.h"
#include "review/ui/track_navigator_dlg.h"
#include "shell/ui/skyloom_wnd.h"
#include "shell/ui/tool_window_opener.h"
#include "viewer/ui/blink_stacks_dlg.h"
#include "viewer/ui/frame_time_span_readout.h"
#include "viewer/ui/img_viewer_dlg.h"

namespace {

// Shows one measured observation in the image viewer and creates the Observations window.
// ShowObservationInViewer checks the set and the record, works out a motion for the text panel,
// writes the texts, and then shows a single frame, a stack on the followed ephemeris or stacks
// along the record's own motion. Both stack paths finish in ShowRecordRange, which sets the range
// and the centre. The Observations window enters the same two paths directly through its links,
// which look the viewer up at each call.
constexpr double kMinNeighbourSeconds = 1e-7;

CImgViewerDlg* LiveViewer(const CSkyloomWnd& window) {
  CImgViewerDlg* viewer = window.ImageViewer();
  return viewer && viewer->IsWindow() ? viewer : nullptr;
}

// The open viewer, else a new one.
CImgViewerDlg* ShownViewer(CSkyloomWnd& window) {
  CImgViewerDlg* viewer = LiveViewer(window);
  return viewer ? viewer : window.OpenImageViewer();
}

// One entry per loaded frame, 1 inside the record's inclusive range. Indices outside the set are
// dropped: with 3 frames and the range 1 to 5 the mask is 0, 1, 1.
std::vector<std::int32_t> FrameMask(std::size_t frames, const ObsRecord& record) {
  std::vector<std::int32_t> mask(frames, 0);
  for (std::int32_t i = record.firstIndex; i <= record.lastIndex; ++i)
    if (i >= 0 && static_cast<std::size_t>(i) < frames) mask[static_cast<std::size_t>(i)] = 1;
  return mask;
}

StackMotion MotionOf(const ObsRecord& record) {
  return {record.motionX, record.motionY, record.motionX2, record.motionY2};
}

// A zero in any component means no usable motion, and so do four kObsNoMotion values. A single
// still axis is fine: 12 along x with kObsNoMotion along y counts as motion.
bool HasOwnMotion(const ObsRecord& r) {
  const bool allSet =
      r.motionX != 0.0 && r.motionY != 0.0 && r.motionX2 != 0.0 && r.motionY2 != 0.0;
  const bool allNone = r.motionX == kObsNoMotion && r.motionY == kObsNoMotion &&
                       r.motionX2 == kObsNoMotion && r.motionY2 == kObsNoMotion;
  return allSet && !allNone;
}

// The viewer shows the record's frames from first to last, centred on its position.
void ShowRecordRange(CImgViewerDlg& viewer, const ObsRecord& record, int stackSource) {
  // The range is stored first because ShowFrameTimeSpan gets nothing but the viewer to read it
  // from.
  viewer.firstIndex = record.firstIndex;
  viewer.lastIndex = record.lastIndex;
  viewer.layers.hasStacks = true;
  viewer.layers.blinking = false;
  viewer.levels.forceLevels = true;
  ShowFrameTimeSpan(viewer);
  viewer.CenterOnPixel(record.x, record.y);
  viewer.Redraw();
  viewer.stackSource = stackSource;
}

}  // namespace

CObservationsDlg* CSkyloomWnd::OpenObservations(bool show) {
  if (show)
    return OpenToolWindow(observations_, ToolWindowKind::kSingle,
                          [this] { return MakeObservations(); });
  // Without show the window is created but not brought forward, so a caller can use it unseen. A
  // closed one is replaced by a new object, and the old object goes with its records.
  if (!observations_ || !observations_->IsWindow()) {
    observations_ = MakeObservations();
    observations_->Create();
  }
  return observations_.get();
}

std::unique_ptr<CObservationsDlg> CSkyloomWnd::MakeObservations() {
  ObservationsLinks links;
  links.viewer = [this]() -> CImgViewerDlg* { return LiveViewer(*this); };
  links.showViewer = [this] { return ShownViewer(*this); };
  links.showObsList = [this] { return OpenObsList(); };
  // Reads the navigator's track at the time of the call. The result holds a bare pointer to the
  // track's orbit record, so it must not be kept longer than that record lives.
  links.trackMatch = [this]() -> std::optional<KnownObjectMatch> {
    const TrackRecord* track = NavigatorTrack();
    if (!track || !track->knownObject) return std::nullopt;
    return KnownObjectMatch{{}, {}, static_cast<const OrbitRecord*>(track->knownObject)};
  };
  links.showImages = [this](const ObsRecord& r, int source) { ShowObservationImages(r, source); };
  links.showStack = [this](const ObsRecord& r, int source) { ShowObservationStack(r, source); };
  return std::make_unique<CObservationsDlg>(main_, std::move(links), this);
}

void CSkyloomWnd::ShowObservationImages(const ObsRecord& record, int stackSource) {
  CImgViewerDlg* viewer = LiveViewer(*this);
  if (!viewer) return;
  // The second argument is a count, hence the + 1: frames 0 to 2 are 3 frames.
  if (imageManager_)
    imageManager_->SelectRange(record.firstIndex, record.lastIndex - record.firstIndex + 1, true);
  // Without an ephemeris to follow, the frames are shown stacked without motion.
  if (!viewer->StackOnEphemeris(true)) {
    std::vector<int> frames;
    for (int i = record.firstIndex; i <= record.lastIndex; ++i) frames.push_back(i);
    viewer->ShowSelection(frames);
  }
  // Stops a pending selection timer so that it cannot fire after the record's range has been set
  // below.
  if (imageManager_) imageManager_->KillTimer(CImageManagerDlg::kTimerSelection);
  ShowRecordRange(*viewer, record, stackSource);
}

void CSkyloomWnd::ShowObservationStack(const ObsRecord& record, int stackSource) {
  CImgViewerDlg* viewer = LiveViewer(*this);
  ImgFrame* first = main_.FirstFrame();
  if (!viewer || !first) return;
  const std::vector<std::int32_t> mask = FrameMask(main_.runFrames.size(), record);
  const std::int32_t mode = viewer->settings.stackMode;
  constexpr std::array<double, 4> kNoMotion = {kObsNoMotion, kObsNoMotion, kObsNoMotion,
                                               kObsNoMotion};
  const std::array<double, 4> motion = {record.motionX, record.motionY, record.motionX2,
                                        record.motionY2};
  // Each result is copied into its layer before the next stack reuses the output buffer.
  if (const ComputeBuffer* still =
          first->StackOnDevice(StackModeKernel(0, mode), mask, kNoMotion, {}, 0))
    SetZeroMotionStack(viewer->layers, still->Pixels());
  // This stack and the next share mask and motion and differ in the kernel. A stack that yields no
  // buffer is skipped and its layer is left as it was.
  if (const ComputeBuffer* moving =
          first->StackOnDevice(StackModeKernel(1, mode), mask, motion, {}, 0))
    viewer->SetMotionStack(moving->Pixels(), MotionOf(record));
  if (const ComputeBuffer* above =
          first->StackOnDevice(StackModeKernel(2, mode), mask, motion, {}, 0))
    viewer->SetSecondaryStack(above->Pixels(), MotionOf(record));
  if (blinkStacks_ && blinkStacks_->IsWindow()) blinkStacks_->PauseBlinking();
  ShowRecordRange(*viewer, record, stackSource);
}

void CSkyloomWnd::ShowObservationInViewer(const ObsRecord& record, const ObsRecord* neighbour,
                                          int stackSource) {
  const ImgFrame* first = main_.FirstFrame();
  // Tested before ShownViewer, which may open a window, so an unusable set does not bring up a
  // viewer.
  if (!first || first->placeholder) return;
  CImgViewerDlg* viewer = ShownViewer(*this);
  if (!viewer || record.lastIndex < 0 ||
      static_cast<std::size_t>(record.lastIndex) >= main_.runFrames.size())
    return;
  // Left as it is when no branch below finds a motion; the speed then reads as dashes.
  PanelMotion motion;
  if ((record.flags & kObsPerImageOffsets) != 0) {
    motion = {0.0, 0.0};
    // The middle frame stands for the whole range: for frames 0 to 2 it is frame 1. Without an
    // ephemeris there the motion stays 0, 0. The lock is held while the shared entries are read.
    const std::size_t middle = static_cast<std::size_t>((record.firstIndex + record.lastIndex) / 2);
    if (imageManager_) {
      std::lock_guard lock(imageManager_->mutex());
      const EntryList& entries = imageManager_->entries();
      if (middle < entries.size() && entries[middle]->ephemeris)
        motion = {entries[middle]->ephemeris->values[kEphRate],
                  entries[middle]->ephemeris->values[kEphPositionAngle]};
    }
  } else if (neighbour) {
    // The pair is put in time order so that the angle points along the motion whether the
    // neighbour is earlier or later.
    const bool later = ObservationMidTime(*neighbour) >= ObservationMidTime(record);
    const ObsRecord& a = later ? record : *neighbour;
    const ObsRecord& b = later ? *neighbour : record;
    const double seconds = ObservationMidTime(b) - ObservationMidTime(a);
    // Observations at practically the same time give no rate, since the time difference would be a
    // divisor near zero.
    if (seconds >= kMinNeighbourSeconds) {
      const SkyMotion sky = MotionRateAndPA(a.ra, a.dec, b.ra, b.dec, seconds);
      motion = {sky.rate, sky.positionAngle};
    }
  } else if (HasOwnMotion(record)) {
    // Averages the motion at the first and last frame: 12 and 14 along x give 13.
    const MotionVector mean = {(record.motionX + record.motionX2) / 2,
                               (record.motionY + record.motionY2) / 2};
    const SpeedAndDirection sky =
        MotionVectorToSpeedPA(mean, first->pixelScale(), first->orientation(), first->flipped());
    motion = {sky.speed, sky.positionAngle};
  }
  FormatMotionText(viewer->panels, FieldText(record.permID), FieldText(record.provID),
                   FieldText(record.trkSub), motion);
  FormatExposureText(main_, main_, main_, viewer->panels, record);
  // Tested before the offsets flag, so a record of one image is shown as a plain frame even if the
  // flag is set.
  if (record.firstIndex == record.lastIndex) {
    viewer->ShowFrame(record.firstIndex);
    viewer->CenterOnPixel(record.x, record.y);
  } else if ((record.flags & kObsPerImageOffsets) != 0) {
    ShowObservationImages(record, stackSource);
  } else {
    ShowObservationStack(record, stackSource);
  }
}
