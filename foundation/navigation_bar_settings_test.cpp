#include "foundation/navigation_bar_settings.h"

#include <gtest/gtest.h>

#include "tests/test_support.h"

using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;
using varnu::test::WriteFileBytes;

namespace {

TEST(NavigationBarSettingsFile, RoundTripAndExactBytes) {
  ScopedDataDir data;
  NavigationBarSettings s = LoadNavigationBarSettings();
  EXPECT_TRUE(s.visible);
  EXPECT_EQ(s.barSize, 0);
  ASSERT_TRUE(SaveNavigationBarSettings({false, 2}));
  EXPECT_EQ(ReadFileBytes(data.path() / "conf_select_window.dat"),
            (std::vector<unsigned char>{0, 0, 2, 0, 0, 0, 0, 0, 2, 0, 0, 0}));
  s = LoadNavigationBarSettings();
  EXPECT_FALSE(s.visible);
  EXPECT_EQ(s.barSize, 2);
}

TEST(NavigationBarSettingsFile, ForeignOrShortFilesGiveDefaults) {
  for (std::vector<unsigned char> bytes :
       {std::vector<unsigned char>{0, 0, 1, 0, 0, 0, 0, 0, 2, 0, 0, 0},
        std::vector<unsigned char>{0, 0, 2, 0, 0, 0, 0, 0, 2}}) {
    ScopedDataDir data;
    WriteFileBytes(data.path() / "conf_select_window.dat", bytes);
    NavigationBarSettings s = LoadNavigationBarSettings();
    EXPECT_TRUE(s.visible);
    EXPECT_EQ(s.barSize, 0);
  }
}

}  // namespace
