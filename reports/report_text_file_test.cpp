#include "reports/report_text_file.h"

#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace {

TEST(ReportTextFileTest, SavePathTakesTxtInPlaceOfTheExtension) {
  struct Case {
    const char* chosen;
    const char* path;
  } cases[] = {{"/d/report.dat", "/d/report.txt"},
               {"/d/report", "/d/report.txt"},
               {"/d/report.txt", "/d/report.txt"},
               {"/d.x/a.b.c", "/d.x/a.b.txt"}};
  for (const Case& c : cases) EXPECT_EQ(ReportTextPath(c.chosen), c.path) << c.chosen;
}

TEST(ReportTextFileTest, EveryLineEndBecomesCrLf) {
  EXPECT_EQ(CrLfLineEnds("a\nb\r\nc\rd\n\ne"), "a\r\nb\r\nc\r\nd\r\n\r\ne");
  EXPECT_EQ(CrLfLineEnds("\r\r\n"), "\r\n\r\n");
}

TEST(ReportTextFileTest, SaveWritesTheBytesAsTheyStand) {
  varnu::test::TempDir dir;
  const std::string text = "COD L01\r\nNUM 1\r\nline\nend";
  const auto path = dir.path() / "r.txt";
  ASSERT_EQ(SaveReportText(path.string(), text), std::nullopt);
  const auto bytes = varnu::test::ReadFileBytes(path);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text);
  EXPECT_EQ(SaveReportText((dir.path() / "missing" / "r.txt").string(), text),
            "Could not open file for writing");
}

}  // namespace
