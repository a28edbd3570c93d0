#include "astrometry/wcs_loader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "imagemodel/fits_test_files.h"
#include "tests/test_support.h"

using namespace varnu::test;

namespace {

std::vector<std::string> LinearCards() {
  return {FitsCardText("CTYPE1", "'RA---TAN-SIP'"), FitsCardText("CRPIX1", "512.5"),
          FitsCardText("CRPIX2", "384.25"),         FitsCardText("CRVAL1", "150.125"),
          FitsCardText("CRVAL2", "-2.5 / deg"),     FitsCardText("CD1_1", "-2.0E-04"),
          FitsCardText("CD1_2", "1.0E-05"),         FitsCardText("CD2_1", "-1.0E-05"),
          FitsCardText("CD2_2", "-2.0E-04")};
}

std::string Scientific(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6E", value);
  return text;
}

void AddTerms(std::vector<std::string>& cards, const std::vector<std::string>& suffixes,
              double value) {
  for (const char* set : {"A", "B", "AP", "BP"})
    for (const std::string& suffix : suffixes)
      cards.push_back(FitsCardText(std::string(set) + suffix, Scientific(value)));
}

std::vector<std::string> Order2Cards() {
  auto cards = LinearCards();
  AddTerms(cards, {"_0_2", "_1_1", "_2_0"}, 2e-6);
  return cards;
}

std::vector<std::string> Order3Cards() {
  auto cards = Order2Cards();
  AddTerms(cards, {"_1_2", "_2_1", "_3_0", "_0_3"}, 3e-9);
  return cards;
}

class WcsLoaderTest : public ::testing::Test {
 protected:
  std::string Write(const std::vector<std::string>& more) {
    auto bytes = FitsHeaderBytes(ImageCards(16, 2, 2, more));
    Append(bytes, FitsDataBytes(std::vector<std::int16_t>(4, 1)));
    const auto path = dir_.path() / ("h" + std::to_string(count_++) + ".fits");
    WriteFileBytes(path, bytes);
    return path.string();
  }
  TempDir dir_;
  int count_ = 0;
};

TEST_F(WcsLoaderTest, KindFollowsTermsAndFlags) {
  const std::string linear = Write(LinearCards());
  const std::string order2 = Write(Order2Cards());
  const std::string order3 = Write(Order3Cards());
  struct Case {
    const std::string& path;
    WcsLoadFlags flags;
    int kind;  // 0: refused
  };
  const Case cases[] = {
      {linear, {}, 0},
      {linear, {true, false, false}, 1},
      {linear, {false, true, false}, 0},  // a linear solution needs allowOrder2
      {linear, {false, false, true}, 1},
      {order2, {}, 0},
      {order2, {true, false, false}, 2},
      {order2, {false, true, false}, 2},
      {order2, {false, false, true}, 2},
      {order3, {}, 3},
  };
  for (const Case& c : cases) {
    WCSSolution s;
    EXPECT_EQ(LoadWCSFromFITS(s, c.path, c.flags), c.kind != 0) << c.path;
    EXPECT_EQ(s.kind, c.kind) << c.path;
  }
}

TEST_F(WcsLoaderTest, ValuesLandInTheirFieldsAndTheCdInverse) {
  auto cards = Order3Cards();
  cards.push_back(FitsCardText("A_2_0", "9.0"));  // a second card: the first one counts
  cards.push_back(FitsCardText("BP_1_0", "0.125"));
  cards.push_back(FitsCardText("A_4_0", "7.0"));
  WCSSolution s;
  ASSERT_TRUE(LoadWCSFromFITS(s, Write(cards), {}));
  EXPECT_EQ(s.CRPIX1, 512.5);
  EXPECT_EQ(s.CRPIX2, 384.25);
  EXPECT_EQ(s.CRVAL1, 150.125);
  EXPECT_EQ(s.CRVAL2, -2.5);
  EXPECT_EQ(s.CD1_2, 1e-5);
  EXPECT_EQ(s.A[kSip20], 2e-6);
  EXPECT_EQ(s.BP[kSip30], 3e-9);
  EXPECT_EQ(s.BP[kSip10], 0.125);
  EXPECT_EQ(s.A[kSip00], 0);
  const double det = -2e-4 * -2e-4 - 1e-5 * -1e-5;
  EXPECT_DOUBLE_EQ(s.cdInverse[0], -2e-4 / det);
  EXPECT_DOUBLE_EQ(s.cdInverse[1], -1e-5 / det);
  EXPECT_DOUBLE_EQ(s.cdInverse[2], 1e-5 / det);
  EXPECT_DOUBLE_EQ(s.cdInverse[3], -2e-4 / det);
  // The loaded solution maps its reference point both ways.
  const PixelPosition p = s.SkyToPixel(s.CRVAL1, s.CRVAL2);
  EXPECT_NEAR(p.x, s.CRPIX1, 1e-9);
  EXPECT_NEAR(p.y, s.CRPIX2, 1e-9);
}

TEST_F(WcsLoaderTest, FailuresAndWhatTheyLeave) {
  WCSSolution s;
  s.kind = 3;
  s.CRVAL1 = 77;
  WriteFileBytes(dir_.path() / "text.fits", {'n', 'o', 't'});
  EXPECT_FALSE(LoadWCSFromFITS(s, (dir_.path() / "text.fits").string(), {true, true, true}));
  EXPECT_FALSE(LoadWCSFromFITS(s, (dir_.path() / "missing.fits").string(), {true, true, true}));
  EXPECT_EQ(s.kind, 3);
  EXPECT_EQ(s.CRVAL1, 77);

  auto cards = Order3Cards();
  cards.erase(cards.begin() + 7);  // CD2_1
  EXPECT_FALSE(LoadWCSFromFITS(s, Write(cards), {true, true, true}));
  EXPECT_EQ(s.kind, 0);
  EXPECT_EQ(s.CD1_2, 1e-5);
  EXPECT_EQ(s.CD2_1, 0);

  // A third-order record loses its higher terms when a second-order header replaces it.
  ASSERT_TRUE(LoadWCSFromFITS(s, Write(Order3Cards()), {}));
  ASSERT_TRUE(LoadWCSFromFITS(s, Write(Order2Cards()), {true, false, false}));
  EXPECT_EQ(s.kind, 2);
  EXPECT_EQ(s.A[kSip30], 0);
}

}  // namespace
