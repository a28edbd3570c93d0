#include "review/dataset_navigator_settings.h"

#include <gtest/gtest.h>

#include "foundation/paths.h"
#include "tests/test_support.h"

namespace {

using review::DatasetNavigatorSettings;
using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;
using varnu::test::WriteFileBytes;
using Bytes = std::vector<unsigned char>;

Bytes Header(std::int32_t version) {
  return {static_cast<unsigned char>(version), static_cast<unsigned char>(version >> 8),
          static_cast<unsigned char>(version >> 16), static_cast<unsigned char>(version >> 24)};
}

TEST(DatasetNavigatorSettings, FieldsLieAtTheirOffsets) {
  const DatasetNavigatorSettings s{"/srv/archive", true, false, true, true};
  const Bytes b = review::EncodeDatasetNavigatorSettings(s);
  ASSERT_EQ(b.size(), 4u + 8256u);
  EXPECT_EQ(Bytes(b.begin(), b.begin() + 4), Header(0x1ffff));
  EXPECT_EQ(std::string(b.begin() + 4, b.begin() + 16), "/srv/archive");
  EXPECT_EQ(b[4 + 12], 0);
  EXPECT_EQ(b[4 + 4096], 1);
  EXPECT_EQ(b[4 + 4097], 0);
  EXPECT_EQ(b[4 + 8232], 1);
  EXPECT_EQ(b[4 + 8233], 1);
  for (std::size_t i = 4 + 4098; i < 4 + 8232; ++i) ASSERT_EQ(b[i], 0) << i;
  for (std::size_t i = 4 + 8234; i < b.size(); ++i) ASSERT_EQ(b[i], 0) << i;
}

TEST(DatasetNavigatorSettings, LoadGivesDefaultsForMissingOtherVersionOrShortFiles) {
  ScopedDataDir data;
  const std::string path = DataFolderFile("/settings_dn2.dat");
  DatasetNavigatorSettings s{"x", true, false, true, true};
  EXPECT_FALSE(review::LoadDatasetNavigatorSettings(s));
  EXPECT_EQ(s.archivePath, "");
  EXPECT_TRUE(s.designationFromTargetName);
  EXPECT_FALSE(s.overrideObservatory || s.includeParentFolder || s.actionButtons);

  Bytes other = review::EncodeDatasetNavigatorSettings({"/a", true, false, true, true});
  other[0] = 0x00, other[1] = 0x00, other[2] = 0x02;  // 0x20000
  WriteFileBytes(path, other);
  EXPECT_FALSE(review::LoadDatasetNavigatorSettings(s));
  EXPECT_TRUE(s.designationFromTargetName);
  EXPECT_EQ(s.archivePath, "");

  Bytes shortFile = review::EncodeDatasetNavigatorSettings({"/a", true, false, true, true});
  shortFile.resize(4 + 8233);
  WriteFileBytes(path, shortFile);
  EXPECT_FALSE(review::LoadDatasetNavigatorSettings(s));
  EXPECT_FALSE(s.overrideObservatory);
}

TEST(DatasetNavigatorSettings, SavedRecordLoadsBack) {
  ScopedDataDir data;
  const DatasetNavigatorSettings s{std::string(5000, 'p'), false, false, true, false};
  ASSERT_TRUE(review::SaveDatasetNavigatorSettings(s));
  const Bytes b = ReadFileBytes(DataFolderFile("/settings_dn2.dat"));
  EXPECT_EQ(b.size(), 4u + 8256u);
  DatasetNavigatorSettings read;
  ASSERT_TRUE(review::LoadDatasetNavigatorSettings(read));
  EXPECT_EQ(read.archivePath, std::string(4095, 'p'));
  EXPECT_FALSE(read.designationFromTargetName);
  EXPECT_TRUE(read.includeParentFolder);
  EXPECT_FALSE(read.actionButtons);
}

}  // namespace
