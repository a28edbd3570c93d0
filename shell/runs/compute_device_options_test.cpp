/*
 * Initialises a compute device twice over a private data folder, first without option files and
 * then with them, to show what each source decides.
 */
#include "compute/compute_device.h"

#include <gtest/gtest.h>

#include "shell/skyloom_dlg.h"
#include "tests/test_support.h"

TEST(ComputeDeviceTest, ModeAndThreadsComeFromTheOptionFiles) {
  varnu::test::ScopedDataDir data;
  CSkyloomDlg dialog;
  ComputeDevice device(&dialog);
  ASSERT_TRUE(device.Init(8, 1, 2, 2, false));
  EXPECT_TRUE(device.CpuMode());
  EXPECT_EQ(device.CpuThreadCount(), 1);

  // Four bytes with the lowest first, read back below as 6 threads.
  varnu::test::WriteFileBytes(data.path() / "cpu_only_num_threads.conf", {6, 0, 0, 0});
  varnu::test::WriteFileBytes(data.path() / "gpu_use_private_memory.conf", {0});
  varnu::test::WriteFileBytes(data.path() / "cpu_only.conf", {0});
  ASSERT_TRUE(device.Init(8, 1, 2, 2, true));
  // CPU mode holds although cpu_only.conf stores 0; this Init passes true last.
  EXPECT_TRUE(device.CpuMode());
  EXPECT_FALSE(device.HasContext());
  EXPECT_EQ(device.CpuThreadCount(), 6);
  EXPECT_FALSE(device.PrivateMemory());
}
