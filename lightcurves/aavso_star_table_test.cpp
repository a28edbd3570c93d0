// The AAVSO star table: the chart id of the plotter's page, the chart XML against a plate
// solution of one arc second a pixel, the rows, and the merge into the star catalog.

#include "lightcurves/aavso_star_table.h"

#include <gtest/gtest.h>

#include "foundation/printf_text.h"
#include "foundation/sexagesimal_text.h"
#include "tests/simple_plate.h"

namespace {

const WCSSolution kPlate = varnu::test::SimplePlate(100.0, 100.0, 150.0, 20.0);

// A star of the chart XML at pixel (x, y) of the plate.
std::string StarXml(const char* auid, double x, double y, const std::string& bands) {
  // The place is computed from the pixel with the same plate that ParseAavsoTable gets, so the
  // parser should return to (x, y), apart from the rounding of the seconds.
  const SkyPosition sky = kPlate.PixelToSky(x, y);
  const RaDecFields f = FormatRaDecFields(sky.ra, sky.dec);
  return std::string("<list-item><auid>") + auid + "</auid><ra>" + f.hours + ":" + f.minutes + ":" +
         f.seconds + "</ra><dec>" + f.degrees + ":" + f.arcminutes + ":" + f.arcseconds +
         "</dec><label>" + auid + "</label><bands>" + bands + "</bands></list-item>";
}
std::string Band(const char* name, double mag) {
  return PrintfText("<list-item><band>%s</band><mag>%.3f</mag><error>0.01</error></list-item>",
                    name, mag);
}

TEST(AavsoStarTable, RequestPathsAndTheChartIdOfThePage) {
  AavsoChartSettings s;
  // Four times 30 arc minutes is 120, under the limit of 180; four times 60 would be 240 and is
  // held to 180.
  EXPECT_NE(ChartPagePath(150, 20, 30, s).find("&fov=120.0&maglimit=16.0&"), std::string::npos);
  EXPECT_NE(ChartPagePath(150, 20, 60, s).find("&fov=180.0&"), std::string::npos);
  struct Case {
    const char* page;
    bool found;
    const char* id;
  };
  // The marker is matched without regard to case. A path-like id and one of 21 characters are both
  // found but returned empty, while a page without the marker is not found at all.
  const Case cases[] = {
      {"<p>Report this sequence as <strong>X27123ABC</strong> in the chart field</p>", true,
       "X27123ABC"},
      {"<p>report THIS sequence as <STRONG>../../etc</strong></p>", true, ""},
      {"<p>Report this sequence as <strong>123456789012345678901</strong></p>", true, ""},
      {"<html>no chart</html>", false, ""},
  };
  for (const Case& c : cases) {
    const ChartIdFound f = ParseChartIdPage(c.page);
    EXPECT_EQ(f.found, c.found) << c.page;
    EXPECT_EQ(f.id, c.id) << c.page;
  }
}

TEST(AavsoStarTable, StarsOnTheImageAndTheirBands) {
  const std::string xml =
      "<chart>" +
      StarXml("000-AAA-001", 50, 60,
              Band("B", 12.3) + Band("V", 11.8) + Band("TG", 9.0) + Band("Rc", 11.5)) +
      StarXml("000-AAA-002", -0.3, 10, Band("V", 13.0)) +
      StarXml("000-AAA-003", 500, 10, Band("V", 13.0)) +
      StarXml("000-AAA-004", 20, 20, Band("R", 12.0)) + "</chart>";
  const AavsoTable t = ParseAavsoTable(xml, kPlate, 200, 200);
  EXPECT_EQ(t.returned, 4);
  // Only the star at x = 500 falls outside the 200 x 200 image; the one at -0.3 rounds to pixel 0.
  EXPECT_EQ(t.outside, 1);
  ASSERT_EQ(t.stars.size(), 3u) << "x = -0.3 counts as inside";
  EXPECT_EQ(t.stars[0].mag[1], 12.3);
  EXPECT_EQ(t.stars[0].mag[3], 11.5);
  EXPECT_EQ(t.stars[2].mag[3], 12.0) << "R and Rc share a slot";
  const auto row = AavsoTableRow(1, t.stars[0]);
  // B - V is 12.3 - 11.8. The second star has V alone, so its color is "---", as is the U that no
  // star brought.
  EXPECT_EQ(row[5], "0.500");
  EXPECT_EQ(row[6], "---");
  EXPECT_EQ(AavsoTableRow(2, t.stars[1])[5], "---");
  AavsoTableStar s;
  s.ra = 150.0, s.dec = -20.5;
  EXPECT_EQ(AavsoTableRow(1, s)[2], "10 00 00.00");
  EXPECT_EQ(AavsoTableRow(1, s)[3], "-20 30 00.0");
}

TEST(AavsoStarTable, MergeReplacesStarsWithinElevenPixels) {
  StarCatalog catalog(nullptr);
  const auto add = [&](double x, double y, std::uint16_t flags) {
    const SkyPosition sky = kPlate.PixelToSky(x, y);
    catalog.AddStar("cat", "", sky.ra, sky.dec, 12.0, {}, 2, flags);
  };
  // The limit is 11 pixels from the table star at (50, 60), so this star goes and the next one
  // stays. The third is far away and goes only because of its 0x40 flag.
  add(60, 60, 0x03);    // 10 pixels from the table star
  add(62, 60, 0x03);    // 12 pixels
  add(150, 150, 0x43);  // from an earlier table
  AavsoTableStar star;
  const SkyPosition sky = kPlate.PixelToSky(50, 60);
  star.auid = "000-AAA-001", star.label = "118", star.ra = sky.ra, star.dec = sky.dec;
  // Index 5 is the one the merge passes over, so 14.0 must not turn up, while 11.9 at index 6
  // lands in the g slot.
  star.mag[1] = 12.3, star.mag[2] = 11.8, star.mag[5] = 14.0, star.mag[6] = 11.9;
  ApplyAavsoTableToCatalog(catalog, std::span(&star, 1), 2, 1.0);
  ASSERT_EQ(catalog.stars.size(), 2u);
  const CatalogStar& kept = catalog.stars.front();
  EXPECT_EQ(kept.flags, 0x01) << "0x02 cleared";
  const CatalogStar& added = catalog.stars.back();
  EXPECT_STREQ(added.id, "000-AAA-001");
  // 0x47 is 0x43 plus 0x04, which is added because both B and V are above 0.
  EXPECT_EQ(added.flags, 0x47);
  EXPECT_EQ(added.magnitude, 11.8);
  EXPECT_EQ(added.Band(kSlotg), 11.9) << "SG goes to g; SU is not carried";
  ASSERT_EQ(catalog.photometryStars.size(), 1u);
  // The photometry list must point at the star inside the catalog, not at a copy.
  EXPECT_EQ(catalog.photometryStars[0], &added);

  // The star added above now carries 0x40 itself, so it is removed even though no table star is
  // near; the kept star remains.
  ApplyAavsoTableToCatalog(catalog, {}, 2, 1.0);
  ASSERT_EQ(catalog.stars.size(), 1u) << "an empty table removes only table stars";
  EXPECT_EQ(AavsoGenericBand({16, 0, 180}, 101), 1);
  EXPECT_EQ(AavsoGenericBand({16, 5, 180}, 101), 4);
}

TEST(AavsoStarTable, SettingsFile) {
  AavsoChartSettings s{14.5, 4, 0.0};
  const auto bytes = AavsoChartSettingsFileBytes(s);
  // Four bytes of version word and the 72 of the record.
  EXPECT_EQ(bytes.size(), 76u);
  const AavsoChartSettings back = ReadAavsoChartSettings(bytes);
  EXPECT_EQ(back.magLimit, 14.5);
  EXPECT_EQ(back.band, 4);
  EXPECT_EQ(back.fovLimit, 180.0) << "a stored limit of 0";
}

}  // namespace
