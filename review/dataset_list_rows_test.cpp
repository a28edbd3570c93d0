#include "review/dataset_list_rows.h"

#include <gtest/gtest.h>

namespace {

using review::DatasetEntry;

// The known list with 2 High, 3 Medium, 5 Low and 1 None; the unknown list with 1 of each.
DatasetEntry Counted() {
  DatasetEntry e;
  e.listLoaded = {true, true, true};
  const int known[4] = {2, 3, 5, 1};
  for (int c = 0; c < 4; ++c) {
    e.confidenceCounts[c][review::kListKnown] = known[c];
    e.confidenceCounts[c][review::kListUnknown] = 1;
    e.confidenceCounts[c][review::kListAll] = 100;  // never counted
  }
  return e;
}

TEST(DatasetListRowsTest, CountsIncludeEveryConfidenceNotBelowTheMinimum) {
  struct Case {
    int minimum, known, unknown;
  };
  for (const Case c : {Case{4, 2, 1}, Case{3, 5, 2}, Case{2, 10, 3}, Case{1, 11, 4}}) {
    SCOPED_TRACE(c.minimum);
    DatasetEntry e = Counted();
    review::RecountDataset(e, c.minimum);
    EXPECT_EQ(review::DatasetCellText(e, 7), std::to_string(c.known));
    EXPECT_EQ(review::DatasetCellText(e, 8), std::to_string(c.unknown));
  }
}

TEST(DatasetListRowsTest, AMissingListLeavesBothCountsUnknown) {
  for (int missing : {review::kListKnown, review::kListUnknown}) {
    DatasetEntry e = Counted();
    e.listLoaded[missing] = false;
    review::RecountDataset(e, 2);
    EXPECT_EQ(review::DatasetCellText(e, 7), "---");
    EXPECT_EQ(review::DatasetCellText(e, 8), "---");
  }
}

TEST(DatasetListRowsTest, AnEntryWithoutSummaryShowsDashes) {
  DatasetEntry e;
  e.rowNumber = 4;
  e.path = "/obs/orion_o";
  const std::vector<std::string> expected = {"5",   "/obs/orion_o", "---", "---", "---",
                                             "---", "---",          "---", "---"};
  for (int column = 0; column < review::kDatasetColumnCount; ++column)
    EXPECT_EQ(review::DatasetCellText(e, column), expected[column]) << column;
}

TEST(DatasetListRowsTest, StatusTextsAndColours) {
  DatasetEntry e;
  for (auto [status, text, colour] :
       {std::tuple{0, "---", 0xC4C4C4u}, std::tuple{1, "Ready", 0x73F7E2u},
        std::tuple{2, "Reviewed", 0x7CF773u}}) {
    e.status = status;
    EXPECT_EQ(review::DatasetCellText(e, review::kDatasetStatusColumn), text);
    EXPECT_EQ(review::DatasetStatusColour(status), colour);
  }
}

TEST(DatasetListRowsTest, LoadOrderIsLatestFirstWithUnknownTimesLast) {
  std::vector<DatasetEntry> entries(5);
  const double times[] = {0.0, 100.0, 300.0, 100.0, 200.0};
  for (int i = 0; i < 5; ++i) {
    entries[i].observationTime = times[i];
    entries[i].path = std::to_string(i);
  }
  review::SortDatasetsByTime(entries);
  std::string order;
  for (const DatasetEntry& e : entries) order += e.path;
  EXPECT_EQ(order, "24130");
}

TEST(DatasetListRowsTest, ColumnsCompareByTheirValues) {
  DatasetEntry a, b;
  a.path = "a";
  b.path = "\xc3\xa9";  // compared byte by byte: above every ASCII letter
  a.fwhm = 3.0;
  b.fwhm = 2.0;
  a.knownCount = 1;
  b.knownCount = 1;
  EXPECT_EQ(review::CompareDatasets(a, b, 1), -1);
  EXPECT_EQ(review::CompareDatasets(a, b, 5), 1);
  EXPECT_EQ(review::CompareDatasets(a, b, 7), 0);
}

}  // namespace
