#include "viewer/overlay_settings.h"

#include <gtest/gtest.h>

#include <cstring>

#include "foundation/paths.h"
#include "tests/test_support.h"

namespace {

using varnu::test::Put;
using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;
using varnu::test::WriteFileBytes;

std::string FilePath() {
  return DataFolderFile("/overlay_settings_conf.dat");
}

// Tag, then a record with every toggle off except the ones set below.
std::vector<unsigned char> StoredFile(std::uint32_t objectInfoFlags) {
  std::vector<unsigned char> b(100, 0);
  Put<std::int32_t>(b, 0, 0x20006);
  b[4 + 1] = 1;                     // trackProvId
  b[4 + 16] = 1;                    // observerOrientation
  b[4 + 40] = 1;                    // showSunVector
  Put<std::int32_t>(b, 4 + 24, 2);  // fontFace
  Put<std::int32_t>(b, 4 + 28, 1);  // fontSize
  Put<std::int32_t>(b, 4 + 32, 6);  // magnifier
  Put<std::int32_t>(b, 4 + 36, 0);  // compassPosition
  Put<std::uint32_t>(b, 4 + 44, objectInfoFlags);
  Put<std::int32_t>(b, 4 + 48, 0);  // compassArrows
  b[4 + 60] = 0x5A;                 // reserved tail
  return b;
}

TEST(OverlaySettings, NoFileOrAnotherTagGivesTheDefaults) {
  ScopedDataDir data;
  std::vector<unsigned char> wrongTag = StoredFile(0x03);
  Put<std::int32_t>(wrongTag, 0, 0x20005);
  for (bool withFile : {false, true}) {
    if (withFile) WriteFileBytes(FilePath(), wrongTag);
    OverlaySettings s;
    s.trackPermId = 0;
    s.magnifier = 4;
    EXPECT_FALSE(ReadOverlaySettings(s));
    EXPECT_EQ(s.trackPermId, 1);
    EXPECT_EQ(s.observerFovCurrent, 1);
    EXPECT_EQ(s.observerOrientation, 0);
    EXPECT_EQ(s.showSunVector, 0);
    EXPECT_EQ(s.observerFovCamera, 1);
    EXPECT_EQ(s.showCompass, 1);
    EXPECT_EQ(s.fontFace, 0);
    EXPECT_EQ(s.fontSize, 0);
    EXPECT_EQ(s.magnifier, 1);
    EXPECT_EQ(s.compassPosition, 1);
    EXPECT_EQ(s.compassArrows, 1);
    EXPECT_EQ(s.objectInfoFlags, 0xFDu);
    EXPECT_EQ(MagnifierFactor(s), 4);
  }
}

TEST(OverlaySettings, ReadsAHandWrittenFileAndUpgradesTheOlderObjectInfoLayout) {
  struct Case {
    std::uint32_t stored, read;
  } cases[] = {{0x00, 0xFD}, {0x02, 0xFD}, {0x03, 0x03}, {0x102, 0x1FD}, {0x81, 0x81}};
  for (const Case& c : cases) {
    ScopedDataDir data;
    WriteFileBytes(FilePath(), StoredFile(c.stored));
    OverlaySettings s;
    ASSERT_TRUE(ReadOverlaySettings(s));
    EXPECT_EQ(s.objectInfoFlags, c.read) << c.stored;
    EXPECT_EQ(s.trackPermId, 0);
    EXPECT_EQ(s.trackProvId, 1);
    EXPECT_EQ(s.observerOrientation, 1);
    EXPECT_EQ(s.showSunVector, 1);
    EXPECT_EQ(s.showCompass, 0);
    EXPECT_EQ(s.fontFace, 2);
    EXPECT_EQ(s.fontSize, 1);
    EXPECT_EQ(s.magnifier, 6);
    EXPECT_EQ(MagnifierFactor(s), 0);
    EXPECT_EQ(s.compassArrows, 0);
  }
}

TEST(OverlaySettings, AShortFileLeavesTheDefaultsBeyondItsEnd) {
  ScopedDataDir data;
  std::vector<unsigned char> b = StoredFile(0);
  b.resize(4 + 24);  // up to the font fields
  WriteFileBytes(FilePath(), b);
  OverlaySettings s;
  ASSERT_TRUE(ReadOverlaySettings(s));
  EXPECT_EQ(s.trackPermId, 0);
  EXPECT_EQ(s.observerOrientation, 1);
  EXPECT_EQ(s.fontFace, 0);
  EXPECT_EQ(s.magnifier, 1);
  EXPECT_EQ(s.objectInfoFlags, 0xFDu);
}

TEST(OverlaySettings, WritesTheTagAndTheRecordAsHeld) {
  ScopedDataDir data;
  const std::vector<unsigned char> stored = StoredFile(0x03);
  WriteFileBytes(FilePath(), stored);
  OverlaySettings s;
  ASSERT_TRUE(ReadOverlaySettings(s));
  WriteOverlaySettings(s);
  EXPECT_EQ(ReadFileBytes(FilePath()), stored);

  WriteOverlaySettings(OverlaySettings{});
  const std::vector<unsigned char> defaults = ReadFileBytes(FilePath());
  ASSERT_EQ(defaults.size(), 100u);
  EXPECT_EQ(defaults[4 + 17], 1);  // showTrackBox
  EXPECT_EQ(defaults[4 + 20], 0);  // reserved
  EXPECT_EQ(defaults[4 + 44], 0xFD);
  EXPECT_EQ(defaults[4 + 32], 1);
}

TEST(OverlaySettings, FontFaceAndHeight) {
  struct Case {
    std::int32_t face, size;
    int dpi;
    const char* name;
    int height;
  } cases[] = {{0, 0, 96, "Consolas", -13},      {1, 1, 96, "Courier New", -15},
               {2, 2, 96, "Comic Sans MS", -16}, {7, 9, 96, "Consolas", -13},
               {-1, 2, 120, "Consolas", -20},    {0, 0, 72, "Consolas", -10}};
  for (const Case& c : cases) {
    OverlaySettings s;
    s.fontFace = c.face;
    s.fontSize = c.size;
    const OverlayFont f = GetOverlayFont(s, c.dpi);
    EXPECT_EQ(f.face, c.name) << c.face;
    EXPECT_EQ(f.height, c.height) << c.face << " " << c.size << " " << c.dpi;
  }
}

TEST(OverlaySettings, MagnifierFactors) {
  const int factors[] = {2, 4, 8, 16, 32, 64, 0, 0};
  for (int i = 0; i < 8; ++i) {
    OverlaySettings s;
    s.magnifier = i;
    EXPECT_EQ(MagnifierFactor(s), factors[i]) << i;
  }
}

}  // namespace
