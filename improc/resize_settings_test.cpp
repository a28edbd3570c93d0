/*
 * Checks the byte layouts against images built by hand, the layering of overrides on a stored
 * file, and the mapping from index to factor. The override test writes real files inside a scoped
 * data folder, so the save must come before the loads that read it back.
 */
#include "improc/resize_settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "foundation/binary_io.h"
#include "foundation/override_file.h"
#include "tests/test_support.h"

namespace {

using varnu::test::ScopedDataDir;
using varnu::test::WriteFileBytes;

// Writes the values as int32, then tail zero bytes, enough to describe either layout.
std::vector<unsigned char> Ints(std::initializer_list<std::int32_t> values, std::size_t tail) {
  ByteWriter w;
  for (std::int32_t v : values) w.Int32(v);
  w.Zeros(tail);
  return w.Take();
}

TEST(ResizeSettings, FileLayoutsAndVersions) {
  // Ten integers and 60 zero bytes make 100: the version and the 96-byte record.
  auto current = Ints({0x20001, 800, 600, 1, 2, 3, 4, 1, 2, 3}, 60);
  // 4 skips the version; 72 is nine integers plus 36 reserved bytes.
  current[4 + 72] = 1;  // unit percent
  auto s = DecodeResizeSettingsFile(current);
  ASSERT_TRUE(s);
  EXPECT_EQ(*s, (ResizeSettings{800, 600, 1, 2, 3, 4, 1, 2, 3, true}));
  EXPECT_EQ(EncodeResizeSettingsFile(*s), current);

  s = DecodeResizeSettingsFile(Ints({0x20000, 10, 20, 101, 40, 1, 2, 3}, 0));
  ASSERT_TRUE(s);
  // The totals 101 and 40 become 50 left and right, 20 top and bottom.
  EXPECT_EQ(*s, (ResizeSettings{10, 20, 20, 50, 20, 50, 1, 2, 3, false}));

  EXPECT_FALSE(DecodeResizeSettingsFile(Ints({0x1ffff, 800, 600, 1, 2, 3, 4, 1, 2, 3}, 60)));
  // A known version with 4 bytes of record behind it must be refused.
  EXPECT_FALSE(DecodeResizeSettingsFile(Ints({0x20001, 800}, 0)));
}

TEST(ResizeSettings, OverridesApplyOnlyWhenGivenAndInOrder) {
  ScopedDataDir data;
  ResizeSettings stored;
  stored.horizontalDivisions = 3;
  stored.width = 640;
  ASSERT_TRUE(SaveResizeSettings(false, stored));
  const char* keys[] = {"RESIZE_DESIRED_WIDTH", "RESIZE_DESIRED_HEIGHT", "RESIZE_CROP_HORIZONTAL",
                        "RESIZE_CROP_VERTICAL", "RESIZE_BIN_FACTOR",     "RESIZE_DIV_HORIZONTAL",
                        "RESIZE_DIV_VERTICAL",  "RESIZE_UNIT_PCT",       "RESIZE_CROP_TOP",
                        "RESIZE_CROP_RIGHT",    "RESIZE_CROP_BOTTOM",    "RESIZE_CROP_LEFT"};
  CConfig config;
  for (const char* key : keys) config.AddParameter(key, false, "CURRENT_VALUE");
  const auto path = data.path() / "override.txt";
  // The value current_value differs in case from the registered CURRENT_VALUE and is still
  // expected to leave the stored 3 in place.
  std::ofstream(path) << "RESIZE_BIN_FACTOR=2\nRESIZE_DIV_HORIZONTAL=current_value\n"
                         "RESIZE_CROP_VERTICAL=40\nRESIZE_CROP_TOP=5\nRESIZE_UNIT_PCT=true\n";
  ASSERT_TRUE(config.LoadConfig(path.string()));

  ResizeSettings s;
  EXPECT_TRUE(LoadResizeSettings(s));
  EXPECT_EQ(s, stored);  // no override set: the keys have no effect
  EXPECT_TRUE(LoadResizeSettings(s, &config));
  // Factor 2 from the file, held as index 1.
  EXPECT_EQ(s.binning, 1);
  EXPECT_EQ(s.horizontalDivisions, 3);
  EXPECT_EQ(s.width, 640);
  EXPECT_EQ(s.cropTop, 5);
  // Half of the total 40; the top had its half replaced by 5.
  EXPECT_EQ(s.cropBottom, 20);
  EXPECT_EQ(s.cropLeft, 0);
  EXPECT_TRUE(s.unitPercent);
}

TEST(ResizeSettings, FactorsFromIndexes) {
  // -1 and 4 lie just outside the valid indexes and fall back to 1.
  const std::pair<int, int> cases[] = {{-1, 1}, {0, 1}, {1, 2}, {3, 4}, {4, 1}};
  for (auto [index, factor] : cases) EXPECT_EQ(ResizeFactorFromIndex(index), factor) << index;
}

}  // namespace
