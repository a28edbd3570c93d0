#include "compute/kernel_cache.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <random>
#include <vector>

#include "compute/kernel_source.h"
#include "compute/opencl_api.h"
#include "compute/opencl_test_support.h"
#include "compute/test_image_set.h"
#include "tests/test_support.h"

namespace {

using u16 = std::uint16_t;

TEST(KernelSourceTest, NamesMarkersAndScrambling) {
  std::string path, name;
  EXPECT_FALSE(KernelFileName(99, path, name));
  EXPECT_FALSE(KernelFileName(149, path, name));
  ASSERT_TRUE(KernelFileName(148, path, name));
  EXPECT_EQ(name, "k_streak_img2");
  EXPECT_EQ(path.substr(path.size() - 29), "/000_kernels/k_streak_img2.cl");
  ASSERT_TRUE(KernelFileName(100, path, name));
  EXPECT_EQ(name, "k_stack_count");

  std::string text = "ushort v[REPLACE_WITH_LENGTH]; REPLACE_WITH_LENGTH/2";
  ReplaceAll(text, "REPLACE_WITH_LENGTH", "7");
  EXPECT_EQ(text, "ushort v[7]; 7/2");
  ReplaceAll(text, "7", "x7x");  // would never end: left alone
  EXPECT_EQ(text, "ushort v[7]; 7/2");

  std::vector<unsigned char> bytes = {'a', 'b', 'c', 0, 'd'};
  const std::vector<unsigned char> plain = bytes;
  ScrambleKernelText(bytes, "key");
  EXPECT_NE(bytes, plain);
  ScrambleKernelText(bytes, "key");
  EXPECT_EQ(bytes, plain);
}

TEST(KernelSourceTest, ShippedKernelsReadBackAsTheirSources) {
  std::string path, name;
  ASSERT_TRUE(KernelFileName(108, path, name));
  const auto text = ReadOpenCLKernel(path);
  ASSERT_TRUE(text) << path;
  EXPECT_NE(text->find("__kernel"), std::string::npos);
  EXPECT_NE(text->find(name), std::string::npos);
  EXPECT_FALSE(ReadOpenCLKernel(path + ".missing"));
}

std::vector<u16> RandomFrames(int frames, int w, int h) {
  std::mt19937 random(5);
  std::vector<u16> values(std::size_t(frames) * w * h);
  for (auto& v : values) v = static_cast<u16>(random() % 4000);
  return values;
}

class KernelLaunchDeviceTest : public ::testing::Test {
 protected:
  DeviceTestContext context;
};

TEST_F(KernelLaunchDeviceTest, AStackRunsOnTheDeviceAsOnTheProcessor) {
  VARNU_SKIP_WITHOUT_OPENCL(context);
  for (int w : {96, 64, 63}) {
    const int h = 80, frames = 7;
    const std::vector<u16> values = RandomFrames(frames, w, h);
    auto pixel = [&](int k, int x, int y) { return values[(std::size_t(k) * h + y) * w + x]; };
    TestImageSet cpu(frames, w, h, pixel, 3);
    TestImageSet gpu(frames, w, h, pixel, 1, &context.owner());
    ASSERT_TRUE(gpu.OnDevice());
    cpu.engine.RunStackAvgZero(30);
    gpu.engine.RunStackAvgZero(30);
    ASSERT_EQ(gpu.engine.ErrorCode(), 0) << w;
    EXPECT_EQ(gpu.Copy(30), cpu.Copy(30)) << w;
    EXPECT_TRUE(gpu.engine.Kernels().Holds(108));
  }
}

TEST_F(KernelLaunchDeviceTest, AKernelThatCannotBeReadFailsAndIsTriedAgain) {
  VARNU_SKIP_WITHOUT_OPENCL(context);
  TestImageSet gpu(
      3, 32, 32, [](int, int x, int) { return u16(x); }, 1, &context.owner());
  ASSERT_TRUE(gpu.OnDevice());
  // A wrong key setting turns every source into noise.
  varnu::test::WriteFileBytes(std::string(std::getenv("VARNU_DATA_DIR")) + "/kernel_source_key.txt",
                              {'w', 'r', 'o', 'n', 'g'});
  gpu.engine.RunStackAvgZero(30);
  EXPECT_EQ(gpu.engine.ErrorCode(), 1);
  EXPECT_FALSE(gpu.engine.Kernels().Holds(108));
  std::remove((std::string(std::getenv("VARNU_DATA_DIR")) + "/kernel_source_key.txt").c_str());
  gpu.engine.RunStackAvgZero(30);
  EXPECT_EQ(gpu.engine.ErrorCode(), 0);
  EXPECT_EQ(gpu.Out(30, 5, 5), 5);

  // A source that is not there, or that names another function, builds nothing.
  std::string path, name;
  ASSERT_TRUE(KernelFileName(108, path, name));
  KernelEntry entry;
  EXPECT_FALSE(gpu.device.BuildKernel(entry, path + ".missing", name));
  EXPECT_FALSE(gpu.device.BuildKernel(entry, path, "k_no_such_kernel"));
  KernelCache cache;
  EXPECT_EQ(cache.GetKernel(gpu.device, 99), nullptr);
  EXPECT_NE(cache.GetKernel(gpu.device, 108), nullptr);
}

// Address space for a buffer larger than the device will allocate. Reads see zeros and cost no
// memory; a write would fault.
class ReservedPixels {
 public:
  explicit ReservedPixels(std::size_t count)
      : count_(count),
        data_(mmap(nullptr, count * 2, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1,
                   0)) {}
  ~ReservedPixels() {
    if (data_ != MAP_FAILED) munmap(data_, count_ * 2);
  }
  ReservedPixels(const ReservedPixels&) = delete;
  ReservedPixels& operator=(const ReservedPixels&) = delete;
  bool ok() const { return data_ != MAP_FAILED; }
  std::span<u16> pixels() const { return {static_cast<u16*>(data_), count_}; }

 private:
  std::size_t count_;
  void* data_;
};

std::uint64_t MaxAllocation(const ComputeDevice& device) {
  cl_ulong bytes = 0;
  clGetDeviceInfo(static_cast<cl_device_id>(device.DeviceId()), CL_DEVICE_MAX_MEM_ALLOC_SIZE,
                  sizeof bytes, &bytes, nullptr);
  return bytes;
}

TEST_F(KernelLaunchDeviceTest, AnArgumentWithoutADeviceCopyEndsTheLaunchWithCode3) {
  VARNU_SKIP_WITHOUT_OPENCL(context);
  TestImageSet small(
      3, 32, 32, [](int k, int x, int) { return u16(x + k); }, 1, &context.owner());
  ASSERT_TRUE(small.OnDevice());
  const std::uint64_t limit = MaxAllocation(small.device);
  ASSERT_GT(limit, 0u);
  const int w = 65536, h = static_cast<int>(limit / (2 * w) + 1);
  ReservedPixels huge(std::size_t(w) * h);
  ASSERT_TRUE(huge.ok());

  // An output borrowed from pixels too many for the device.
  ComputeDevice big(&context.owner());
  ASSERT_TRUE(big.Init(32 * 32 * 2, 1, w, h, false));
  big.UpdateDeviceBuffer();
  ComputeEngine e;
  e.SetDevice(&big);
  e.SetCpuThreadCount(1);
  EXPECT_EQ(e.BorrowBuffer(30, huge.pixels())->DeviceCopy(), nullptr);
  e.RunStackAvgZero(30);
  EXPECT_EQ(e.ErrorCode(), 3);
  EXPECT_TRUE(e.Args().empty());

  // An input table too large to upload for the launch; the engine stays usable.
  ComputeEngine& s = small.engine;
  s.SetOpId(8);
  s.SetReadBack(true);
  s.AddFramesArg();
  s.AddBufferArg(s.GetBuffer(30, true));
  s.AddArrayArg(huge.pixels().data(), limit + 1);
  s.AddIntArg(32);
  s.AddIntArg(32);
  s.Run();
  EXPECT_EQ(s.ErrorCode(), 3);
  EXPECT_EQ(small.Out(30, 5, 0), 0);
  s.ClearArgs();
  s.RunStackAvgZero(30);
  EXPECT_EQ(s.ErrorCode(), 0);
  EXPECT_EQ(small.Out(30, 5, 0), 6);
}

}  // namespace
