#include "compute/compute_options.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/scoped_fifo.h"
#include "tests/test_support.h"

namespace {

using varnu::test::ScopedDataDir;
using varnu::test::ScopedFifo;
using varnu::test::WriteFileBytes;

TEST(ComputeOptions, FilesReadOverTheirDefaultsAndAFifoIsRefusedWithoutBlocking) {
  ScopedDataDir data;
  std::int32_t threads = 0;
  EXPECT_FALSE(ReadCpuThreadCountSetting(threads));
  EXPECT_EQ(threads, 1);
  ASSERT_TRUE(WriteCpuThreadCountSetting(0x0304));
  EXPECT_TRUE(ReadCpuThreadCountSetting(threads));
  EXPECT_EQ(threads, 0x0304);
  // A short file leaves the default in the bytes it lacks.
  WriteFileBytes(data.path() / "cpu_only_num_threads.conf", {7, 0});
  EXPECT_TRUE(ReadCpuThreadCountSetting(threads));
  EXPECT_EQ(threads, 7);

  ScopedFifo fifo(data.path() / "cpu_only.conf");
  ASSERT_TRUE(fifo.made());
  std::uint8_t cpuOnly = 9;
  const auto read = fifo.ReadWithin([&] { return ReadCpuOnlySetting(cpuOnly); });
  ASSERT_TRUE(read.has_value()) << "the read blocked on the FIFO";
  EXPECT_FALSE(*read);
  EXPECT_EQ(cpuOnly, 1);
}

// A count that would run no worker, or an absurd number of them, reads as the default.
TEST(ComputeOptions, ThreadCountsOutOfRangeReadAsTheDefault) {
  ScopedDataDir data;
  const struct {
    std::int32_t written, read;
  } cases[] = {{0, 1},
               {-4, 1},
               {INT32_MIN, 1},
               {kMaxCpuThreadCount + 1, 1},
               {0x01020304, 1},
               {1, 1},
               {kMaxCpuThreadCount, kMaxCpuThreadCount}};
  for (const auto& c : cases) {
    ASSERT_TRUE(WriteCpuThreadCountSetting(c.written));
    std::int32_t threads = 0;
    EXPECT_TRUE(ReadCpuThreadCountSetting(threads));
    EXPECT_EQ(threads, c.read) << c.written;
  }
}

}  // namespace
