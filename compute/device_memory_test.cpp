// Host memory handed to the device: what the device holds is what was written, whatever the host
// does with that memory afterwards.

#include "compute/device_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "compute/opencl_test_support.h"
#include "compute/test_image_set.h"

namespace {

using u16 = std::uint16_t;
constexpr int kFrames = 5, kSize = 48;

template <typename T>
std::vector<T> DeviceCopy(const ComputeDevice& device, DeviceHandle buffer, std::size_t count) {
  std::vector<T> values(count);
  if (ReadDeviceBuffer(device, buffer, values.data(), count * sizeof(T)) != 0) return {};
  return values;
}

class DeviceMemoryTest : public ::testing::Test {
 protected:
  TestImageSet Set(int threads, const ComputeChoicePort* owner) {
    return TestImageSet(
        kFrames, kSize, kSize, [](int k, int x, int y) { return u16(100 * k + x + 3 * y); },
        threads, owner);
  }
  DeviceTestContext context;
};

TEST_F(DeviceMemoryTest, TheDeviceHoldsWhatWasWrittenThoughTheHostChangesItAtOnce) {
  VARNU_SKIP_WITHOUT_OPENCL(context);
  TestImageSet gpu = Set(1, &context.owner());
  ASSERT_TRUE(gpu.OnDevice());
  ComputeEngine& e = gpu.engine;
  const auto count = std::size_t(kSize) * kSize;
  struct Case {
    const char* name;
    // Writes the values of round r, then overwrites the host memory; gives the device copy.
    std::function<std::vector<std::int32_t>(int r)> writeThenChange;
    std::function<std::vector<std::int32_t>(int r)> written;
  };
  const std::vector<Case> cases = {
      {"buffer pixels",
       [&](int r) {
         ComputeBuffer* b = e.SetBuffer(40, std::vector<u16>(count, u16(r)));
         std::fill(b->Pixels().begin(), b->Pixels().end(), u16(r + 1000));
         const auto held = DeviceCopy<u16>(gpu.device, b->DeviceCopy(), count);
         return std::vector<std::int32_t>(held.begin(), held.end());
       },
       [&](int r) { return std::vector<std::int32_t>(count, r); }},
      {"motion columns",
       [&](int r) {
         gpu.SetWholeMotion([r](int k) { return std::pair{r * k, 0}; });
         e.PrepareMotion();
         MotionArrays& m = *e.Motion();
         for (int k = 0; k < kFrames; ++k) m.SetWhole(k, -r * k - 1, 2);
         return DeviceCopy<std::int32_t>(gpu.device, m.device[0].get(), kFrames);
       },
       [&](int r) {
         std::vector<std::int32_t> x0(kFrames);
         for (int k = 0; k < kFrames; ++k) x0[k] = r * k;
         return x0;
       }},
  };
  for (const Case& c : cases) {
    int wrong = 0;
    for (int r = 1; r <= 200; ++r) wrong += c.writeThenChange(r) != c.written(r);
    EXPECT_EQ(wrong, 0) << c.name;
  }
}

TEST_F(DeviceMemoryTest, TheCallersMaskHoldsOnTheDeviceAfterTheMedianStack) {
  VARNU_SKIP_WITHOUT_OPENCL(context);
  TestImageSet cpu = Set(2, nullptr);
  TestImageSet gpu = Set(1, &context.owner());
  ASSERT_TRUE(gpu.OnDevice());
  const std::vector<std::int32_t> mask = {1, 1, 1, 1, 0};  // the brightest frame left out
  for (TestImageSet* set : {&cpu, &gpu}) {
    set->engine.SetFrameMask(mask);
    set->engine.GetMedianBuffer();
    set->engine.RunStackMaxZero(30);
  }
  ASSERT_EQ(gpu.engine.ErrorCode(), 0);
  EXPECT_EQ(cpu.Out(30, 0, 0), 300);
  EXPECT_EQ(gpu.Copy(30), cpu.Copy(30));
}

}  // namespace
