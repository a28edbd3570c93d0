#include "compute/compute_device.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <utility>
#include <vector>

#include "compute/cpu_thread_pool.h"
#include "shell/skyloom_dlg.h"
#include "tests/test_support.h"

TEST(ComputeDeviceTest, LocalWorkSizeFollowsFrameCount) {
  const std::pair<int, int> cases[] = {{1, 32},    {511, 32},  {512, 16}, {1023, 16}, {1024, 8},
                                       {16378, 1}, {16379, 0}, {0, 32},   {-5, 32},   {2047, 8}};
  for (auto [frames, size] : cases) EXPECT_EQ(ComputeDevice::LocalWorkSize(frames), size) << frames;
}

TEST(ComputeDeviceTest, NewDeviceHoldsNothingAndReleaseIsSafe) {
  ComputeDevice device;
  EXPECT_TRUE(device.Frames().empty());
  EXPECT_EQ(device.CpuThreadCount(), 1);
  EXPECT_TRUE(device.PrivateMemory());
  device.Release();
  device.Release();
  EXPECT_TRUE(device.Frames().empty());
}

TEST(ComputeDeviceTest, InitLaysOutFramesAsConsecutiveSlices) {
  ComputeDevice device;
  ASSERT_TRUE(device.Init(3ull * 5 * 4 * 2, 3, 5, 4, false));
  EXPECT_TRUE(device.CpuMode());
  EXPECT_FALSE(device.HasContext());
  EXPECT_EQ(device.Frames().size(), 60u);
  EXPECT_EQ(device.ByteSize(), 120u);
  EXPECT_EQ(device.Frame(2).data(), device.Frames().data() + 40);
  EXPECT_EQ(device.Frame(1).size(), 20u);
  device.UpdateDeviceBuffer();
  EXPECT_EQ(device.DeviceFrames(), nullptr);

  ASSERT_TRUE(device.Init(2ull * 7 * 6 * 2, 2, 7, 6, true));
  EXPECT_EQ(device.Width(), 7);
  EXPECT_EQ(device.Frames().size(), 84u);
  device.Release();
  EXPECT_TRUE(device.Frames().empty());
  EXPECT_EQ(device.Width(), 7);
}

TEST(ComputeDeviceTest, ModeAndThreadsComeFromTheOptionFiles) {
  varnu::test::ScopedDataDir data;
  CSkyloomDlg dialog;
  ComputeDevice device(&dialog);
  ASSERT_TRUE(device.Init(8, 1, 2, 2, false));
  EXPECT_TRUE(device.CpuMode());
  EXPECT_EQ(device.CpuThreadCount(), 1);

  varnu::test::WriteFileBytes(data.path() / "cpu_only_num_threads.conf", {6, 0, 0, 0});
  varnu::test::WriteFileBytes(data.path() / "gpu_use_private_memory.conf", {0});
  varnu::test::WriteFileBytes(data.path() / "cpu_only.conf", {0});
  ASSERT_TRUE(device.Init(8, 1, 2, 2, true));
  EXPECT_TRUE(device.CpuMode());
  EXPECT_FALSE(device.HasContext());
  EXPECT_EQ(device.CpuThreadCount(), 6);
  EXPECT_FALSE(device.PrivateMemory());
}

TEST(ComputeDeviceTest, ImpossibleAllocationFails) {
  ComputeDevice device;
  EXPECT_FALSE(device.Init(~0ull - 1, 1, 1, 1, true));
  EXPECT_TRUE(device.Frames().empty());
}

TEST(CpuThreadPoolTest, RunsEveryIndexOnceAndAcceptsConcurrentCallers) {
  CpuThreadPool pool(3);
  for (int count : {0, 1, 2, 7, 70}) {
    std::vector<std::atomic<int>> hits(count);
    pool.Run(count, [&](int k) { ++hits[k]; });
    for (int k = 0; k < count; ++k) EXPECT_EQ(hits[k].load(), 1) << count << " " << k;
  }
  std::atomic<int> total{0};
  std::vector<std::thread> callers;
  for (int t = 0; t < 4; ++t)
    callers.emplace_back([&] {
      for (int i = 0; i < 50; ++i) pool.Run(9, [&](int) { ++total; });
    });
  for (auto& c : callers) c.join();
  EXPECT_EQ(total.load(), 4 * 50 * 9);
}
