#include "reports/repository_export.h"

#include <gtest/gtest.h>

#include <fstream>

#include "reports/obs_line_readers.h"
#include "tests/mpc80_checker.h"
#include "tests/obs_record_fixtures.h"
#include "tests/report_context_fixture.h"
#include "tests/report_text.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;

ObsRecord Record(const char* permID, const char* provID, const char* trkSub, int minute) {
  ObsRecord r = varnu::test::SampleObsRecord(permID, provID, trkSub);
  r.timeFirst += minute * 60.0;
  r.timeLast += minute * 60.0;
  return r;
}

struct Export {
  Export() : context(varnu::test::PassingReportContext()) {
    inputs.observatory = &*context.observatory;
    inputs.persons = context.persons;
    inputs.catalogSettingsValid = true;
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    if (!fs::exists(folder)) return names;
    for (const auto& entry : fs::directory_iterator(folder))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::vector<std::string> Lines(const std::string& name) const {
    ObsLineList lines;
    EXPECT_TRUE(ReadMpc1992ObsFile((folder / name).string(), lines));
    std::vector<std::string> out;
    for (const ObsLine& l : lines) out.push_back(l.designation + "|" + l.dateText);
    return out;
  }
  AdesReportContext context;
  MpcReportInputs inputs;
  varnu::test::TempDir dir;
  fs::path folder = dir.path() / "repo";  // made by the export
};

TEST(RepositoryExportTest, OneFilePerDesignationFieldInListOrder) {
  Export e;
  const ObsRecordList list = {Record("433", "", "t1", 2), Record("", "2024 AB1", "t2", 1),
                              Record("433", "", "t3", 0), Record("", "", "abc", 3)};
  const RepositoryExportResult result =
      ExportToRepository(list, e.folder.string(), false, e.inputs);
  ASSERT_FALSE(result.failure);
  // The same packed number with another trkSub goes into the same file.
  EXPECT_EQ(e.Files(), (std::vector<std::string>{"00433.txt", "K24A01B.txt", "abc.txt"}));
  EXPECT_EQ(e.Lines("00433.txt"), (std::vector<std::string>{"00433       |2024 01 14.13021 ",
                                                            "00433       |2024 01 14.12882 "}));
  const std::string text = varnu::test::ReadText(e.folder / "00433.txt");
  EXPECT_TRUE(mpc80::CheckReport(text, false).empty()) << text;
}

TEST(RepositoryExportTest, AppendStartsOnANewLineAndOverwriteReplaces) {
  Export e;
  fs::create_directories(e.folder);
  const std::string old =
      "     ab12  C2024 01 10.10000 10 02 00.30 -12 15 15.0          18.5 V      C51";
  std::ofstream(e.folder / "abc.txt", std::ios::binary) << old;  // no line end
  const ObsRecordList list = {Record("", "", "abc", 0)};
  ASSERT_FALSE(ExportToRepository(list, e.folder.string(), true, e.inputs).failure);
  const std::string appended = varnu::test::ReadText(e.folder / "abc.txt");
  ASSERT_EQ(appended.substr(0, old.size() + 2), old + "\r\n");
  EXPECT_EQ(e.Lines("abc.txt").size(), 2u);
  ASSERT_FALSE(ExportToRepository(list, e.folder.string(), false, e.inputs).failure);
  EXPECT_EQ(e.Lines("abc.txt").size(), 1u);
}

TEST(RepositoryExportTest, ATrackNameThatLeavesTheFolderWritesNothingThere) {
  Export e;
  for (const char* trkSub : {"../a", "..", "a/b", "a\\b"}) {
    SCOPED_TRACE(trkSub);
    const ObsRecordList list = {Record("", "", trkSub, 0), Record("", "", "fine", 1)};
    const RepositoryExportResult result =
        ExportToRepository(list, e.folder.string(), false, e.inputs);
    ASSERT_FALSE(result.failure);
    EXPECT_EQ(result.skipped.size(), 1u);
    EXPECT_EQ(e.Files(), std::vector<std::string>{"fine.txt"});
    std::vector<std::string> outside;
    for (const auto& entry : fs::directory_iterator(e.dir.path()))
      outside.push_back(entry.path().filename().string());
    EXPECT_EQ(outside, std::vector<std::string>{"repo"});
  }
}

TEST(RepositoryExportTest, RefusedWithoutCatalogOrObservatory) {
  Export e;
  const ObsRecordList list = {Record("", "", "abc", 0)};
  MpcReportInputs noCatalog = e.inputs, noSite = e.inputs;
  noCatalog.catalogSettingsValid = false;
  noSite.observatory = nullptr;
  const auto catalog = ExportToRepository(list, e.folder.string(), false, noCatalog).failure;
  ASSERT_TRUE(catalog);
  EXPECT_EQ(catalog->text,
            "Star catalog settings need to be updated\r\nPlease go to Settings->Star Catalog");
  const auto site = ExportToRepository(list, e.folder.string(), false, noSite).failure;
  ASSERT_TRUE(site);
  EXPECT_EQ(site->text, "Please specify observatory settings in Settings->Observatory");
  EXPECT_EQ(site->caption, "Error");
  EXPECT_TRUE(e.Files().empty());
}

}  // namespace
