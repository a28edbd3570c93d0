#include "reports/submitted_reports.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

void Touch(const fs::path& path) {
  fs::create_directories(path.parent_path());
  varnu::test::WriteFileBytes(path, {'x'});
}

TEST(SubmittedReportsTest, NameFields) {
  struct Case {
    const char* name;
    int year, month, day, hour, minute, second;
  } cases[] = {
      {"2026-03-04_051607.txt", 2026, 3, 4, 5, 16, 7},
      {"notes.txt", 0, 0, 0, 0, 0, 0},
      {"1999", 1999, 0, 0, 0, 0, 0},
      {"  12_-7_+5_ 1a3b", 12, -7, 5, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SubmittedReport r = SubmittedReportFromName(std::string("/a/b/") + c.name);
    EXPECT_EQ(r.path, std::string("/a/b/") + c.name);
    EXPECT_EQ((std::vector<int>{r.year, r.month, r.day, r.hour, r.minute, r.second}),
              (std::vector<int>{c.year, c.month, c.day, c.hour, c.minute, c.second}));
  }
}

TEST(SubmittedReportsTest, EveryFileAtAnyDepthNewestFirst) {
  varnu::test::TempDir dir;
  const fs::path a = dir.path() / "reports_archived";
  Touch(a / "2025/12/2025-12-31_235959.txt");
  Touch(a / "2026/01/2026-01-01_000000.txt");
  Touch(a / "2026-02-01_120000.txt");
  Touch(a / "x/y/z/2026-01-15_080910.txt");
  Touch(a / "2026/notes.txt");
  fs::create_directories(a / "empty");
  const std::vector<SubmittedReport> list = ListSubmittedReports(a.string());
  std::vector<std::string> dates;
  std::vector<int> rows;
  for (const SubmittedReport& r : list) {
    dates.push_back(SubmittedReportDate(r));
    rows.push_back(r.row);
  }
  EXPECT_EQ(dates, (std::vector<std::string>{"2026-02-01 12:00:00", "2026-01-15 08:09:10",
                                             "2026-01-01 00:00:00", "2025-12-31 23:59:59",
                                             "0-00-00 00:00:00"}));
  EXPECT_EQ(rows, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(list[1].path, (a / "x/y/z/2026-01-15_080910.txt").string());
  EXPECT_LT(list[1].time, list[0].time);
  EXPECT_TRUE(ListSubmittedReports((dir.path() / "none").string()).empty());
}

}  // namespace
