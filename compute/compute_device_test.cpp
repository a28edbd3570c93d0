/*
 * Checks the device's frame layout and life cycle in CPU mode, and how the thread pool hands out
 * calls. The device tests construct it without an owner, so they need no OpenCL driver. The pool
 * tests compare CallsPerWorker and recorded thread ids with the expected sharing, then let several
 * callers use one pool at once.
 */
#include "compute/compute_device.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "compute/cpu_thread_pool.h"

TEST(ComputeDeviceTest, LocalWorkSizeFollowsFrameCount) {
  // The pairs sit on both sides of each step: 16378 / 511 is 32, while 16378 / 512 is 31 and drops
  // to 16. Zero and negative counts behave like one frame.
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
  // Three frames of 5 x 4 pixels at 2 bytes make 120 bytes, or 60 pixels, so frame 2 starts at
  // pixel 2 * 20 = 40.
  ASSERT_TRUE(device.Init(3ull * 5 * 4 * 2, 3, 5, 4, false));
  EXPECT_TRUE(device.CpuMode());
  EXPECT_FALSE(device.HasContext());
  EXPECT_EQ(device.Frames().size(), 60u);
  EXPECT_EQ(device.ByteSize(), 120u);
  EXPECT_EQ(device.Frame(2).data(), device.Frames().data() + 40);
  EXPECT_EQ(device.Frame(1).size(), 20u);
  // In CPU mode this returns before any OpenCL call and leaves the device handle null.
  device.UpdateDeviceBuffer();
  EXPECT_EQ(device.DeviceFrames(), nullptr);

  // A second Init on the same object replaces the first set, with no Release needed in between.
  ASSERT_TRUE(device.Init(2ull * 7 * 6 * 2, 2, 7, 6, true));
  EXPECT_EQ(device.Width(), 7);
  EXPECT_EQ(device.Frames().size(), 84u);
  device.Release();
  EXPECT_TRUE(device.Frames().empty());
  // Release frees the frames but keeps the geometry.
  EXPECT_EQ(device.Width(), 7);
}

TEST(ComputeDeviceTest, ImpossibleAllocationFails) {
  ComputeDevice device;
  // The size is even and close to 2^64, so the array allocation throws and Init turns that into
  // false.
  EXPECT_FALSE(device.Init(~0ull - 1, 1, 1, 1, true));
  EXPECT_TRUE(device.Frames().empty());
}

// Which threads make a run's calls: the first workers only, never the caller while the pool has
// workers, and worker k makes call k when there is one call per worker.
TEST(CpuThreadPoolTest, CallsGoToTheFirstWorkersAndNeverToTheCaller) {
  struct Case {
    int workers, count, threads;
    std::vector<std::int64_t> calls;  // per worker; empty: every call on the caller
  };
  // A thread limit above the call count brings in no extra workers (4 calls, limit 9), and a
  // single call still leaves the caller's thread. With no workers the caller makes all the calls
  // itself.
  const Case cases[] = {
      {5, 3, 3, {1, 1, 1, 0, 0}},
      {5, 4, 9, {1, 1, 1, 1, 0}},
      {5, 5, 5, {1, 1, 1, 1, 1}},
      {2, 1, 1, {1, 0}},
      {0, 6, 4, {}},
  };
  for (const Case& c : cases) {
    CpuThreadPool pool(c.workers);
    std::mutex mutex;
    std::vector<std::thread::id> by(c.count);
    pool.Run(
        c.count,
        [&](int k) {
          // The calls run on several threads at once, so the shared record needs the lock.
          std::lock_guard lock(mutex);
          by[k] = std::this_thread::get_id();
        },
        c.threads);
    EXPECT_EQ(pool.CallsPerWorker(), c.calls) << c.workers << " " << c.count;
    for (int k = 0; k < c.count; ++k)
      EXPECT_EQ(by[k] == std::this_thread::get_id(), c.calls.empty()) << c.workers << " " << k;
    if (c.calls.empty()) continue;
    for (int k = 1; k < c.count; ++k) EXPECT_NE(by[k], by[0]) << c.workers << " " << k;
  }
  // More calls than workers allowed: shared out over those alone.
  CpuThreadPool pool(4);
  std::set<std::thread::id> ids;
  std::mutex mutex;
  pool.Run(
      200,
      [&](int) {
        std::lock_guard lock(mutex);
        ids.insert(std::this_thread::get_id());
      },
      2);
  const std::vector<std::int64_t> calls = pool.CallsPerWorker();
  // How the two workers split the 200 calls depends on timing, so just their sum is fixed.
  EXPECT_EQ(calls[0] + calls[1], 200);
  EXPECT_EQ(calls[2] + calls[3], 0);
  EXPECT_LE(ids.size(), 2u);
  EXPECT_FALSE(ids.contains(std::this_thread::get_id()));
}

TEST(CpuThreadPoolTest, ReserveOnlyAddsWorkers) {
  CpuThreadPool pool(0);
  EXPECT_EQ(pool.ThreadCount(), 0);
  // Asking for 1 after 3 leaves 3 workers.
  for (const auto& [wanted, count] : {std::pair{3, 3}, {1, 3}, {5, 5}}) {
    pool.Reserve(wanted);
    EXPECT_EQ(pool.ThreadCount(), count) << wanted;
  }
  std::atomic<int> total{0};
  pool.Run(5, [&](int k) { total += k; });
  // Indices 0 to 4 add up to 10.
  EXPECT_EQ(total.load(), 10);
  EXPECT_EQ(pool.CallsPerWorker(), (std::vector<std::int64_t>{1, 1, 1, 1, 1}));
}

TEST(CpuThreadPoolTest, RunsEveryIndexOnceAndAcceptsConcurrentCallers) {
  CpuThreadPool pool(3);
  // The counts cover an empty run, fewer calls than the 3 workers, and many more.
  for (int count : {0, 1, 2, 7, 70}) {
    std::vector<std::atomic<int>> hits(count);
    pool.Run(count, [&](int k) { ++hits[k]; });
    for (int k = 0; k < count; ++k) EXPECT_EQ(hits[k].load(), 1) << count << " " << k;
  }
  std::atomic<int> total{0};
  std::vector<std::thread> callers;
  for (int t = 0; t < 4; ++t)
    callers.emplace_back([&] {
      // Four callers with 50 runs of 9 calls each must reach 1800, with no call lost or repeated
      // when runs overlap.
      for (int i = 0; i < 50; ++i) pool.Run(9, [&](int) { ++total; });
    });
  for (auto& c : callers) c.join();
  EXPECT_EQ(total.load(), 4 * 50 * 9);
}
