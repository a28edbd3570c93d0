#include "foundation/appearance_settings.h"

#include <gtest/gtest.h>

#include "foundation/binary_io.h"
#include "tests/test_support.h"

using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;
using varnu::test::WriteFileBytes;

namespace {

std::vector<unsigned char> Words(std::initializer_list<std::int32_t> words, size_t padTo = 0) {
  ByteWriter w;
  for (std::int32_t word : words) w.Int32(word);
  if (w.bytes().size() < padTo) w.Zeros(padTo - w.bytes().size());
  return w.Take();
}

TEST(AppearanceSettingsFile, LoadsEitherLayoutElseDefaults) {
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
    AppearanceSettings expected;
  };
  const Case cases[] = {
      {"current layout", Words({0x20000, 2, 12, 15}, 76), {2, 12, 15}},
      {"older layout", Words({0x1ffff, 3}), {3, 9, 13}},
      {"unknown scheme kept", Words({0x20000, 7, 9, 13}, 76), {7, 9, 13}},
      {"short record", Words({0x20000, 2, 12, 15}, 75), {}},
      {"older layout without scheme", Words({0x1ffff}), {}},
      {"future version", Words({0x20001, 2, 12, 15}, 76), {}},
      {"empty", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedDataDir data;
    WriteFileBytes(data.path() / "settings_appearance.dat", c.bytes);
    AppearanceSettings s = LoadAppearanceSettings();
    EXPECT_EQ(s.colorScheme, c.expected.colorScheme);
    EXPECT_EQ(s.textBoxFontSize, c.expected.textBoxFontSize);
    EXPECT_EQ(s.listFontHeight, c.expected.listFontHeight);
  }
  ScopedDataDir empty;
  EXPECT_EQ(LoadAppearanceSettings().listFontHeight, 13);
}

TEST(AppearanceSettingsFile, SavesCurrentLayout) {
  ScopedDataDir data;
  WriteFileBytes(data.path() / "settings_appearance.dat", Words({0x1ffff, 3}));
  AppearanceSettings s = LoadAppearanceSettings();
  s.listFontHeight = 16;
  ASSERT_TRUE(SaveAppearanceSettings(s));
  EXPECT_EQ(ReadFileBytes(data.path() / "settings_appearance.dat"), Words({0x20000, 3, 9, 16}, 76));
}

TEST(AppearanceSettingsFile, SchemeColours) {
  struct Case {
    int scheme;
    std::uint32_t background, text;
  };
  const Case cases[] = {{0, 0xFFFFFF, 0x000000}, {1, 0x000000, 0xFFFFFF}, {2, 0x553929, 0xFFFFFF},
                        {3, 0xA00000, 0xFFFFFF}, {4, 0x0000A0, 0xFFFFFF}, {5, 0xFF00FF, 0xFF00FF},
                        {-1, 0xFF00FF, 0xFF00FF}};
  for (const Case& c : cases) {
    EXPECT_EQ(SchemeBackgroundColor(c.scheme), c.background) << c.scheme;
    EXPECT_EQ(SchemeTextColor(c.scheme), c.text) << c.scheme;
  }
}

}  // namespace
