// The tracking driver on the OpenCL device against the same set on the CPU: the stacking
// operations give the same integer images on both, so the detections must agree exactly.

#include <gtest/gtest.h>

#include "compute/opencl_test_support.h"
#include "shell/runs/synthetic_run_test_set.h"

namespace {

TEST(TrackSliceDeviceTest, DeviceAndCpuFindTheSameDetections) {
  DeviceTestContext ctx;
  VARNU_SKIP_WITHOUT_OPENCL(ctx);
  SyntheticSetSpec spec;
  spec.sourcePeak = 70.0;
  SyntheticRun cpu(spec);
  SyntheticRun gpu(spec, &ctx.owner());
  ASSERT_TRUE(gpu.set.OnDevice());
  const DetectionList onCpu = cpu.Track(-1, 1);
  const DetectionList onDevice = gpu.Track(-1, 1);
  ASSERT_FALSE(onCpu.empty());
  EXPECT_EQ(onDevice, onCpu);
  EXPECT_EQ(gpu.owner.GetRunProgress().status.rfind("(GPU) Tracking...", 0), 0u);
}

}  // namespace
