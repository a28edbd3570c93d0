#include "satellites/initial_tle_settings.h"

#include <gtest/gtest.h>

#include "foundation/paths.h"
#include "tests/test_support.h"

namespace {

using varnu::test::ReadFileBytes;
using varnu::test::WriteFileBytes;

TEST(InitialTleSettingsTest, TheRecordSitsAfterItsVersionWordAtItsOffsets) {
  varnu::test::ScopedDataDir data;
  InitialTleSettings s;
  s.minRange = 1.5;
  s.maxRange = 4.25;
  s.step = 0.02;
  InitialTleSettings::Save(s);
  const std::string path = DataFolderFile(kInitialTleSettingsFile);
  std::vector<unsigned char> expected(84, 0);
  varnu::test::Put<std::int32_t>(expected, 0, 0x20003);
  varnu::test::Put(expected, 4, 1.5);
  varnu::test::Put(expected, 12, 4.25);
  varnu::test::Put(expected, 20, 0.02);
  EXPECT_EQ(ReadFileBytes(path), expected);
  InitialTleSettings read;
  EXPECT_TRUE(InitialTleSettings::Load(read));
  EXPECT_EQ(read, s);
}

TEST(InitialTleSettingsTest, AnotherVersionOrAShortFileLeavesTheDefaults) {
  varnu::test::ScopedDataDir data;
  const std::string path = DataFolderFile(kInitialTleSettingsFile);
  InitialTleSettings s;
  s.minRange = 3;
  auto bytes = EncodeInitialTleSettingsFile(s);
  for (const auto& file : {[&] {
                             auto b = bytes;
                             b[0] = 0x02;
                             return b;
                           }(),
                           std::vector<unsigned char>(bytes.begin(), bytes.end() - 1)}) {
    WriteFileBytes(path, file);
    InitialTleSettings read;
    read.minRange = 7;
    EXPECT_FALSE(InitialTleSettings::Load(read));
    EXPECT_EQ(read, InitialTleSettings{});
    EXPECT_EQ(read.minRange, 1.002);
    EXPECT_EQ(read.maxRange, 9.0);
    EXPECT_EQ(read.step, 0.01);
  }
}

}  // namespace
