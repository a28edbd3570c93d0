/*
 * Checks the recent-names list in memory and the exact bytes it saves. The file is decoded here by
 * separate helpers, so an error shared by Save and Load would still show. Tests that touch the
 * disk set up a ScopedDataDir before asking for the file path.
 */
#include "reports/recent_object_names.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/test_support.h"

namespace {

using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;

// Little-endian: bytes 00 00 02 00 give 0x20000. The top byte is widened to unsigned first, so a
// value of 0x80 or more is not shifted into the sign bit of an int.
std::int32_t Int32At(const std::vector<unsigned char>& bytes, std::size_t at) {
  return static_cast<std::int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                   static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

// The names of the file as its bytes hold them, read without the list's reader.
std::vector<std::string> NamesInFile(const std::vector<unsigned char>& bytes) {
  std::vector<std::string> names;
  // Entries start at 8, 268, 528 and so on; a partial one at the end is skipped. strnlen stops at
  // 256, so an unterminated name cannot run into the value behind it.
  for (std::size_t at = 8; at + 260 <= bytes.size(); at += 260)
    names.emplace_back(reinterpret_cast<const char*>(&bytes[at]),
                       strnlen(reinterpret_cast<const char*>(&bytes[at]), 256));
  return names;
}

TEST(RecentObjectNamesTest, TheTwentyFirstNameDropsTheOldest) {
  ScopedDataDir data;
  const std::string file = DownloadObsNamesFile();
  RecentObjectNames names;
  // Values alternate 1, 0, 1, so the 21st name carries 1. The last save rewrites the file with 20
  // entries, "2024 A1" having been pushed out.
  for (int i = 1; i <= 21; ++i) {
    names.Use("2024 A" + std::to_string(i), i % 2);
    ASSERT_TRUE(names.Save(file));
  }
  ASSERT_EQ(names.entries().size(), 20u);
  EXPECT_EQ(names.entries().front().name, "2024 A21");
  EXPECT_EQ(names.entries().back().name, "2024 A2");

  const std::vector<unsigned char> bytes = ReadFileBytes(file);
  ASSERT_EQ(bytes.size(), 8u + 20 * 260);
  EXPECT_EQ(Int32At(bytes, 0), 0x20000);
  EXPECT_EQ(Int32At(bytes, 4), 20);
  EXPECT_EQ(Int32At(bytes, 8 + 256), 1);  // the value of "2024 A21"
  const std::vector<std::string> inFile = NamesInFile(bytes);
  EXPECT_EQ(inFile.front(), "2024 A21");
  EXPECT_EQ(std::count(inFile.begin(), inFile.end(), "2024 A1"), 0);

  RecentObjectNames loaded;
  ASSERT_TRUE(loaded.Load(file));
  ASSERT_EQ(loaded.entries().size(), 20u);
  EXPECT_EQ(loaded.entries()[19].name, "2024 A2");
  EXPECT_EQ(loaded.entries()[0].value, 1);
}

TEST(RecentObjectNamesTest, ARepeatedNameMovesToTheTopWithItsNewValue) {
  RecentObjectNames names;
  names.Use("ZTF03nr", 0);
  names.Use("2019 MX1", 1);
  names.Use("2019 mx1", 1);  // differs in case: another entry
  names.Use("ZTF03nr", 1);
  ASSERT_EQ(names.entries().size(), 3u);
  EXPECT_EQ(names.entries()[0].name, "ZTF03nr");
  EXPECT_EQ(names.entries()[0].value, 1);
  EXPECT_EQ(names.entries()[1].name, "2019 mx1");
  EXPECT_EQ(names.entries()[2].name, "2019 MX1");
}

TEST(RecentObjectNamesTest, FilesItCannotUseLeaveTheListEmpty) {
  ScopedDataDir data;
  const std::string file = DownloadObsNamesFile();
  RecentObjectNames names;
  // Gives the list an entry, so that the empty list below proves the failed load cleared it.
  names.Use("433", 1);
  EXPECT_FALSE(names.Load(file));  // missing
  EXPECT_TRUE(names.entries().empty());

  // Reads as version 0x20001 and count 1: the entry is complete and the version alone is wrong.
  std::vector<unsigned char> other = {0x01, 0x00, 0x02, 0x00, 1, 0, 0, 0};
  other.resize(8 + 260, 0);
  other[8] = 'A';
  varnu::test::WriteFileBytes(file, other);
  EXPECT_FALSE(names.Load(file));
  EXPECT_TRUE(names.entries().empty());

  // A count beyond the entries present reads the entries there are.
  other[2] = 0x02;
  other[1] = 0x00;
  other[0] = 0x00;
  // Claims nine entries while the file still holds one.
  other[4] = 9;
  varnu::test::WriteFileBytes(file, other);
  ASSERT_TRUE(names.Load(file));
  ASSERT_EQ(names.entries().size(), 1u);
  EXPECT_EQ(names.entries()[0].name, "A");
}

}  // namespace
