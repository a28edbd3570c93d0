#include "orbits/link_merge.h"

#include <gtest/gtest.h>

#include <fstream>

#include "reports/obs_line_readers.h"
#include "tests/mpc80_checker.h"
#include "tests/report_text.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;

// An 80-column line written out column by column.
std::string Line(std::string designation, const char* date, const char* ra, const char* dec,
                 const char* station) {
  designation.resize(12, ' ');
  std::string line = designation + "  C" + date + ra + dec;
  line.resize(65, ' ');
  line += "18.5 V";
  line.resize(77, ' ');
  return line + station;
}

void Write(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> DesignationsOf(const std::string& path) {
  ObsLineList lines;
  EXPECT_TRUE(ReadMpc1992ObsFile(path, lines));
  std::vector<std::string> out;
  for (const ObsLine& line : lines) out.push_back(line.designation + "|" + line.dateText);
  return out;
}

struct Files {
  Files() {
    Write(a, Line("     K24A01B", "2024 01 14.12500 ", "10 02 00.30 ", "-12 15 15.0 ", "C51") +
                 "\r\n" +
                 Line("     K24A01B", "2024 01 14.13500 ", "10 02 01.30 ", "-12 15 16.0 ", "C51") +
                 "\r\n");
    Write(b, Line("     ab12", "2024 01 15.20000 ", "10 03 00.00 ", "-12 20 00.0 ", "G96") + "\n");
    Write(ades,
          "# version=2017\n"
          "permID|provID|trkSub|stn|obsTime|ra|dec|mag|band|mode\n"
          "||zz9|T05|2024-01-16T01:00:00.00Z|151.0|-12.5|19.0|V|CCD\n");
  }
  varnu::test::TempDir dir;
  fs::path a = dir.path() / "a.txt", b = dir.path() / "b.txt", ades = dir.path() / "ades.psv",
           out = dir.path() / "merged_obs.txt";
};

TEST(LinkMergeTest, BothSidesGoUnderTheDesignationOfTheFirstObservationOfA) {
  Files f;
  const auto written = MergeLinkObservations(f.a.string(), f.b.string(), f.out.string());
  ASSERT_EQ(written, f.out.string());
  EXPECT_EQ(
      DesignationsOf(f.out.string()),
      (std::vector<std::string>{"     K24A01B|2024 01 14.12500 ", "     K24A01B|2024 01 14.13500 ",
                                "     K24A01B|2024 01 15.20000 "}));
  const std::string text = varnu::test::ReadText(f.out);
  EXPECT_TRUE(mpc80::CheckReport(text, false).empty()) << text;
}

TEST(LinkMergeTest, MissingSidesFallBackToBThenToAPlaceholder) {
  Files f;
  const std::string missing = (f.dir.path() / "none.txt").string();
  struct Case {
    std::string a, b;
    std::vector<std::string> expected;
  };
  for (const Case& c :
       {Case{missing, f.b.string(), {"     ab12   |2024 01 15.20000 "}},
        Case{missing, f.ades.string(), {"     zz9    |2024 01 16.041667"}},
        Case{f.ades.string(),
             f.b.string(),
             {"     zz9    |2024 01 16.041667", "     zz9    |2024 01 15.20000 "}}}) {
    SCOPED_TRACE(c.a + " + " + c.b);
    ASSERT_TRUE(MergeLinkObservations(c.a, c.b, f.out.string()));
    EXPECT_EQ(DesignationsOf(f.out.string()), c.expected);
  }
  // Two unreadable files give an empty file, read back as nothing.
  ASSERT_TRUE(MergeLinkObservations(missing, missing, f.out.string()));
  EXPECT_EQ(fs::file_size(f.out), 0u);
  ObsLineList lines;
  EXPECT_FALSE(ReadMergedObservations(f.out.string(), &f, lines));
  EXPECT_TRUE(lines.empty());
  // An output in a folder that does not exist is not written.
  EXPECT_FALSE(MergeLinkObservations(f.a.string(), f.b.string(),
                                     (f.dir.path() / "no" / "merged.txt").string()));
}

TEST(LinkMergeTest, ReadBackLinesCarryTheirOwner) {
  Files f;
  ASSERT_TRUE(MergeLinkObservations(f.a.string(), f.b.string(), f.out.string()));
  ObsLineList lines;
  const int tag = 0;
  ASSERT_TRUE(ReadMergedObservations(f.out.string(), &tag, lines));
  ASSERT_EQ(lines.size(), 3u);
  for (const ObsLine& line : lines) EXPECT_EQ(line.owner, &tag);
}

}  // namespace
