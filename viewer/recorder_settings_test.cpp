#include "viewer/recorder_settings.h"

#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace {

using varnu::test::Put;

TEST(RecorderSettingsTest, StoredRecordComesBackWithItsReservedBytes) {
  varnu::test::ScopedDataDir data;
  EXPECT_EQ(LoadRecorderSettings(), RecorderSettings{});
  RecorderSettings s;
  s.hotKeyLetter = 3;
  s.frameRateIndex = 0;
  s.maxDurationIndex = 59;
  s.captureSource = kCaptureImageViewer;
  s.reserved[55] = 7;
  ASSERT_TRUE(SaveRecorderSettings(s));
  const auto bytes = varnu::test::ReadFileBytes(data.path() / "settings_record_img_viewer.dat");
  ASSERT_EQ(bytes.size(), 76u);
  EXPECT_EQ(bytes[0], 0x01);
  EXPECT_EQ(bytes[2], 0x02);  // version 0x20001
  EXPECT_EQ(bytes[4], 3);
  EXPECT_EQ(bytes[75], 7);
  EXPECT_EQ(LoadRecorderSettings(), s);
}

TEST(RecorderSettingsTest, OtherVersionsShortFilesAndStrayFieldsKeepDefaults) {
  const RecorderSettings defaults;
  std::vector<unsigned char> good = EncodeRecorderSettingsFile(defaults);
  std::vector<unsigned char> version = good, shortFile(good.begin(), good.end() - 1), fields = good;
  Put<std::int32_t>(version, 0, 0x20000);
  Put<std::int32_t>(fields, 4, 26);   // past "Z"
  Put<std::int32_t>(fields, 8, 30);   // 31 frames per second
  Put<std::int32_t>(fields, 12, -1);  // no minutes
  Put<std::int32_t>(fields, 16, 2);   // the whole screen is a valid source
  EXPECT_FALSE(DecodeRecorderSettingsFile(version));
  EXPECT_FALSE(DecodeRecorderSettingsFile(shortFile));
  const auto decoded = DecodeRecorderSettingsFile(fields);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->hotKeyLetter, defaults.hotKeyLetter);
  EXPECT_EQ(decoded->frameRateIndex, defaults.frameRateIndex);
  EXPECT_EQ(decoded->maxDurationIndex, defaults.maxDurationIndex);
  EXPECT_EQ(decoded->captureSource, kCaptureScreen);
}

TEST(RecorderSettingsTest, ScreenRecorderPathFillsA4096ByteFile) {
  varnu::test::ScopedDataDir data;
  EXPECT_FALSE(ReadScreenRecorderPath());
  ASSERT_TRUE(WriteScreenRecorderPath("/opt/rec/recorder"));
  const auto path = data.path() / "scr_recorder_conf.dat";
  EXPECT_EQ(varnu::test::ReadFileBytes(path).size(), 4096u);
  EXPECT_EQ(ReadScreenRecorderPath(), "/opt/rec/recorder");
  ASSERT_TRUE(WriteScreenRecorderPath(std::string(5000, 'a')));
  EXPECT_EQ(ReadScreenRecorderPath()->size(), 4095u);
  varnu::test::WriteFileBytes(path, {'/', 'b', 0});
  EXPECT_FALSE(ReadScreenRecorderPath());
}

}  // namespace
