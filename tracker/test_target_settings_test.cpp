/*
 * Pins the byte layout of the settings file from both sides. SettingsFile builds the bytes by
 * hand, independently of the encoder; the tests decode them, load them from disk and compare a
 * saved file with them.
 */
#include "tracker/test_target_settings.h"

#include <gtest/gtest.h>

#include "foundation/paths.h"
#include "tests/test_support.h"

namespace {

using varnu::test::Put;

// The file as the settings window leaves it, each field at its offset after the version word.
std::vector<unsigned char> SettingsFile(std::int32_t version) {
  // The values differ from the record's defaults and, within each X and Y pair, from each other,
  // so a skipped or swapped field shows up.
  std::vector<unsigned char> file(4 + kTestTargetSettingsBytes, 0);
  Put<std::int32_t>(file, 0, version);
  Put<double>(file, 4 + 0, -40.0);
  Put<double>(file, 4 + 8, 25.0);
  Put<std::int32_t>(file, 4 + 16, 30);
  Put<std::int32_t>(file, 4 + 20, 35);
  Put<std::int32_t>(file, 4 + 24, 4);
  Put<std::int32_t>(file, 4 + 28, 6);
  Put<std::int32_t>(file, 4 + 48, 120);
  Put<std::int32_t>(file, 4 + 52, -80);
  Put<double>(file, 4 + 56, 1.25);
  Put<double>(file, 4 + 64, 95.0);
  Put<std::int32_t>(file, 4 + 72, 1);
  // This is the second of two adjacent flag bytes; the first, at 76, stays 0 to tell them apart.
  file[4 + 77] = 1;
  return file;
}

TEST(TestTargetSettingsTest, FieldsAreReadFromTheirOffsets) {
  const auto s = DecodeTestTargetSettingsFile(SettingsFile(kTestTargetSettingsVersion));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->OffsetX, -40.0);
  EXPECT_EQ(s->OffsetY, 25.0);
  EXPECT_EQ(s->SpacingX, 30);
  EXPECT_EQ(s->SpacingY, 35);
  EXPECT_EQ(s->NumX, 4);
  EXPECT_EQ(s->NumY, 6);
  EXPECT_EQ(s->PixelsX, 120);
  EXPECT_EQ(s->PixelsY, -80);
  EXPECT_EQ(s->Speed, 1.25);
  EXPECT_EQ(s->PA, 95.0);
  EXPECT_EQ(s->UsePixelMovement, 1);
  EXPECT_EQ(s->SimulateStreak, 0);
  EXPECT_EQ(s->FwhmInPixels, 1);
}

TEST(TestTargetSettingsTest, MissingShortOrOtherVersionLeavesTheRecord) {
  varnu::test::ScopedDataDir data;
  const std::string path = DataFolderFile("/test_target_conf.dat");
  std::vector<unsigned char> shortFile = SettingsFile(kTestTargetSettingsVersion);
  // One byte less than the full 140 is already too short.
  shortFile.pop_back();
  const struct {
    const char* name;
    std::optional<std::vector<unsigned char>> file;
    bool loaded;
  } cases[] = {
      {"missing", std::nullopt, false},
      {"short", shortFile, false},
      {"other version", SettingsFile(0x1ffff), false},
      {"current", SettingsFile(kTestTargetSettingsVersion), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the previous case's file, so that each case sees only its own.
    std::filesystem::remove(path);
    if (c.file) varnu::test::WriteFileBytes(path, *c.file);
    TestTargetSettings s;
    // 77 is neither the default 10 nor the file's 4, so an untouched record can be told from a
    // reset or a loaded one.
    s.NumX = 77;
    EXPECT_EQ(LoadTestTargetSettings(s), c.loaded);
    EXPECT_EQ(s.NumX, c.loaded ? 4 : 77);
  }
}

// Compares whole files, reserved zeros included. The same mistake in decoding and encoding would
// cancel out in this round trip; FieldsAreReadFromTheirOffsets covers that by checking the decoded
// values.
TEST(TestTargetSettingsTest, SavedFileHoldsEveryFieldAtItsOffset) {
  varnu::test::ScopedDataDir data;
  const TestTargetSettings s =
      *DecodeTestTargetSettingsFile(SettingsFile(kTestTargetSettingsVersion));
  ASSERT_TRUE(SaveTestTargetSettings(s));
  EXPECT_EQ(varnu::test::ReadFileBytes(DataFolderFile("/test_target_conf.dat")),
            SettingsFile(kTestTargetSettingsVersion));
}

}  // namespace
