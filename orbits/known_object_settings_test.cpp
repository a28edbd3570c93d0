/*
 * Pins down the settings file's byte layout, the fallback to defaults and the accepted ranges.
 * HandBuiltFile places values at literal offsets without using the struct, so a moved field shows
 * up both when reading and when encoding again. Tests that touch defaults or files first create a
 * ScopedDataDir, since those paths are resolved through the data folder.
 */
#include "orbits/known_object_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/record_fields.h"
#include "reports/obs_record.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using varnu::test::MessageBoxRecorder;
using varnu::test::Put;
using varnu::test::PutText;
using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;
using varnu::test::WriteFileBytes;

constexpr std::size_t kRecord = 4;  // the record follows the version word

// A file built at the documented offsets, every field away from its default.
std::vector<unsigned char> HandBuiltFile(std::int32_t version) {
  // The sizes are literals rather than the header's constants, so a change to the constants cannot
  // silently change the expected format.
  std::vector<unsigned char> bytes(4 + 12400, 0);
  Put(bytes, 0, version);
  PutText(bytes, kRecord + 0, "/elsewhere/own.elements");
  Put(bytes, kRecord + 4096, 2.25);
  Put(bytes, kRecord + 4104, 0.75);
  Put(bytes, kRecord + 4112, 4.5);
  Put(bytes, kRecord + 4120, 12.5);
  // The buffer is already zero; this is spelled out because the default for this flag is 1.
  bytes[kRecord + 4128] = 0;
  Put<std::int64_t>(bytes, kRecord + 4136, 1700000000);
  Put<std::int64_t>(bytes, kRecord + 4144, 1700003600);
  // First byte of the reserved block at 4152; the 0x22 below is its last, as 4152 + 8224 - 1 =
  // 12375. Marking both ends shows that the block is carried whole.
  bytes[kRecord + 4152] = 0x11;  // reserved
  bytes[kRecord + 12375] = 0x22;
  Put<std::int32_t>(bytes, kRecord + 12376, 7);
  Put<std::int32_t>(bytes, kRecord + 12380, 4);
  bytes[kRecord + 12384] = 0x33;
  bytes[kRecord + 12392] = 1;
  return bytes;
}

TEST(KnownObjectSettingsTest, DefaultsAtTheirOffsets) {
  ScopedDataDir data;
  KnownObjectSettings s;
  // Fills the record with a non-zero pattern, so any byte the defaults fail to set would show in
  // the final comparison with zeros.
  std::memset(static_cast<void*>(&s), 0x5A, sizeof s);
  SetDefaultKnownObjectSettings(s);
  const auto file = EncodeKnownObjectSettingsFile(s);
  ASSERT_EQ(file.size(), 4u + 12400u);
  EXPECT_EQ(GetField<std::int32_t>(file, 0), 0x20000);
  std::vector<unsigned char> r(file.begin() + 4, file.end());
  const std::string path = data.str() + "/MPCORB.CUSTOM";
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.data())), path);
  EXPECT_DOUBLE_EQ(GetField<double>(r, 4096), 1.5);
  EXPECT_DOUBLE_EQ(GetField<double>(r, 4104), 1.5);
  EXPECT_DOUBLE_EQ(GetField<double>(r, 4112), 1.0);
  EXPECT_DOUBLE_EQ(GetField<double>(r, 4120), 30.0);
  EXPECT_EQ(r[4128], 1);
  // Everything else is zero.
  std::memset(r.data(), 0, path.size());
  // Four doubles and the flag byte: 4 x 8 + 1 = 33 bytes, ending just before offset 4129. With the
  // path's own characters cleared as well, what remains must be zero, including the path field's
  // tail and the padding.
  std::memset(r.data() + 4096, 0, 33);
  EXPECT_EQ(r, std::vector<unsigned char>(12400, 0));
}

TEST(KnownObjectSettingsTest, ReadsEveryFieldAtItsOffsetAndKeepsReservedBytes) {
  ScopedDataDir data;
  const auto file = HandBuiltFile(0x20000);
  KnownObjectSettings s;
  ASSERT_TRUE(DecodeKnownObjectSettingsFile(file, s));
  EXPECT_EQ(FieldText(s.customElementFile), "/elsewhere/own.elements");
  EXPECT_DOUBLE_EQ(s.searchMargin, 2.25);
  EXPECT_DOUBLE_EQ(s.matchDistance, 0.75);
  EXPECT_DOUBLE_EQ(s.matchSpeed, 4.5);
  EXPECT_DOUBLE_EQ(s.matchAngle, 12.5);
  EXPECT_EQ(s.precisePositions, 0);
  EXPECT_EQ(s.lastAsteroidDownload, 1700000000);
  EXPECT_EQ(s.lastCometDownload, 1700003600);
  EXPECT_EQ(s.findOrbInstancesMinusOne, 7);
  EXPECT_EQ(s.updateSchedule, 4);
  EXPECT_EQ(s.largerCometWindow, 1);
  // Comparing whole files also covers the three marked reserved bytes, which have no check of
  // their own above.
  EXPECT_EQ(EncodeKnownObjectSettingsFile(s), file);
}

TEST(KnownObjectSettingsTest, ForeignOrShortFileGivesTheDefaults) {
  ScopedDataDir data;
  auto shortFile = HandBuiltFile(0x20000);
  // One byte short: 12399 bytes remain after the version word where 12400 are needed.
  shortFile.pop_back();
  // Versions one below and one above the accepted one, a record cut short, a file too small to
  // hold the version word, and an empty file.
  const std::vector<unsigned char> files[] = {
      HandBuiltFile(0x1ffff), HandBuiltFile(0x20001), shortFile, {1, 0}, {}};
  KnownObjectSettings defaults;
  SetDefaultKnownObjectSettings(defaults);
  for (const auto& file : files) {
    SCOPED_TRACE(file.size());
    KnownObjectSettings s;
    EXPECT_FALSE(DecodeKnownObjectSettingsFile(file, s));
    // A byte comparison is meaningful because the struct declares its padding as members, leaving
    // no indeterminate gaps.
    EXPECT_EQ(std::memcmp(&s, &defaults, sizeof s), 0);
  }
}

TEST(KnownObjectSettingsTest, LoadAndSaveThroughTheDataFolder) {
  ScopedDataDir data;
  const fs::path file = data.path() / "conf_orbital_elements.dat";
  KnownObjectSettings s;
  EXPECT_FALSE(LoadKnownObjectSettings(s));
  // A fresh record holds 0 here, so 30 proves that the failed load still filled in the defaults.
  EXPECT_DOUBLE_EQ(s.matchAngle, 30.0);

  WriteFileBytes(file, HandBuiltFile(0x1ffff));
  EXPECT_FALSE(LoadKnownObjectSettings(s));
  // The foreign file carries 2.25, so 1.5 shows that nothing was taken from it.
  EXPECT_DOUBLE_EQ(s.searchMargin, 1.5);

  WriteFileBytes(file, HandBuiltFile(0x20000));
  ASSERT_TRUE(LoadKnownObjectSettings(s));
  EXPECT_DOUBLE_EQ(s.searchMargin, 2.25);
  // Changes a single field, so the comparison below shows that the other bytes, reserved ones
  // included, survive loading and saving.
  s.lastCometDownload = 1800000000;
  ASSERT_TRUE(SaveKnownObjectSettings(s));
  const auto written = ReadFileBytes(file);
  auto expected = HandBuiltFile(0x20000);
  Put<std::int64_t>(expected, kRecord + 4144, 1800000000);
  EXPECT_EQ(written, expected);
}

TEST(KnownObjectSettingsTest, UnwritableFileIsSkippedWithoutAMessage) {
  ScopedDataDir data;
  // A directory occupying the file's name makes the save fail without relying on permissions.
  fs::create_directory(data.path() / "conf_orbital_elements.dat");
  MessageBoxRecorder boxes;
  KnownObjectSettings s;
  SetDefaultKnownObjectSettings(s);
  EXPECT_FALSE(SaveKnownObjectSettings(s));
  EXPECT_TRUE(boxes.boxes().empty());
  EXPECT_TRUE(fs::is_directory(data.path() / "conf_orbital_elements.dat"));
}

TEST(KnownObjectSettingsTest, ValuesOutsideTheirRangesAreRefused) {
  const std::string margin = "Window margin must be between 0 and 20 degrees";
  const std::string distance = "Please specify a match distance";
  const std::string speed = "Please specify a match speed";
  const std::string angle = "Please specify a match PA";
  // Values sit on each limit and just beyond it, which fixes the ends as inclusive. Speed and
  // angle have no upper limit, so 1e9 and 400 pass, while NaN is refused.
  const struct {
    KnownObjectLimit limit;
    double value;
    std::string problem;  // empty: valid
  } cases[] = {
      {KnownObjectLimit::kSearchMargin, -0.01, margin},
      {KnownObjectLimit::kSearchMargin, 0.0, ""},
      {KnownObjectLimit::kSearchMargin, 20.0, ""},
      {KnownObjectLimit::kSearchMargin, 20.01, margin},
      {KnownObjectLimit::kSearchMargin, std::nan(""), margin},
      {KnownObjectLimit::kMatchDistance, 0.0009, distance},
      {KnownObjectLimit::kMatchDistance, 0.001, ""},
      {KnownObjectLimit::kMatchDistance, 10000.0, ""},
      {KnownObjectLimit::kMatchDistance, 10000.5, distance},
      {KnownObjectLimit::kMatchSpeed, 0.0009, speed},
      {KnownObjectLimit::kMatchSpeed, 1e9, ""},
      {KnownObjectLimit::kMatchAngle, 0.0, angle},
      {KnownObjectLimit::kMatchAngle, 400.0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.limit));
    SCOPED_TRACE(c.value);
    const auto problem = KnownObjectLimitProblem(c.limit, c.value);
    // A valid value returns nothing, which value_or turns into the empty text used in the table.
    EXPECT_EQ(problem.value_or(""), c.problem);
  }
}

TEST(KnownObjectSettingsTest, TheFirstBadValueIsReported) {
  ScopedDataDir data;
  KnownObjectSettings s;
  SetDefaultKnownObjectSettings(s);
  // The defaults must themselves lie within the limits.
  EXPECT_FALSE(KnownObjectSettingsProblem(s));
  s.matchAngle = 0;
  // Speed is spoiled after the angle yet reported first: the order of checking counts, not the
  // order of assignment.
  s.matchSpeed = 0;
  EXPECT_EQ(KnownObjectSettingsProblem(s).value_or(""), "Please specify a match speed");
  // Margin is checked before the other two, which are still bad, so its message now replaces the
  // one for speed.
  s.searchMargin = 25;
  EXPECT_EQ(KnownObjectSettingsProblem(s).value_or(""),
            "Window margin must be between 0 and 20 degrees");
}

}  // namespace
