#include "reports/text_form_settings.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/test_support.h"

namespace {

using varnu::test::ReadFileBytes;
using varnu::test::WriteFileBytes;

// The file as the layout gives it: version word, then byte 0 of the record at offset 4.
std::vector<unsigned char> HandMadeFile(std::int32_t version, unsigned char autoTruncate,
                                        std::size_t recordBytes = 576) {
  std::vector<unsigned char> bytes(4 + recordBytes, 0);
  varnu::test::Put(bytes, 0, version);
  if (recordBytes > 0) bytes[4] = autoTruncate;
  return bytes;
}

TEST(TextFormSettingsTest, FileHoldsTheVersionAndTheFlagThenZeros) {
  varnu::test::ScopedDataDir data;
  ASSERT_TRUE(SaveTextFormSettings({false}));
  EXPECT_EQ(ReadFileBytes(data.path() / "settings_existing_obs.dat"), HandMadeFile(0x1ffff, 0));
  ASSERT_TRUE(SaveTextFormSettings({true}));
  EXPECT_EQ(ReadFileBytes(data.path() / "settings_existing_obs.dat"), HandMadeFile(0x1ffff, 1));
}

TEST(TextFormSettingsTest, LoadReadsItsOwnVersionAndElseKeepsAutoTruncateOn) {
  const struct {
    const char* name;
    std::optional<std::vector<unsigned char>> file;  // nothing: no file
    bool autoTruncate;
  } cases[] = {
      {"missing", std::nullopt, true},
      {"off", HandMadeFile(0x1ffff, 0), false},
      {"on", HandMadeFile(0x1ffff, 1), true},
      {"any non-zero is on", HandMadeFile(0x1ffff, 7), true},
      {"other version", HandMadeFile(0x20000, 0), true},
      {"short record", HandMadeFile(0x1ffff, 0, 100), true},
      {"version only", HandMadeFile(0x1ffff, 0, 0), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    varnu::test::ScopedDataDir data;
    if (c.file) WriteFileBytes(data.path() / "settings_existing_obs.dat", *c.file);
    EXPECT_EQ(LoadTextFormSettings().autoTruncate, c.autoTruncate);
  }
}

TEST(TextFormSettingsTest, SavedSettingsLoadAgain) {
  varnu::test::ScopedDataDir data;
  for (const bool value : {false, true, false}) {
    ASSERT_TRUE(SaveTextFormSettings({value}));
    EXPECT_EQ(LoadTextFormSettings().autoTruncate, value);
  }
}

}  // namespace
