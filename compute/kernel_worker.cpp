#include "compute/kernel_worker.h"

#include <array>

#include "compute/calibration_kernels.h"
#include "compute/compute_engine.h"
#include "compute/debayer_kernels.h"
#include "compute/detector_kernels.h"
#include "compute/filter_kernels.h"
#include "compute/resample_kernels.h"
#include "compute/stack_kernels.h"

namespace {

constexpr int kOpCount = 49;

constexpr std::array<KernelBody, kOpCount> MakeBodies() {
  std::array<KernelBody, kOpCount> bodies{};
  bodies[0] = StackCount;
  bodies[1] = StackCountSpread;
  bodies[2] = StackMedianZero;
  bodies[3] = StackMedianMotion;
  bodies[4] = StackMedianAbv;
  bodies[5] = StackMedianAbvSpread;
  bodies[6] = StackMaxZero;
  bodies[7] = StackMaxMotion;
  bodies[8] = StackAvgZero;
  bodies[9] = StackAvgMotion;
  bodies[10] = StackSpreadZero;
  bodies[11] = StackSpread9Zero;
  bodies[12] = CalPreSmooth;
  bodies[13] = CalSmooth;
  bodies[14] = DetectorAbv;
  bodies[15] = DetectorStarExtractor;
  bodies[16] = DetectorAlignExtractor;
  bodies[36] = DetectorSaturated;
  bodies[17] = AlignRegBilinear;
  bodies[18] = AlignRegBicubic;
  bodies[19] = AlignRegLanczos3;
  bodies[20] = AlignRegLanczos4;
  bodies[21] = AlignRegLanczos5;
  bodies[22] = AlignRegDcBilinear;
  bodies[23] = AlignRegDcBicubic;
  bodies[24] = AlignRegDcLanczos3;
  bodies[25] = AlignRegDcLanczos4;
  bodies[26] = AlignRegDcLanczos5;
  bodies[27] = AlignWcsBilinear;
  bodies[28] = AlignWcsBicubic;
  bodies[29] = AlignWcsLanczos3;
  bodies[30] = AlignWcsLanczos4;
  bodies[31] = AlignWcsLanczos5;
  bodies[32] = AlignWcsDrizzle;
  bodies[33] = DownsampleRow;
  bodies[34] = DownsampleRow2;
  bodies[35] = DownsampleCol;
  bodies[37] = DebayerLumSuperpixel;
  bodies[38] = DebayerLumBilinear;
  bodies[39] = DebayerLumVng;
  bodies[40] = DebayerRgbSuperpixel;
  bodies[41] = DebayerRgbBilinear;
  bodies[42] = DebayerRgbVng;
  bodies[47] = StreakImg1;
  bodies[48] = StreakImg2;
  bodies[43] = StackKSigmaRegularZero;
  bodies[44] = StackKSigmaRegularMotion;
  bodies[45] = StackKSigmaMedianZero;
  bodies[46] = StackKSigmaMedianMotion;
  return bodies;
}

constexpr std::array<KernelBody, kOpCount> kBodies = MakeBodies();

}  // namespace

void KernelWorker::Run() const {
  const std::int32_t op = engine->OpId();
  const KernelBody body = (op >= 0 && op < kOpCount) ? kBodies[op] : nullptr;
  if (!body) {
    engine->SetErrorCode(kNoCpuKernel);
    return;
  }
  const ComputeDevice& device = *engine->Device();
  KernelJob job;
  job.args = engine->Args();
  job.width = device.Width();
  job.height = device.Height();
  job.frames = device.FrameCount();
  job.threadIndex = threadIndex;
  job.threadCount = threadCount;
  job.nextRow = nextRow;
  body(job);
}
