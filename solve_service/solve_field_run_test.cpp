/*
 * Checks the reference pixel shift on a small header built in memory: the two CRPIX cards change,
 * everything else stays byte for byte, and the header keeps its length.
 */
#include "solve_service/solve_field_run.h"

#include <gtest/gtest.h>

#include <string>

#include "imagemodel/fits_card.h"

namespace {

// Pads with blanks to the 80 characters of a FITS card.
std::string Card(std::string text) {
  text.resize(kFitsCardSize, ' ');
  return text;
}

// Rounds up to whole blocks: six cards are 480 bytes, which become 2880.
std::string Header(const std::vector<std::string>& cards) {
  std::string header;
  for (const std::string& card : cards) header += Card(card);
  header.resize((header.size() + kFitsBlockSize - 1) / kFitsBlockSize * kFitsBlockSize, ' ');
  return header;
}

// The reference pixel moves into FITS pixels; every other card and every byte after END stays.
TEST(SolveFieldRun, ReferencePixelIsShiftedIntoFitsPixels) {
  // The CRPIX1 card after END is there to show that the shift stops at END; the last check
  // compares everything from the fourth card on.
  const std::string header =
      Header({"WCSAXES =                    2 / no comment", "CRPIX1  =                  512 / x",
              "CRPIX2  =       383.75 / Pixel coordinate of reference point", "CRVAL1  = 150.0",
              "END", "CRPIX1  =                  1.0"});
  const std::string shifted = solve_service::ShiftReferencePixel(header, 0.5);
  ASSERT_EQ(shifted.size(), header.size());
  const auto card = [&](int k) { return shifted.substr(k * kFitsCardSize, kFitsCardSize); };
  EXPECT_EQ(card(0), header.substr(0, kFitsCardSize));
  EXPECT_EQ(ParseFitsValue(card(1).substr(kFitsKeywordSize)), "512.5000000000");
  EXPECT_EQ(card(1).substr(0, 10), "CRPIX1  = ");
  EXPECT_EQ(card(1)[29], '0');  // the value ends in column 30
  EXPECT_EQ(ParseFitsValue(card(2).substr(kFitsKeywordSize)), "384.2500000000");
  EXPECT_EQ(shifted.substr(3 * kFitsCardSize), header.substr(3 * kFitsCardSize));
}

}  // namespace
