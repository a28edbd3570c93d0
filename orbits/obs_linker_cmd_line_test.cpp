#include "orbits/obs_linker_cmd_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using varnu::test::TempDir;

RankedLink Row(const char* a, const char* b, double median, double max, int rank) {
  return {"/a", a, "/b", b, 1.5, median, max, rank};
}

TEST(ObsLinkerCmdLineTest, CsvHoldsTheShownRowsByLargestResidual) {
  const std::vector<RankedLink> rows = {
      Row("     K24A01A", "X1 (pair)", 0.5, 3.0, 1), Row("A2", "X1 (pair)", 0.7, 1.0, 2),
      Row("A3", "X1 (pair)", 0.9, 0.2, 3), Row("A1", "X2", 2.25, 2.0, 1)};
  const auto shown = DefaultShownLinks(rows);
  EXPECT_EQ(FormatLinkResultsCsv(shown),
            "1,\"A2\",\"X1\",0.700000,1.000000\r\n"
            "2,\"A1\",\"X2\",2.250000,2.000000\r\n"
            "3,\"     K24A01A\",\"X1\",0.500000,3.000000\r\n");
}

TEST(ObsLinkerCmdLineTest, CsvThatCannotBeMadeSaysSo) {
  TempDir dir;
  std::ofstream(dir.path() / "file") << "x";
  const auto error = WriteLinkResultsCsv((dir.path() / "file" / "out.csv").string(), {});
  ASSERT_TRUE(error);
  EXPECT_EQ(error->rfind("Unable to open output file for writing", 0), 0u) << *error;
  EXPECT_FALSE(WriteLinkResultsCsv((dir.path() / "out.csv").string(), {}));
  EXPECT_TRUE(fs::exists(dir.path() / "out.csv"));
}

}  // namespace
