#include "darkroom/fits_card_list.h"

#include <gtest/gtest.h>

namespace darkroom {
namespace {

std::string Card(const std::string& text) {
  return text + std::string(80 - text.size(), ' ');
}

TEST(FitsCardListTest, CardsAreEightyColumnsWithValuesAtFixedColumns) {
  FitsCardList cards;
  cards.SetInt("NAXIS1", 6000);
  cards.SetDouble("BZERO", 32768.0);
  cards.SetString("DATE-OBS", "1970-01-01T00:00:00");
  cards.SetString("QUOTED", "'already quoted'");
  cards.AddSimple();
  EXPECT_EQ(cards.Text(),
            Card("SIMPLE  =                    T") + Card("NAXIS1  =                 6000") +
                Card("BZERO   =   32768.000000000000") + Card("DATE-OBS= '1970-01-01T00:00:00'") +
                Card("QUOTED  = 'already quoted'"));
}

TEST(FitsCardListTest, SetterRewritesExistingKeywordWhateverItsCase) {
  FitsCardList cards;
  cards.SetString("GAIN", "a much longer text than the next one");
  cards.SetInt("naxis", 1);
  cards.SetInt("gain", 7);
  EXPECT_EQ(cards.size(), 2u);
  EXPECT_EQ(cards.Text(),
            Card("GAIN    =                    7") + Card("naxis   =                    1"));
}

// Whatever a camera calls itself, the card holds a closed FITS string.
TEST(FitsCardListTest, TextsBecomeClosedFitsStrings) {
  const struct {
    const char* name;
    std::string text;
    std::string card;
  } cases[] = {
      {"too long", std::string(100, 'x'), "LONGKEYW= '" + std::string(68, 'x') + "'"},
      {"a quote inside", "O'Neil 5", "LONGKEYW= 'O''Neil 5'"},
      {"not printable", "Cam\xe9ra\t1", "LONGKEYW= 'Cam?ra?1'"},
  };
  for (const auto& c : cases) {
    FitsCardList cards;
    cards.SetString("LONGKEYWORD", c.text);
    EXPECT_EQ(cards.Text(), Card(c.card)) << c.name;
  }
}

TEST(FitsCardListTest, LongNumbersKeepTheirValue) {
  FitsCardList cards;
  cards.SetDouble("BIG", 1e300);
  EXPECT_EQ(cards.Text(), Card("BIG     =  1.000000000000E+300"));
}

TEST(FitsCardListTest, ClearEmptiesTheList) {
  FitsCardList cards;
  cards.SetString("LONGKEYWORD", std::string(100, 'x'));
  cards.Clear();
  EXPECT_EQ(cards.size(), 0u);
  EXPECT_EQ(cards.Text(), "");
}

}  // namespace
}  // namespace darkroom
