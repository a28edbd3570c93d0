#include "orbits/jpl_interface_settings.h"

#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace {

using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;
using varnu::test::WriteFileBytes;

TEST(JplInterfaceSettings, VersionedRecordOf576Bytes) {
  ScopedDataDir data;
  JplInterfaceSettings s;
  s.lookupType = 1;
  EXPECT_FALSE(LoadJplInterfaceSettings(s));
  EXPECT_EQ(s.lookupType, kLookupDesignation);
  s.lookupType = kLookupTle;
  ASSERT_TRUE(SaveJplInterfaceSettings(s));
  const auto path = data.path() / "settings_jpl_interface.dat";
  std::vector<unsigned char> bytes = ReadFileBytes(path);
  ASSERT_EQ(bytes.size(), 580u);
  EXPECT_EQ(bytes[0], 0x02);
  EXPECT_EQ(bytes[2], 0x02);
  EXPECT_EQ(bytes[4], kLookupTle);
  JplInterfaceSettings read;
  EXPECT_TRUE(LoadJplInterfaceSettings(read));
  EXPECT_EQ(read.lookupType, kLookupTle);
  bytes[2] = 0x01;  // version 0x10002
  WriteFileBytes(path, bytes);
  EXPECT_FALSE(LoadJplInterfaceSettings(read));
  EXPECT_EQ(read.lookupType, kLookupDesignation);
}

}  // namespace
