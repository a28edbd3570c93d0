#include "review/dataset_folders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "review/auto_run_done_file.h"
#include "review/dataset_list_rows.h"
#include "review/dataset_test_folders.h"
#include "tests/test_support.h"

namespace {

using dataset_test::MakeFolder;
using dataset_test::TrackCsv;
using dataset_test::WriteText;
using review::DatasetEntry;
using review::DatasetTrackRow;
using varnu::test::TempDir;
namespace fs = std::filesystem;

std::vector<std::string> Paths(const std::vector<DatasetEntry>& entries, const fs::path& root) {
  std::vector<std::string> paths;
  for (const DatasetEntry& e : entries) paths.push_back(fs::relative(e.path, root).string());
  return paths;
}

TEST(DatasetFoldersTest, DatasetsAreFoundAtAnyDepthButNeverInsideADataset) {
  TempDir root;
  MakeFolder(root.path() / "orion_o");
  MakeFolder(root.path() / "night2" / "lyra_o" / "inner_o");
  WriteText(root.path() / "night2" / "file_o", "a file is no dataset");
  const auto found = review::ScanFolder(root.str());
  ASSERT_TRUE(found);
  EXPECT_EQ(Paths(*found, root.path()), (std::vector<std::string>{"night2/lyra_o", "orion_o"}));
}

TEST(DatasetFoldersTest, NamesThatDoNotEndInLowerCaseUnderscoreOAreSearched) {
  TempDir root;
  for (const char* name : {"_o", "orion_O", "orion_old"}) MakeFolder(root.path() / name / "a_o");
  const auto found = review::ScanFolder(root.str());
  ASSERT_TRUE(found);
  EXPECT_EQ(Paths(*found, root.path()),
            (std::vector<std::string>{"_o/a_o", "orion_O/a_o", "orion_old/a_o"}));
}

TEST(DatasetFoldersTest, ALinkedFolderIsNotFollowed) {
  TempDir root, elsewhere;
  MakeFolder(elsewhere.path() / "far_o");
  fs::create_directory_symlink(elsewhere.path(), root.path() / "link");
  fs::create_directory_symlink(root.path(), root.path() / "loop");
  const auto found = review::ScanFolder(root.str());
  ASSERT_TRUE(found);
  EXPECT_TRUE(found->empty());
}

TEST(DatasetFoldersTest, ARootThatCannotBeListedGivesNothing) {
  TempDir root;
  WriteText(root.path() / "plain.txt", "x");
  EXPECT_FALSE(review::ScanFolder((root.path() / "missing").string()));
  EXPECT_FALSE(review::ScanFolder((root.path() / "plain.txt").string()));
}

TEST(DatasetFoldersTest, TheAutomaticRunsDoneFileIsReadBack) {
  TempDir dir;
  review::DoneFileValues v;
  v.trackSeconds = 90;
  v.fwhm = 2.5;
  v.limitingMagnitude = 18.26;
  v.dateObs = 1705280523.0;
  v.centreRa = 83.5;
  v.centreDec = -5.25;
  v.targetName = "M42";
  v.observatoryId = 1042;
  v.fastTracks = true;
  ASSERT_TRUE(review::WriteDoneFile((dir.path() / "done.txt").string(), v));
  const DatasetEntry e = review::LoadDatasetEntry(dir.str());
  EXPECT_EQ(e.status, review::kStatusReady);
  EXPECT_TRUE(e.processingTimeKnown && e.fwhmKnown && e.limitingMagnitudeKnown);
  EXPECT_EQ(review::DatasetCellText(e, 4), "1.50");
  EXPECT_EQ(review::DatasetCellText(e, 5), "2.50");
  EXPECT_EQ(review::DatasetCellText(e, 6), "18.3");
  EXPECT_EQ(review::DatasetCellText(e, 2), "2024-01-15 01:02");
  EXPECT_DOUBLE_EQ(e.centreRa, 83.5);
  EXPECT_DOUBLE_EQ(e.centreDec, -5.25);
  EXPECT_EQ(e.targetName, "M42");
  EXPECT_TRUE(e.observatoryKnown);
  EXPECT_EQ(e.observatoryId, 1042);
  EXPECT_TRUE(e.fastTracker);
  EXPECT_FALSE(e.site.Site());  // written without the site, as older runs did
}

TEST(DatasetFoldersTest, TheDoneFileCarriesTheSiteOnlyWhole) {
  TempDir dir;
  review::DoneFileValues v;
  v.observatoryId = 1000;
  v.site = review::NightSite{"G96", -110.7889, -32.4425, 2790.5};
  ASSERT_TRUE(review::WriteDoneFile((dir.path() / "done.txt").string(), v));
  const std::optional<review::NightSite> site = review::LoadDatasetEntry(dir.str()).site.Site();
  ASSERT_TRUE(site);
  EXPECT_EQ(site->code, "G96");
  EXPECT_NEAR(site->eastLongitude, -110.7889, 1e-6);
  EXPECT_NEAR(site->northLatitude, -32.4425, 1e-6);
  EXPECT_NEAR(site->height, 2790.5, 1e-6);

  const std::vector<const char*> partial[] = {
      {"T_OBS_CODE=G96", "T_OBS_LONG=1.5", "T_OBS_LAT=2.5"},
      {"T_OBS_CODE=G96", "T_OBS_LONG=east", "T_OBS_LAT=2.5", "T_OBS_ALT=10"},
      {"T_OBS_LONG=1.5", "T_OBS_LAT=2.5", "T_OBS_ALT=10"},
  };
  for (const auto& lines : partial) {
    DatasetEntry e;
    for (const char* line : lines) review::ParseDoneLine(e, line);
    EXPECT_FALSE(e.site.Site()) << lines[1];
  }
}

TEST(DatasetFoldersTest, DoneLinesSetOnlyTheirKeysAndTheLastLineWins) {
  struct Case {
    const char* name;
    std::vector<const char*> lines;
    bool fast;
    double fwhm;
    bool fwhmKnown;
  };
  const Case cases[] = {
      {"no equals sign", {"FWHM 2.5"}, false, 0.0, false},
      {"key compared exactly", {"fwhm=2.5", "FWHM =2.5"}, false, 0.0, false},
      {"not a number is 0 but known", {"FWHM=abc"}, false, 0.0, true},
      {"last wins", {"FWHM=1.5", "FWHM=3.25\r"}, false, 3.25, true},
      {"fast tracker needs YES", {"FAST_TRACKER=yes"}, false, 0.0, false},
      {"fast tracker YES...", {"FAST_TRACKER=YESSIR"}, true, 0.0, false},
      {"a second equals sign stays in the value",
       {"FAST_TRACKER=YES=1", "FWHM=2=3"},
       true,
       2.0,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DatasetEntry e;
    for (const char* line : c.lines) review::ParseDoneLine(e, line);
    EXPECT_EQ(e.fastTracker, c.fast);
    EXPECT_EQ(e.fwhmKnown, c.fwhmKnown);
    EXPECT_DOUBLE_EQ(e.fwhm, c.fwhm);
  }
}

TEST(DatasetFoldersTest, StatusFileOverridesTheDoneFileOnlyWith23Or24) {
  struct Case {
    const char* name;
    bool done;
    const char* status;  // null: no status.txt
    int expected;
  };
  const Case cases[] = {
      {"nothing", false, nullptr, review::kStatusNone},
      {"done only", true, nullptr, review::kStatusReady},
      {"24 without done", false, "24\r\n", review::kStatusReviewed},
      {"240 counts as 24", true, "240", review::kStatusReviewed},
      {"23", false, "23\r\n", review::kStatusReady},
      {"2 keeps done", true, "2\r\n", review::kStatusReady},
      {"empty keeps done", true, "", review::kStatusReady},
      {"empty without done", false, "", review::kStatusNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    if (c.done) WriteText(dir.path() / "done.txt", "Autorun complete.\r\n");
    if (c.status) WriteText(dir.path() / "status.txt", c.status);
    EXPECT_EQ(review::LoadDatasetEntry(dir.str()).status, c.expected);
  }
}

TEST(DatasetFoldersTest, WrittenStatusIsReadBack) {
  TempDir dir;
  ASSERT_TRUE(review::WriteDatasetStatus(dir.str(), review::kStatusReviewed));
  EXPECT_EQ(dataset_test::ReadText(dir.path() / "status.txt"), "24\r\n");
  EXPECT_EQ(review::LoadDatasetEntry(dir.str()).status, review::kStatusReviewed);
  ASSERT_TRUE(review::WriteDatasetStatus(dir.str(), review::kStatusReady));
  EXPECT_EQ(dataset_test::ReadText(dir.path() / "status.txt"), "23\r\n");
  EXPECT_FALSE(review::WriteDatasetStatus((dir.path() / "gone").string(), review::kStatusReady));
}

TEST(DatasetFoldersTest, CsvLinesBecomeRows) {
  std::vector<DatasetTrackRow> rows;
  review::ParseTrackCsvLine("3,1.5,270.0,,,,,,,4", rows);
  review::ParseTrackCsvLine("5,0.25,10,\"a,b\",---,0.1,1,2,3,2,extra\r\n", rows);
  review::ParseTrackCsvLine("6,1,2, ,(2024),0,0,0,0,1", rows);
  review::ParseTrackCsvLine("7,1,2,,,,,,", rows);  // nine fields
  review::ParseTrackCsvLine("", rows);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].trackNumber, 3);
  EXPECT_DOUBLE_EQ(rows[0].speed, 1.5);
  EXPECT_DOUBLE_EQ(rows[0].positionAngle, 270.0);
  EXPECT_EQ(rows[0].objectNumber, "---");
  EXPECT_EQ(rows[0].objectName, "---");
  EXPECT_FALSE(rows[0].known);
  EXPECT_EQ(rows[0].confidence, 4);
  EXPECT_EQ(rows[1].objectNumber, "a,b");
  EXPECT_EQ(rows[1].objectName, "---");
  EXPECT_TRUE(rows[1].known);
  EXPECT_EQ(rows[1].confidence, 2);
  EXPECT_EQ(rows[2].objectNumber, "---");
  EXPECT_EQ(rows[2].objectName, "(2024)");
  EXPECT_TRUE(rows[2].known);
}

TEST(DatasetFoldersTest, CsvListsAreSortedStablyByConfidenceAndCounted) {
  TempDir dir;
  WriteText(dir.path() / "tracks_ascii_all.csv",
            TrackCsv("1,1,0,,,,,,,3\r\n2,1,0,,,,,,,4\r\n3,1,0,,,,,,,3\r\n4,1,0,,,,,,,7\r\n"
                     "5,1,0,,,,,,,1\r\n"));
  WriteText(dir.path() / "tracks_ascii_only_known.csv", TrackCsv(""));
  const DatasetEntry e = review::LoadDatasetEntry(dir.str());
  std::vector<int> order;
  for (const DatasetTrackRow& r : e.tracks[review::kListAll]) order.push_back(r.trackNumber);
  EXPECT_EQ(order, (std::vector<int>{4, 2, 1, 3, 5}));
  EXPECT_EQ(e.confidenceCounts[0][review::kListAll], 1);  // High
  EXPECT_EQ(e.confidenceCounts[1][review::kListAll], 2);  // Medium
  EXPECT_EQ(e.confidenceCounts[2][review::kListAll], 0);  // Low
  EXPECT_EQ(e.confidenceCounts[3][review::kListAll], 1);  // None
  EXPECT_TRUE(e.listLoaded[review::kListKnown]);
  EXPECT_TRUE(e.tracks[review::kListKnown].empty());
  EXPECT_FALSE(e.listLoaded[review::kListUnknown]);
  EXPECT_EQ(e.status, review::kStatusNone);
  EXPECT_FALSE(e.timeKnown);
  EXPECT_EQ(review::DatasetCellText(e, 2), "---");
}

TEST(DatasetFoldersTest, CentreComesFromTheObservationsWhenMissing) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> ra;  // hours, minutes
    double centre;
  };
  const Case cases[] = {
      {"straddling RA 0", {{23, 58}, {0, 2}}, 0.0},       // 359.5 and 0.5
      {"straddling RA 180", {{11, 56}, {12, 4}}, 180.0},  // 179 and 181
      {"low half only", {{1, 0}, {3, 0}}, 30.0},
      {"high half only", {{13, 0}, {15, 0}}, 210.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::string text;
    for (auto [h, m] : c.ra) text += dataset_test::Mpc80Line(h, m) + "\r\n";
    WriteText(dir.path() / "generated_obs_all.txt", text);
    const DatasetEntry e = review::LoadDatasetEntry(dir.str());
    ASSERT_TRUE(e.raKnown && e.decKnown);
    EXPECT_NEAR(std::fmod(e.centreRa + 0.5, 360.0) - 0.5, c.centre, 1e-6);
    EXPECT_NEAR(e.centreDec, 10.0, 1e-6);
    EXPECT_TRUE(e.timeKnown);
    EXPECT_EQ(review::DatasetCellText(e, 2), "2024-01-15 02:57");
  }
}

TEST(DatasetFoldersTest, ObservationsAreReadOnlyWhenACentreValueIsMissing) {
  TempDir dir;
  WriteText(dir.path() / "done.txt", "CTR_RA=10.0\r\nCTR_DE=20.0\r\n");
  WriteText(dir.path() / "generated_obs_all.txt", dataset_test::Mpc80Line(1, 0) + "\r\n");
  const DatasetEntry e = review::LoadDatasetEntry(dir.str());
  EXPECT_DOUBLE_EQ(e.centreRa, 10.0);
  EXPECT_FALSE(e.timeKnown);

  TempDir ades;
  WriteText(ades.path() / "generated_obs_all.txt",
            "# version=2017\npermID|stn|obsTime|ra|dec\n"
            "433|568|2024-02-01T03:04:05Z|100.0|-20.0\n433|568|2024-02-01T03:14:05Z|102.0|-22.0\n");
  const DatasetEntry a = review::LoadDatasetEntry(ades.str());
  EXPECT_NEAR(a.centreRa, 101.0, 1e-9);
  EXPECT_NEAR(a.centreDec, -21.0, 1e-9);
  EXPECT_EQ(review::DatasetCellText(a, 2), "2024-02-01 03:04");

  TempDir neither;
  WriteText(neither.path() / "generated_obs_all.txt", "no observations here\n");
  EXPECT_FALSE(review::LoadDatasetEntry(neither.str()).raKnown);
}

}  // namespace
