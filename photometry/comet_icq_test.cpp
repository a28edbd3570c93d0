/*
 * Checks ICQ text column by column: first the designation, exposure, correction and catalog codes,
 * then whole lines, then a tail drawn between two markers. Inputs() builds one complete
 * observation that the line tests alter field by field, so changing a value there moves
 * expectations in several tests. Field positions are mostly looked up in kIcqTemplateLine, which
 * holds the template and FormatIcqLine to the same columns.
 */
#include "photometry/comet_icq.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/time_conversions.h"
#include "tests/simple_plate.h"

namespace {

// Order numbers above 99 have their tens packed into one letter, counting A as 10: UN271 splits
// into 27 and 1, giving "R1". A text that fits no known pattern, such as "NEOWISE", comes back
// unchanged.
TEST(CometIcqTest, ObjectColumnsOfEachKindOfDesignation) {
  // Columns 1-3 number, 4-7 year, 8-9 half-month letter and order, 10 order continued,
  // 11 fragment; the line pads the field to ten columns.
  const struct {
    const char* designation;
    const char* field;
  } cases[] = {
      {"C/2020 F3", "   2020F3"},
      {"C/2020 F3-B", "   2020F3 b"},
      {"29P", " 29"},
      {"2I", "  2I"},
      {"73P-C", " 73       c"},
      {"P/2019 LD2", "  P2019LD2"},
      {"C/2014 UN271", "   2014UNR1"},
      {"1234P", "1234"},
      {"C/2021 A_1", "   2021A1"},
      {"NEOWISE", "NEOWISE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.designation);
    EXPECT_EQ(FormatIcqDesignation(c.designation), c.field);
  }
}

TEST(CometIcqTest, ExposureFrameAndCorrectionCodes) {
  EXPECT_EQ(IcqExposureCode(0.4), "a  0");
  EXPECT_EQ(IcqExposureCode(299.6), "a300");
  EXPECT_EQ(IcqExposureCode(999.4), "a999");
  EXPECT_EQ(IcqExposureCode(1000), "A  0");
  EXPECT_EQ(IcqExposureCode(2345), "B345");
  // With choice 0 the letters decide: B adds 1 and F adds 2, but D takes over with 4, or 5
  // together with F, and B then no longer counts. A choice above 0 ignores CALSTAT and gives
  // choice minus 1, so 6 yields 5.
  const struct {
    int choice;
    const char* calstat;
    int code;
  } corrections[] = {
      {0, "", 0},   {0, "B", 1},  {0, "F", 2},   {0, "BF", 3},  {0, "D", 4},
      {0, "BD", 4}, {0, "DF", 5}, {0, "BDF", 5}, {1, "BDF", 0}, {6, "", 5},
  };
  for (const auto& c : corrections) {
    SCOPED_TRACE(c.calstat);
    EXPECT_EQ(IcqImageCorrection(c.choice, std::string_view(c.calstat)), c.code);
  }
  EXPECT_EQ(IcqImageCorrection(0, std::nullopt), 0);
  EXPECT_EQ(IcqCatalogCodesFor(4, 110).code, "RP");
  EXPECT_EQ(IcqCatalogCodesFor(1, 105).method, 'k');
  EXPECT_EQ(IcqCatalogCodesFor(3, 101).code, "??");
}

IcqLineInputs Inputs() {
  IcqLineInputs in;
  in.designation = "C/2020 F3";
  // The last second of the day is 0.99999 of it, which two plain decimals would round up to day
  // 15.00.
  in.observationTime = static_cast<double>(MakeTime64Utc(2020, 7, 14, 23, 59, 59));
  in.extinctionCode = 'a';
  in.cometMagnitude = 5.36;
  in.cometMagnitudeError = 0.0;
  // 4.25 is exact in binary, so one decimal rounds the tie to even and the coma column reads 4.2;
  // the aperture field keeps both decimals as "C 4.25m".
  in.comaDiameter = 4.25;
  in.referenceStarMagnitude = 9.84;
  in.cometExposure = 300;
  in.starExposure = 300;
  in.frameCount = 5;
  in.catalog = IcqCatalogCodesFor(1, 101);
  in.imageCorrection = 3;
  in.site = IcqSite{"Sample Hill", "X01", 0.2, 4};
  in.scale = 1.25;
  in.tail = IcqTail{12.5, 57};
  return in;
}

TEST(CometIcqTest, LineFieldsStandInTheTemplateColumns) {
  CometIcqSettings icq;
  icq.observerCode = "ABC01";
  icq.cameraCode = "CAM";
  icq.chipCode = "CH";
  icq.autoMethod = true;
  const std::string line = FormatIcqLine(Inputs(), icq);
  const std::string_view tpl = kIcqTemplateLine;
  // Stops the test here on a short line, since substr beyond the end would throw instead of
  // reporting a failure.
  ASSERT_GE(line.size(), 120u);
  EXPECT_EQ(line.substr(0, 11), "   2020F3  ");
  // 23:59:59 stays on the day: the fraction is capped at .99.
  EXPECT_EQ(line.substr(tpl.find("YYYY MM"), 14), "2020 07 14.99 ");
  EXPECT_EQ(line.substr(tpl.find("eM"), 2), "aV");
  EXPECT_EQ(line.substr(tpl.find("mm.m"), 4), " 5.4");
  EXPECT_EQ(line.substr(tpl.find(":r") + 1, 2), "AV");
  // The 0.2 m aperture is written in centimetres, followed by the focal ratio 4 and the comet
  // exposure code.
  EXPECT_EQ(line.substr(tpl.find("AAA.A"), 12), " 20.0L 4a300");
  EXPECT_EQ(line.substr(tpl.find("dd.dd"), 5), " 4.2 ");
  EXPECT_EQ(line.substr(tpl.find("t.tt") - 1, 10), " 12.5m 57 ");
  EXPECT_EQ(line.substr(tpl.find("ICQ XX"), 12), "ICQ XX ABC01");
  EXPECT_NE(line.find("I     C 4.25mCAM CH VRN 3 U5*0.01  9.8  1.2s 1.2 "), std::string::npos)
      << line;
  EXPECT_EQ(line.substr(line.size() - 2), "\r\n");
}

TEST(CometIcqTest, LineVariants) {
  CometIcqSettings icq;
  icq.includeLocation = true;
  icq.includeAltitude = true;
  IcqLineInputs in = Inputs();
  in.frameCount = 1;
  // A star exposure that differs from the comet's fills its own field, "a 60"; in the test above
  // both are 300 s and the field stays blank.
  in.starExposure = 60;
  in.tail.reset();
  in.cometAltitude = 12.34;
  std::string line = FormatIcqLine(in, icq);
  EXPECT_NE(line.find("U1 "), std::string::npos);
  EXPECT_NE(line.find("I a 60C"), std::string::npos);
  // The settings' method key unless the catalog's band chooses it.
  EXPECT_EQ(line.substr(kIcqTemplateLine.find("eM"), 2), "aC");
  EXPECT_NE(line.find("ICQ XX KES  "), std::string::npos) << line;
  EXPECT_NE(line.find("ZMP IMX VRN"), std::string::npos) << line;
  EXPECT_NE(line.find("Location: Sample Hill (MPC X01); Comment: Comet Alt. 12.3\r\n"),
            std::string::npos);
  EXPECT_EQ(line.substr(kIcqTemplateLine.find("/t.tt") - 1, 11), "           ");
  // Frame counts above 9 are held at 9 to keep the field one digit wide, and the star marks more
  // than one frame. A missing site or scale turns its columns into question marks, so the later
  // fields keep their places.
  in.frameCount = 12;
  in.site.reset();
  in.scale.reset();
  line = FormatIcqLine(in, icq);
  EXPECT_NE(line.find("U9*"), std::string::npos);
  EXPECT_NE(line.find("AV???????????? "), std::string::npos);
  EXPECT_NE(line.find("????????? "), std::string::npos);
  EXPECT_EQ(line.find("Location"), std::string::npos);
}

TEST(CometIcqTest, TailFromTheMarkers) {
  // North up, east left: the angle runs from north through east.
  const WCSSolution plate = varnu::test::SimplePlate(100, 100, 150.0, 20.0);
  struct Case {
    PixelPosition to;
    double length;  // arcmin
    int angle;
  };
  // At 1 arcsec per pixel, 60 pixels make 1.0 arcmin. Rising y is north and falling x is east, so
  // equal steps up and right point north-west, 315 degrees.
  const Case cases[] = {{{100, 160}, 1.0, 0},
                        {{70, 100}, 0.5, 90},
                        {{100, 10}, 1.5, 180},
                        {{130, 130}, std::hypot(30, 30) / 60, 315}};
  for (const Case& c : cases) {
    const auto tail = CometTailFromMarkers({100, 100}, c.to, 1.0, &plate);
    ASSERT_TRUE(tail) << c.to.x << " " << c.to.y;
    EXPECT_NEAR(tail->lengthArcmin, c.length, 1e-6);
    // Whole degrees, truncated.
    EXPECT_NEAR(tail->positionAngle, c.angle, 1) << c.to.x << " " << c.to.y;
  }
  EXPECT_FALSE(CometTailFromMarkers({100, 100}, {120, 100}, 1.0, nullptr));
  EXPECT_FALSE(CometTailFromMarkers({100, 100}, {100, 100}, 1.0, &plate));
  // The tail columns of the line.
  IcqLineInputs in = Inputs();
  in.tail = CometTailFromMarkers({100, 100}, {100, 160}, 2.0, &plate);
  EXPECT_EQ(FormatIcqLine(in, CometIcqSettings{}).substr(kIcqTemplateLine.find("t.tt") - 1, 10),
            "  2.0m  0 ");
}

}  // namespace
