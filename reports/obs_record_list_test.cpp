#include "reports/obs_record_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "astrometry/star_catalog.h"
#include "reports/obs_file.h"
#include "tests/test_support.h"

namespace {

ObsRecord Record(std::string_view trkSub, double mag) {
  ObsRecord record;
  SetFieldText(record.permID, "433");
  SetFieldText(record.provID, "2024 AB12");
  SetFieldText(record.trkSub, trkSub);
  record.mag = mag;
  record.band = 101;
  record.catalog = 104;
  record.band2 = 101;
  return record;
}

class ObsRecordListTest : public ::testing::Test {
 protected:
  std::string PathOf(const char* name) const { return (dir_.path() / name).string(); }

  varnu::test::ScopedDataDir data_;
  varnu::test::TempDir dir_;
  varnu::test::MessageBoxRecorder boxes_;
  StarCatalog catalog_{nullptr};
};

TEST_F(ObsRecordListTest, AppendCopyIsDeepAndSetsTheKnownFlag) {
  ObsRecord original = Record("vk01", 17.0);
  original.known = 0;
  CatalogStar star{};
  const CatalogStar* stars[] = {&star};
  original.SetCompStars(stars);

  ObsRecordList list;
  AppendCopy(list, original, 1);
  original.mag = 12.0;
  (*original.compStars)[0].ra = 99.0;

  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].known, 1);
  EXPECT_EQ(original.known, 0);
  EXPECT_EQ(list[0].mag, 17.0);
  ASSERT_TRUE(list[0].compStars.has_value());
  EXPECT_EQ((*list[0].compStars)[0].ra, 0.0);
}

TEST_F(ObsRecordListTest, SaveWritesTheCurrentFileAndFailsOnAMissingFolder) {
  const ObsRecordList list = {Record("a1", 15.0), Record("a2", 16.0)};
  const std::string path = PathOf("list.obs");
  ASSERT_TRUE(SaveObsFile(path, list));
  const std::vector<unsigned char> bytes = varnu::test::ReadFileBytes(path);
  ASSERT_GE(bytes.size(), 8u);
  std::int32_t head[2];
  std::memcpy(head, bytes.data(), sizeof head);
  EXPECT_EQ(head[0], 0x20006);
  EXPECT_EQ(head[1], 2);

  ObsRecordList back;
  ASSERT_TRUE(ReadObsFile(path, catalog_, back, true));
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(FieldText(back[1].trkSub), "a2");

  EXPECT_FALSE(SaveObsFile(PathOf("no_such_folder/list.obs"), list));
}

TEST_F(ObsRecordListTest, SnapshotAddsOnlyTheSelectedSet) {
  const std::string path = PathOf("observations.obs");
  ASSERT_TRUE(SaveObsFile(
      path, std::vector<ObsRecord>{Record("A1", 15.0), Record("B1", 15.5), Record("xB", 16.0),
                                   Record("B2", 16.5), Record("C1", 17.0)}));
  const SnapshotDesignations names{"", "2026 XY1", "trk9"};
  struct Case {
    int selectedObs;
    std::vector<double> addedMags;  // in file order
  };
  const Case cases[] = {{1, {15.0}}, {2, {15.5, 16.5}}, {3, {17.0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selectedObs);
    ObsRecordList list = {Record("old", 10.0)};
    ASSERT_TRUE(AddObsFromSnapshot({}, list, catalog_, path, c.selectedObs, names, 1));
    ASSERT_EQ(list.size(), 1 + c.addedMags.size());
    for (std::size_t i = 0; i < c.addedMags.size(); ++i) {
      const ObsRecord& added = list[1 + i];
      EXPECT_EQ(added.mag, c.addedMags[i]);
      EXPECT_EQ(FieldText(added.permID), "");
      EXPECT_EQ(FieldText(added.provID), "2026 XY1");
      EXPECT_EQ(FieldText(added.trkSub), "trk9");
      EXPECT_EQ(added.known, 1);
    }
  }
  EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(ObsRecordListTest, SnapshotRefusalsChangeNothing) {
  const std::string path = PathOf("observations.obs");
  ASSERT_TRUE(SaveObsFile(path, std::vector<ObsRecord>{Record("A1", 15.0), Record("D1", 15.0)}));
  struct Case {
    std::string path;
    int selectedObs;
    std::string box;
  };
  const Case cases[] = {
      {path, 4, "AddObsFromSnapshot: 'selected_obs' must be one of 1, 2, or 3"},
      {path, 0, "AddObsFromSnapshot: 'selected_obs' must be one of 1, 2, or 3"},
      {PathOf("missing.obs"), 1, "Unable to open '" + PathOf("missing.obs") + "'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selectedObs);
    boxes_.clear();
    ObsRecordList list = {Record("old", 10.0)};
    EXPECT_FALSE(AddObsFromSnapshot({}, list, catalog_, c.path, c.selectedObs, {"1", "", ""}, 0));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(FieldText(list[0].trkSub), "old");
    ASSERT_EQ(boxes_.boxes().size(), 1u);
    EXPECT_EQ(boxes_.boxes()[0].text, c.box);
    EXPECT_EQ(boxes_.boxes()[0].caption, "Error");
  }
}

}  // namespace
