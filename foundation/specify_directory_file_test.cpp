#include "foundation/specify_directory_file.h"

#include <gtest/gtest.h>

#include "tests/test_support.h"

using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;
using varnu::test::WriteFileBytes;

namespace {

TEST(SpecifyDirectoryFile, SavesPaddedFieldAndLoadsIt) {
  ScopedDataDir data;
  EXPECT_EQ(LoadSpecifyDirectoryPath(), "");
  ASSERT_TRUE(SaveSpecifyDirectoryPath("/home/obs/links"));
  std::vector<unsigned char> bytes = ReadFileBytes(data.path() / "specify_directory_conf.dat");
  ASSERT_EQ(bytes.size(), 4u + 4096);
  EXPECT_EQ((std::vector<unsigned char>(bytes.begin(), bytes.begin() + 5)),
            (std::vector<unsigned char>{0xff, 0xff, 0x01, 0x00, '/'}));
  EXPECT_EQ(bytes[4 + 15], 0);
  EXPECT_EQ(LoadSpecifyDirectoryPath(), "/home/obs/links");

  ASSERT_TRUE(SaveSpecifyDirectoryPath(std::string(5000, 'a')));
  EXPECT_EQ(LoadSpecifyDirectoryPath(), std::string(4095, 'a'));
}

TEST(SpecifyDirectoryFile, ForeignVersionOrShortFile) {
  ScopedDataDir data;
  WriteFileBytes(data.path() / "specify_directory_conf.dat", {0, 0, 2, 0, '/', 'x', 0});
  EXPECT_EQ(LoadSpecifyDirectoryPath(), "");
  WriteFileBytes(data.path() / "specify_directory_conf.dat", {0xff, 0xff, 1, 0, '/', 'x'});
  EXPECT_EQ(LoadSpecifyDirectoryPath(), "/x");
}

}  // namespace
