// scripts/report_summary, the closing lines of scripts/run: which of the automatic run's
// 80-column reports holds what, and the objects each one's observation lines name.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/process.h"
#include "tests/test_paths.h"
#include "tests/test_support.h"

namespace {

using varnu::test::TempDir;

// An 80-column observation line of object (columns 1-12) on the given day.
std::string ObsLine(const std::string& object, int day) {
  std::string line = object;
  line.resize(12, ' ');
  char rest[80];
  std::snprintf(rest, sizeof rest,
                " KC2024 03 %02d.83646 10 50 55.77 +16 09 20.7          16.3 V      XXX", day);
  return line + rest;
}

// A report with a header whose ACK line holds a date and time, in CR LF lines.
std::vector<unsigned char> Report(const std::vector<std::string>& observations) {
  std::string text =
      "COD XXX\r\nOBS S. Observer\r\nNUM 3\r\nACK MPCReport file updated 2026.03.04 01:02:03\r\n";
  for (const std::string& line : observations) text += line + "\r\n";
  text += "----- end -----\r\n";
  return {text.begin(), text.end()};
}

std::string Summary(const TempDir& out) {
  platform::ProcessOptions options;
  options.stdoutTarget.kind = platform::OutputKind::kCapture;
  options.stderrTarget.kind = platform::OutputKind::kCapture;
  const std::vector<std::string> args = {varnu::test::SourceDir() + "/scripts/report_summary",
                                         out.str()};
  const platform::ProcessResult r = platform::RunProcess("/bin/bash", args, options);
  EXPECT_EQ(r.exitCode, 0) << r.errorOutput;
  return r.output;
}

TEST(ReportSummaryTest, EachReportIsNamedWithWhatItHoldsAndTheObjectsItNames) {
  TempDir out;
  const std::string known = "     K24E37V";
  varnu::test::WriteFileBytes(out.path() / "generated_obs_all.txt",
                              Report({ObsLine("     C00000", 1), ObsLine("     C00001", 1),
                                      ObsLine("     C00000", 2), ObsLine("     C00001", 2)}));
  varnu::test::WriteFileBytes(out.path() / "generated_obs_only_known_with_designations.txt",
                              Report({ObsLine(known, 1), ObsLine(known, 2)}));
  varnu::test::WriteFileBytes(out.path() / "generated_obs_only_unknown-cm.txt", Report({}));
  varnu::test::WriteFileBytes(out.path() / "tracks_ascii_all.csv", {'x'});
  EXPECT_EQ(Summary(out),
            "MPC reports in " + out.str() +
                ":\n"
                "  generated_obs_only_known_with_designations.txt: known objects under their "
                "designations; 2 observations of K24E37V\n"
                "  generated_obs_only_unknown-cm.txt: unknown objects, under their temporary "
                "names; 0 observations\n"
                "  generated_obs_all.txt: every track, under its temporary name; 4 observations of "
                "C00000, C00001\n");
}

TEST(ReportSummaryTest, AFolderWithoutReportsSaysSo) {
  TempDir out;
  EXPECT_EQ(Summary(out), "MPC reports in " + out.str() + ":\n  none written\n");
}

}  // namespace
