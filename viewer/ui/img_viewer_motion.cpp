// Frames of a track stacked along its motion, shown with the set's median stack.
#include <vector>

#include "compute/compute_buffer.h"
#include "imagemodel/img_frame.h"
#include "shell/skyloom_dlg.h"
#include "viewer/ui/img_viewer_dlg.h"

namespace {

constexpr std::int32_t kAboveBackgroundKernel = 104;

}  // namespace

bool CImgViewerDlg::ShowMotionSelection(std::span<const int> frames, const StackMotion& motion,
                                        std::int32_t kernel) {
  ImgFrame* first = FrameAt(0);
  if (frames.empty() || !first || kernel == 0) return false;
  std::vector<std::int32_t> flags(mainDlg->runFrames.size(), 0);
  for (int f : frames)
    if (f >= 0 && static_cast<std::size_t>(f) < flags.size())
      flags[static_cast<std::size_t>(f)] = 1;
  const std::span<const std::uint16_t> median = first->GetMedianStack();
  if (median.empty()) return false;
  previewShown_ = false;
  SetZeroMotionStack(layers, median);
  const std::array<double, 4> rates = {motion.xRateFirst, motion.yRateFirst, motion.xRateLast,
                                       motion.yRateLast};
  // Each result is copied into its layer before the next stack reuses the output buffer.
  if (const ComputeBuffer* stack = first->StackOnDevice(kernel, flags, rates, {}, 0))
    ::SetMotionStack(layers, stack->Pixels(), motion);
  if (const ComputeBuffer* stack =
          first->StackOnDevice(kAboveBackgroundKernel, flags, rates, {}, 0))
    ::SetSecondaryStack(layers, stack->Pixels(), motion);
  firstIndex = frames.front();
  lastIndex = frames.back();
  levels.forceLevels = true;
  stackSource = 1;
  return true;
}
