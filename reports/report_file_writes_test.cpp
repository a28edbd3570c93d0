// The report and list writers on a disk that fills during the write: the old file stays as it
// was, no temporary is left, and the failure names the file.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "reports/iod_report.h"
#include "reports/mpc1992_report.h"
#include "reports/obs_list_csv.h"
#include "reports/report_text_file.h"
#include "tests/full_disk.h"
#include "tests/obs_record_fixtures.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

// inputs.observatory points at the site member of the same object, so a copied Inputs would still
// refer to the original's site. Use it in place and keep it alive while a writer runs.
struct Inputs {
  Observatory site;
  MpcReportInputs inputs;
  Inputs() {
    site.mpcCode = "C51";
    site.status = kObsStatusHaveCode;
    inputs.observatory = &site;
    SetDefaultReportPersons(inputs.persons);
    inputs.catalogSettingsValid = true;
  }
};

// Forty records named A0 to A39, each shifted by 60.0 * i from the sample's times, so the last is
// 2340 later. All have mark set, for the case that writes marked observations.
ObsRecordList Records() {
  ObsRecordList list;
  for (int i = 0; i < 40; ++i) {
    ObsRecord r = varnu::test::SampleObsRecord("", "", "A" + std::to_string(i));
    r.timeFirst += 60.0 * i;
    r.timeLast += 60.0 * i;
    r.mark = 1;
    list.push_back(r);
  }
  return list;
}

// Reduces a writer's result to its message, nullopt meaning success, so that writers with
// different return types fit one table.
std::optional<std::string> FailureText(const std::optional<ReportFailure>& failure) {
  if (!failure) return std::nullopt;
  return failure->text;
}

TEST(ReportFileWritesTest, AWriteThatFailsKeepsTheOldFileAndNamesIt) {
  varnu::test::ScopedDataDir data;
  Inputs setup;
  using Write = std::function<std::optional<std::string>(const std::string& path)>;
  // The closures hold setup by reference and run twice each, once on the full disk and once with
  // room. Record lists are therefore built inside them, giving both runs the same fresh input.
  const struct {
    const char* name;
    Write write;
  } cases[] = {
      {"MPC 80-column report",
       [&](const std::string& path) {
         ObsRecordList list = Records();
         return FailureText(WriteMpc1992Report(list, setup.inputs, {}, path));
       }},
      {"marked observations",
       [&](const std::string& path) {
         return FailureText(
             WriteSelectedObsMpc1992(path, nullptr, Records(), 0, setup.inputs).failure);
       }},
      {"IOD report",
       [&](const std::string& path) {
         ObsRecordList list = Records();
         return FailureText(WriteIODReport(list, setup.inputs, path, {}));
       }},
      {"CSV list",
       [&](const std::string& path) {
         return FailureText(WriteCsvFile(Records(), setup.inputs, path));
       }},
      {"report window text",
       [&](const std::string& path) { return SaveReportText(path, std::string(4096, 'r')); }},
  };
  const std::vector<unsigned char> old = {'o', 'l', 'd', '\r', '\n'};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, so the file count below covers this writer's output alone.
    varnu::test::TempDir folder;
    const fs::path path = folder.path() / "report.txt";
    varnu::test::WriteFileBytes(path, old);
    std::optional<std::string> failure;
    {
      // The inner block ends the full-disk condition before the checks and the second write.
      varnu::test::ScopedFullDisk full;
      failure = c.write(path.string());
    }
    // An empty optional differs from any string, so a writer that reports success here fails the
    // check too.
    EXPECT_EQ(failure, "Could not write '" + path.string() + "'");
    EXPECT_EQ(varnu::test::ReadFileBytes(path), old);
    EXPECT_EQ(varnu::test::FolderNames(folder.path()).size(), 1u) << "no temporary is left";
    // The same write with room on the disk replaces the old file.
    EXPECT_EQ(c.write(path.string()), std::nullopt);
    // Catches a writer that returns no failure but leaves the file as it was.
    EXPECT_NE(varnu::test::ReadFileBytes(path), old);
  }
}

}  // namespace
