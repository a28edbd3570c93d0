#include "viewer/img_viewer_settings.h"

#include <gtest/gtest.h>

#include "tests/test_support.h"

using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;
using varnu::test::WriteFileBytes;

namespace {

constexpr const char* kFile = "conf_img_viewer.dat";

void PutInt(std::vector<unsigned char>& b, std::size_t at, std::int32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

// The version word and a record with every field set, laid out by hand.
std::vector<unsigned char> HandWrittenFile(std::uint32_t version) {
  std::vector<unsigned char> b(64, 0);
  PutInt(b, 0, static_cast<std::int32_t>(version));
  PutInt(b, 4 + 0, 3);
  b[4 + 4] = 1;
  b[4 + 5] = 1;
  b[4 + 6] = 1;
  PutInt(b, 4 + 8, 256);
  PutInt(b, 4 + 12, -250);
  PutInt(b, 4 + 16, 777);
  b[4 + 20] = 1;
  PutInt(b, 4 + 24, 5);
  PutInt(b, 4 + 28, 2);
  b[4 + 32] = 1;
  b[4 + 33] = 1;
  PutInt(b, 4 + 36, kManualLevels);
  PutInt(b, 4 + 40, 1);
  b[4 + 56] = 1;
  b[4 + 57] = 1;
  b[4 + 58] = 1;
  return b;
}

void ExpectDefaults(const ImgViewerSettings& s) {
  EXPECT_EQ(s.zoom, 32);
  EXPECT_EQ(s.crosshair, 7);
  EXPECT_EQ(s.stackMode, 3);
  EXPECT_EQ(s.viewLayer, 1);
  EXPECT_EQ(s.levelMode, kAutomaticLevels);
  EXPECT_EQ(s.contrast, 0);
}

TEST(ImgViewerSettingsFile, MissingShortOrForeignFilesGiveDefaults) {
  {
    ScopedDataDir data;
    ExpectDefaults(ReadImgViewerSettings());
  }
  std::vector<unsigned char> shortFile = HandWrittenFile(kImgViewerSettingsVersion);
  shortFile.resize(63);
  for (const auto& bytes : {HandWrittenFile(0x2000E), shortFile}) {
    ScopedDataDir data;
    WriteFileBytes(data.path() / kFile, bytes);
    ExpectDefaults(ReadImgViewerSettings());
  }
}

TEST(ImgViewerSettingsFile, FieldsAtTheirOffsetsReadBackWithMagnitudesCalibrated) {
  ScopedDataDir data;
  WriteFileBytes(data.path() / kFile, HandWrittenFile(kImgViewerSettingsVersion));
  ImgViewerSettings s = ReadImgViewerSettings();
  EXPECT_EQ(s.crosshair, 3);
  EXPECT_EQ(s.largeView + s.catalogStars + s.photometryStars, 3);
  EXPECT_EQ(s.zoom, 256);
  EXPECT_EQ(s.contrast, -250);
  EXPECT_EQ(s.intensity, 777);
  EXPECT_EQ(s.inverted, 1);
  EXPECT_EQ(s.stackMode, 5);
  EXPECT_EQ(s.viewLayer, 2);
  EXPECT_EQ(s.falseColor + s.starMask, 2);
  EXPECT_EQ(s.levelMode, kManualLevels);
  EXPECT_EQ(s.layoutFlags, 1);
  EXPECT_EQ(s.cursorInfo + s.activeCompStars, 2);
  EXPECT_EQ(s.rawMagnitudes, 0);
  // Decoding alone keeps the stored flag; writing back gives the same bytes.
  auto decoded = DecodeImgViewerSettingsFile(HandWrittenFile(kImgViewerSettingsVersion));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->rawMagnitudes, 1);
  WriteImgViewerSettings(*decoded);
  EXPECT_EQ(ReadFileBytes(data.path() / kFile), HandWrittenFile(kImgViewerSettingsVersion));
}

TEST(ImgViewerSettingsFile, AZoomOffTheSliderStepsReadsAsOneToOne) {
  for (std::int32_t zoom : {0, -32, 48, 2048}) {
    ScopedDataDir data;
    std::vector<unsigned char> bytes = HandWrittenFile(kImgViewerSettingsVersion);
    PutInt(bytes, 4 + 8, zoom);
    WriteFileBytes(data.path() / kFile, bytes);
    EXPECT_EQ(ReadImgViewerSettings().zoom, 32) << zoom;
  }
}

}  // namespace
