// The settings files of the viewer's editing and colour windows.

#include <gtest/gtest.h>

#include <cstring>

#include "foundation/binary_io.h"
#include "foundation/paths.h"
#include "improc/color_calibration_settings.h"
#include "improc/region_edit_settings.h"
#include "improc/smooth_kernel_settings.h"
#include "tests/test_support.h"

namespace {

using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;
using varnu::test::WriteFileBytes;
using Bytes = std::vector<unsigned char>;

double DoubleAt(const Bytes& bytes, std::size_t offset) {
  double v = 0;
  std::memcpy(&v, bytes.data() + offset, sizeof v);
  return v;
}

std::int32_t Int32At(const Bytes& bytes, std::size_t offset) {
  std::int32_t v = 0;
  std::memcpy(&v, bytes.data() + offset, sizeof v);
  return v;
}

ColorCalibrationSettings Distinct() {
  ColorCalibrationSettings s;
  s.topEndOn = false;
  s.addOn = false;
  s.multiply = {0.1, 0.2, 0.3};
  s.add = {0.4, 0.5, 0.6};
  s.topEnd = {0.7, 0.8, 0.9};
  s.topEndThreshold = 0.95;
  return s;
}

TEST(ViewerEditSettings, ColourPresetFieldsSitAtTheirOffsets) {
  const Bytes file = EncodeColorCalibrationFile(Distinct());
  ASSERT_EQ(file.size(), 148u);
  EXPECT_EQ(Int32At(file, 0), 0x1ffff);
  EXPECT_EQ(Bytes(file.begin() + 4, file.begin() + 12), (Bytes{0, 1, 0, 0, 0, 0, 0, 0}));
  const double expected[] = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.9, 0.8, 0.7, 0.95};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(DoubleAt(file, 12 + 8 * i), expected[i]) << i;
  EXPECT_EQ(Bytes(file.begin() + 92, file.end()), Bytes(56, 0));
}

TEST(ViewerEditSettings, ColourPresetsRoundTripAndBadFilesGiveDefaults) {
  ScopedDataDir data;
  ColorCalibrationSettings s;
  EXPECT_FALSE(LoadColorCalibrationPreset(s, 1));
  EXPECT_EQ(s, ColorCalibrationSettings{});
  ASSERT_TRUE(SaveColorCalibrationPreset(Distinct(), 2));
  EXPECT_TRUE(LoadColorCalibrationPreset(s, 2));
  EXPECT_EQ(s, Distinct());
  EXPECT_FALSE(LoadColorCalibrationPreset(s, 1));  // preset 1 is another file
  EXPECT_EQ(s, ColorCalibrationSettings{});

  const std::string path = DataFolderFile("/settings_color_calibration2.dat");
  Bytes wrong = ReadFileBytes(path);
  wrong[0] = 0;
  WriteFileBytes(path, wrong);
  s = Distinct();
  EXPECT_FALSE(LoadColorCalibrationPreset(s, 2));
  EXPECT_EQ(s, ColorCalibrationSettings{});
}

TEST(ViewerEditSettings, SmoothKernelFileIsEighteenBytesAndReadsBackUnchanged) {
  ScopedDataDir data;
  SmoothKernelSettings s{false, 21, 5, 40};
  ASSERT_TRUE(SaveSmoothKernelSettings(s));
  const Bytes file = ReadFileBytes(DataFolderFile("/conf_smooth_kernel.dat"));
  ASSERT_EQ(file.size(), 18u);
  EXPECT_EQ(Int32At(file, 0), 0x20006);
  EXPECT_EQ(file[4], 0);
  EXPECT_EQ(Int32At(file, 5), 21);
  EXPECT_EQ(Int32At(file, 9), 5);
  EXPECT_EQ(Int32At(file, 13), 40);
  SmoothKernelSettings read;
  EXPECT_TRUE(LoadSmoothKernelSettings(read));
  EXPECT_EQ(read, s);

  Bytes wrong = file;
  wrong[0] = 5;
  WriteFileBytes(DataFolderFile("/conf_smooth_kernel.dat"), wrong);
  SmoothKernelSettings kept{true, 7, 1, 50};
  EXPECT_FALSE(LoadSmoothKernelSettings(kept));
  EXPECT_EQ(kept, (SmoothKernelSettings{true, 7, 1, 50}));
}

TEST(ViewerEditSettings, SmoothPreviewRunsNoPassWithThePreviewOff) {
  struct Case {
    bool preview;
    std::int32_t passes;
  } cases[] = {{true, 3}, {false, 0}};
  for (const Case& c : cases) {
    const FrameCalibration r = SmoothPreviewRequest({c.preview, 41, 3, 33}, 4);
    EXPECT_TRUE(r.keepInEngine);
    EXPECT_EQ(r.frameIndex, 4);
    EXPECT_EQ(r.passes, c.passes);
    EXPECT_EQ(r.window, 41);
    EXPECT_EQ(r.percent, 33);
    EXPECT_EQ(r.flatBufferId, kNoFlatBuffer);
    EXPECT_EQ(r.targetLevel, 1000.0);
  }
}

TEST(ViewerEditSettings, RegionEditFilesHoldTheirVersionsAndRecords) {
  ScopedDataDir data;
  struct Case {
    const char* name;
    std::size_t size;
    std::int32_t version;
  } files[] = {{"/settings_img_apply_bkgnd.dat", 20, 0x1ffff},
               {"/settings_img_sub_signal.dat", 28, 0x20000}};
  ASSERT_TRUE(SaveApplyBackgroundSettings({0.25, kScopeAll}));
  ASSERT_TRUE(SaveSubtractSignalSettings({0.75, 0.125, kScopeSelected}));
  for (const Case& c : files) {
    const Bytes file = ReadFileBytes(DataFolderFile(c.name));
    EXPECT_EQ(file.size(), c.size) << c.name;
    EXPECT_EQ(Int32At(file, 0), c.version) << c.name;
  }
  ApplyBackgroundSettings a;
  SubtractSignalSettings s;
  EXPECT_TRUE(LoadApplyBackgroundSettings(a));
  EXPECT_TRUE(LoadSubtractSignalSettings(s));
  EXPECT_EQ(a, (ApplyBackgroundSettings{0.25, kScopeAll}));
  EXPECT_EQ(s, (SubtractSignalSettings{0.75, 0.125, kScopeSelected}));

  // Each file's version is its own: the other's is refused.
  WriteFileBytes(DataFolderFile(files[0].name), ReadFileBytes(DataFolderFile(files[1].name)));
  ApplyBackgroundSettings kept;
  EXPECT_FALSE(LoadApplyBackgroundSettings(kept));
  EXPECT_EQ(kept, ApplyBackgroundSettings{});
}

}  // namespace
