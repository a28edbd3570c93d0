// Stacks of the selected frames along a motion: typed in the Stack window, from the two markers
// or from the image manager's ephemeris; the time span of the stacked frames.
#include <cmath>
#include <iterator>
#include <optional>
#include <vector>

#include "compute/compute_buffer.h"
#include "foundation/time_conversions.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "platform/message_box.h"
#include "shell/skyloom_dlg.h"
#include "shell/ui/main_window_of.h"
#include "shell/ui/skyloom_wnd.h"
#include "viewer/marker_motion.h"
#include "viewer/ui/blink_stacks_dlg.h"
#include "viewer/ui/frame_time_span_readout.h"
#include "viewer/ui/img_viewer_dlg.h"

namespace {

constexpr int kCmdStackEphemeris = 32943;
constexpr int kCmdStackFromMarkers = 33149;
constexpr int kCmdCreateStackEphemeris = 33157;
constexpr int kCmdCreateStackFromMarkers = 33159;
constexpr std::int32_t kAboveBackgroundKernel = 104;

// The zero-motion and the motion kernels of each stack mode.
constexpr std::int32_t kZeroKernels[] = {102, 108, 106, 102, 143, 145};
constexpr std::int32_t kMotionKernels[] = {103, 109, 107, 103, 144, 146};

}  // namespace

void CImgViewerDlg::RegisterMotionStackCommands() {
  for (int id : {kCmdStackEphemeris, kCmdCreateStackEphemeris})
    AddCommandHandler(id, [this] { StackOnEphemeris(false); });
  for (int id : {kCmdStackFromMarkers, kCmdCreateStackFromMarkers})
    AddCommandHandler(id, [this] { StackFromMarkers(); });
}

bool CImgViewerDlg::MakeMotionStack(const StackMotion& rates, bool allFrames,
                                    bool clearStackLabels) {
  CImageManagerDlg* manager = ImageManager();
  ImgFrame* first = FrameAt(0);
  if (!manager || !first) return false;
  manager->StopAnimation();
  int from = 0, to = 0;
  const std::vector<std::int32_t> mask = manager->GetFrameMask(from, to, allFrames);
  firstIndex = from;
  lastIndex = to;
  ShowFrameTimeSpan(*this);
  const std::array<double, 4> motion = {rates.xRateFirst, rates.yRateFirst, rates.xRateLast,
                                        rates.yRateLast};
  const std::int32_t mode = settings.stackMode;
  previewShown_ = false;
  // Each result is copied into its layer before the next stack reuses the engine's buffers.
  if (const ComputeBuffer* abv = first->StackOnDevice(kAboveBackgroundKernel, mask, motion, {}, 7))
    ::SetSecondaryStack(layers, abv->Pixels(), rates);
  if (mode >= 0 && mode < static_cast<std::int32_t>(std::size(kZeroKernels))) {
    if (const ComputeBuffer* zero = first->StackOnDevice(kZeroKernels[mode], mask, motion, {}, 0))
      SetZeroMotionStack(layers, zero->Pixels());
    if (const ComputeBuffer* moved =
            first->StackOnDevice(kMotionKernels[mode], mask, motion, {}, 1))
      ::SetMotionStack(layers, moved->Pixels(), rates);
  }
  if (CSkyloomWnd* window = SkyloomWndOf(mainDlg))
    if (CBlinkStacksDlg* blink = window->BlinkStacks()) blink->PauseBlinking();
  layers.hasStacks = true;
  layers.blinking = false;
  levels.forceLevels = true;
  if (clearStackLabels) {
    panels.ClearStackLabels();
    panels.stackInfoValid = 0;
  }
  Redraw();
  stackSource = 2;
  return true;
}

double CImgViewerDlg::ReferenceTime(double t, double exposure) const {
  const ObservationTiming timing = mainDlg->ActiveTiming();
  return ComputeObservationMidTime(t, t, exposure, exposure, timing, mainDlg->stackedSet, timing);
}

std::optional<MarkerMotion> CImgViewerDlg::MotionFromMarkers() {
  const auto refuse = [this](const char* text) {
    platform::MessageBox(GetSafeHwnd(), text, "Error", platform::MB_OK);
    return std::nullopt;
  };
  const ImgFrame* first = FrameAt(0);
  if (!first) return refuse("Reference image is NULL");
  if (!marker1.isSet) return refuse("Marker 1 is not set");
  if (!marker2.isSet) return refuse("Marker 2 is not set");
  const ObservationTiming timing = mainDlg->ActiveTiming();
  const auto markerTime = [&](const ViewerMarker& m) {
    return ComputeObservationMidTime(m.timeFirst, m.timeLast, m.exposureFirst, m.exposureLast,
                                     timing, mainDlg->stackedSet, timing);
  };
  return ComputeMarkerMotion(ReferenceTime(first->obsTime(), first->exposure()),
                             markerTime(marker1), marker1.x, marker1.y, markerTime(marker2),
                             marker2.x, marker2.y);
}

void CImgViewerDlg::StackFromMarkers() {
  const std::optional<MarkerMotion> m = MotionFromMarkers();
  if (!m) return;
  if (!MakeMotionStack({m->xRate, m->yRate, m->xRate, m->yRate}, false, true)) return;
  CenterOnPixel(std::trunc(m->midX), std::trunc(m->midY));
}

std::int32_t CImgViewerDlg::CountSelectedFramesInStack() const {
  CImageManagerDlg* manager = ImageManager();
  if (!manager || !mainDlg) return 0;
  std::vector<std::int32_t> mask(mainDlg->runFrames.size(), 0);
  int from = 0, to = 0;
  manager->GetSelectedIndices(mask, from, to);
  std::int32_t count = 0;
  for (std::int32_t i = std::max(0, firstIndex);
       i <= lastIndex && i < static_cast<std::int32_t>(mask.size()); ++i)
    count += mask[static_cast<std::size_t>(i)] != 0 ? 1 : 0;
  return count;
}

std::optional<StackTimeSpanOfFrames> CImgViewerDlg::GetStackTimeSpan() const {
  const ImgFrame* f = FrameAt(firstIndex);
  const ImgFrame* l = FrameAt(lastIndex);
  CImageManagerDlg* manager = ImageManager();
  if (!f || !l || !manager) return std::nullopt;
  std::vector<std::int32_t> mask(mainDlg->runFrames.size(), 0);
  int from = 0, to = 0;
  manager->GetSelectedIndices(mask, from, to);
  StackTimeSpanOfFrames span;
  for (std::int32_t i = firstIndex; i <= lastIndex; ++i)
    if (mask[static_cast<std::size_t>(i)] != 0) span.totalExposure += FrameAt(i)->exposure();
  const int mode = mainDlg->stackedSet ? 1 : mainDlg->ActiveTiming().timeReference;
  span.times = ComputeStackTimeSpan(mode, f->obsTime(), f->exposure(), l->obsTime(), l->exposure());
  return span;
}
