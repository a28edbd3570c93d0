#include "foundation/window_placement_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/binary_io.h"
#include "tests/test_support.h"

using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;
using varnu::test::WriteFileBytes;

namespace {

const WindowPlacement kPlacement{44, 2, 3, {-1, -2}, {-3, -4}, {10, 20, 410, 320}};

TEST(WindowPlacementFile, PathsForPlainAndNamedInstances) {
  ScopedDataDir data;
  EXPECT_EQ(WindowPlacementFilePath(331, "", false), data.str() + "/window_pos/wnd_00331.dat");
  EXPECT_FALSE(std::filesystem::exists(data.path() / "window_pos"));
  EXPECT_EQ(WindowPlacementFilePath(48, "page one", true),
            data.str() + "/window_pos/wnd_00048_page one.dat");
  EXPECT_TRUE(std::filesystem::is_directory(data.path() / "window_pos"));
  EXPECT_EQ(WindowPlacementFilePath(48, "../x", true), "");
}

TEST(WindowPlacementFile, WritesShowCommandShowAndReadsItBack) {
  ScopedDataDir data;
  const std::string path = WindowPlacementFilePath(234, "", true);
  ASSERT_TRUE(WriteWindowPlacementFile(path, kPlacement, 0x20000));
  std::vector<unsigned char> bytes = ReadFileBytes(path);
  ASSERT_EQ(bytes.size(), 56u);
  ByteReader r(bytes);
  EXPECT_EQ(r.Int32(), 7337723);
  EXPECT_EQ(r.Int32(), 0x20000);
  EXPECT_EQ(r.Int32(), 44);
  EXPECT_EQ(r.Int32(), 2);
  EXPECT_EQ(r.Int32(), 5);
  EXPECT_TRUE(r.Skip(32));
  EXPECT_EQ(r.Int32(), 3299859);

  WindowPlacement expected = kPlacement;
  expected.showCmd = 5;
  EXPECT_EQ(ReadWindowPlacementFile(path, 0x20000), expected);
}

TEST(WindowPlacementFile, AnyMismatchCountsAsNoFile) {
  const std::vector<unsigned char> good = EncodeWindowPlacementFile(kPlacement, 0x1ffff);
  ASSERT_TRUE(DecodeWindowPlacementFile(good, 0x1ffff));
  EXPECT_FALSE(DecodeWindowPlacementFile(good, 0x20000));
  for (size_t offset : {0, 52}) {
    std::vector<unsigned char> bad = good;
    bad[offset] ^= 1;
    EXPECT_FALSE(DecodeWindowPlacementFile(bad, 0x1ffff)) << offset;
  }
  std::vector<unsigned char> longer = good;
  longer.push_back(0);
  EXPECT_FALSE(DecodeWindowPlacementFile(longer, 0x1ffff));
  EXPECT_FALSE(DecodeWindowPlacementFile(std::span(good).first(55), 0x1ffff));

  ScopedDataDir data;
  WriteFileBytes(data.path() / "long.dat", longer);
  EXPECT_FALSE(ReadWindowPlacementFile(data.str() + "/long.dat", 0x1ffff));
  EXPECT_FALSE(ReadWindowPlacementFile(data.str() + "/missing.dat", 0x1ffff));
}

}  // namespace
