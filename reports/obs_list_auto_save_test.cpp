#include "reports/obs_list_auto_save.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "astrometry/star_catalog.h"
#include "reports/obs_file.h"
#include "tests/obs_record_fixtures.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;

TEST(ObsListAutoSaveTest, PathIsInTheAutoSaveFolder) {
  varnu::test::ScopedDataDir data;
  const fs::path expected = data.path() / "auto_save" / "observations.obs";
  EXPECT_EQ(fs::path(GetAutoSavePath(false)), expected);
  EXPECT_FALSE(fs::exists(data.path() / "auto_save"));
  EXPECT_EQ(fs::path(GetAutoSavePath(true)), expected);
  EXPECT_TRUE(fs::is_directory(data.path() / "auto_save"));
}

TEST(ObsListAutoSaveTest, WrittenOnlyForAListOutsideRuns) {
  struct Case {
    int records;
    bool runActive;
    bool written;
  };
  for (const Case c : {Case{0, false, false}, Case{2, true, false}, Case{2, false, true}}) {
    SCOPED_TRACE(c.records);
    SCOPED_TRACE(c.runActive);
    varnu::test::ScopedDataDir data;
    ObsRecordList list;
    for (int i = 0; i < c.records; ++i)
      list.push_back(varnu::test::SampleObsRecord("", "", i == 0 ? "one" : "two"));
    EXPECT_EQ(AutoSaveObsList(list, c.runActive), c.written);
    const std::string path = GetAutoSavePath(false);
    ASSERT_EQ(fs::exists(path), c.written);
    if (!c.written) continue;
    StarCatalog catalog(nullptr);
    ObsRecordList back;
    ASSERT_TRUE(ReadObsFile(path, catalog, back, true));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(FieldText(back[1].trkSub), "two");
  }
}

}  // namespace
