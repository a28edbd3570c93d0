#include "imagemodel/wcs_keywords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imagemodel/fits_test_files.h"

using namespace varnu::test;

namespace {

FitsFile Header(const std::vector<std::string>& cards) {
  return FitsHeaderOf(cards);
}

std::vector<std::string> Keywords(const FitsFile& header) {
  std::vector<std::string> names;
  for (const FitsCard& card : header.cards()) {
    const auto end = card.keyword.find_last_not_of(' ');
    names.push_back(card.keyword.substr(0, end + 1));
  }
  return names;
}

TEST(WcsKeywordsTest, ListHoldsSixtyKeywordsEndingWithTheMarker) {
  ASSERT_EQ(WcsKeywordList().size(), 60u);
  EXPECT_EQ(WcsKeywordList().front(), "CTYPE1");
  EXPECT_EQ(WcsKeywordList()[15], "A_ORDER");
  EXPECT_EQ(WcsKeywordList().back(), "T_IS_REF");
}

TEST(WcsKeywordsTest, RemoveLeavesOnlyOtherCardsAndEveryCopy) {
  FitsFile header = Header({FitsCardText("SIMPLE", "T"), FitsCardText("CTYPE1", "'RA---TAN'"),
                            FitsCardText("OBJECT", "'M 42'"), FitsCardText("cd1_1", "1.0"),
                            FitsCardText("AP_ORDER", "3"), FitsCardText("A_3_0", "1e-9"),
                            FitsCardText("CRVAL1", "10"), FitsCardText("CRVAL1", "11"),
                            FitsCardText("T_IS_REF", "'T'"), FitsCardText("A_4_0", "2e-12"),
                            FitsCardText("EXPTIME", "30")});
  EXPECT_TRUE(RemoveWCSKeywords(header));
  EXPECT_EQ(Keywords(header), (std::vector<std::string>{"SIMPLE", "OBJECT", "A_4_0", "EXPTIME"}));
}

TEST(WcsKeywordsTest, CopyAppendsPresentCardsVerbatimInListOrder) {
  FitsFile source = Header({FitsCardText("SIMPLE", "T"), FitsCardText("CD1_1", "-2.1E-04 / x"),
                            FitsCardText("CRPIX1", "  512.5"), FitsCardText("T_IS_REF", "'T'"),
                            FitsCardText("CTYPE2", "'DEC--TAN-SIP' / proj")});
  FitsFile destination = Header({FitsCardText("SIMPLE", "T"), FitsCardText("OBJECT", "'x'")});
  EXPECT_TRUE(CopyWCSKeywords(destination, source));
  EXPECT_EQ(Keywords(destination),
            (std::vector<std::string>{"SIMPLE", "OBJECT", "CTYPE2", "CRPIX1", "CD1_1"}));
  EXPECT_EQ(destination.cards()[4].value, FitsCardText("CD1_1", "-2.1E-04 / x").substr(8));
  EXPECT_EQ(destination.cards()[3].value, source.cards()[2].value);
}

}  // namespace
