#include "viewer/marker_info.h"

#include <gtest/gtest.h>

#include "imagemodel/wcs_solution.h"

namespace {

const double kMarch15 = static_cast<double>(MakeTime64Utc(2024, 3, 15, 0, 0, 0));

ViewerMarker MarkerOn(int frame, double time, double exposure, double x, double y) {
  ViewerMarker m;
  m.isSet = 1;
  m.x = x;
  m.y = y;
  m.timeFirst = m.timeLast = time;
  m.exposureFirst = m.exposureLast = exposure;
  m.indexFirst = m.indexLast = frame;
  return m;
}

// One arcsecond per pixel about (ra, dec) at pixel (100, 100).
WCSSolution PlateAt(double ra, double dec) {
  WCSSolution w;
  w.kind = 1;
  w.CRPIX1 = w.CRPIX2 = 100.0;
  w.CRVAL1 = ra;
  w.CRVAL2 = dec;
  w.CD1_1 = -1.0 / 3600.0;
  w.CD2_2 = 1.0 / 3600.0;
  w.ComputeCdInverse();
  return w;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(MarkerInfoTest, MarkersOnOneExposureSpanThatExposureWhateverTheirDistance) {
  for (const ViewPoint second : {ViewPoint{10, 10}, ViewPoint{13, 14}, ViewPoint{400, -250}}) {
    MarkerInfoContext c;
    c.marker1 = MarkerOn(3, kMarch15, 60.0, 10, 10);
    c.marker2 = MarkerOn(3, kMarch15, 60.0, second.x, second.y);
    const std::string elapsed = TimeElapsedBoxText(c);
    EXPECT_TRUE(Contains(elapsed, "00:01:00.00\r\n")) << elapsed;
    EXPECT_TRUE(Contains(elapsed, "Total Seconds=60.00\r\n")) << elapsed;
    // The start and the end of the exposure meet in its middle, 30 s after the header time.
    EXPECT_TRUE(Contains(MidpointBoxText(c), "DATE=2024 03 15.00035 \r\n")) << MidpointBoxText(c);
  }
}

TEST(MarkerInfoTest, MarkersOnTwoFramesGiveTheDifferenceOfTheirMidTimes) {
  struct Case {
    int timeReference;
    bool stackedSet;
    const char* seconds;
  } cases[] = {
      {0, false, "Total Seconds=285.00"},  // 1030 to 1315
      {1, false, "Total Seconds=300.00"},
      {2, false, "Total Seconds=315.00"},  // 970 to 1285
      {0, true, "Total Seconds=300.00"},   // mid-exposure times already
  };
  for (const Case& k : cases) {
    MarkerInfoContext c;
    c.timing.timeReference = k.timeReference;
    c.stackedSet = k.stackedSet;
    c.marker1 = MarkerOn(0, kMarch15 + 1000, 60.0, 5, 5);
    c.marker2 = MarkerOn(1, kMarch15 + 1300, 30.0, 5, 5);
    EXPECT_TRUE(Contains(TimeElapsedBoxText(c), k.seconds)) << k.timeReference;
  }
}

TEST(MarkerInfoTest, ElapsedTimeIsRoundedBeforeItIsSplit) {
  MarkerInfoContext c;
  c.marker1 = MarkerOn(0, kMarch15, 0.0, 0, 0);
  c.marker2 = MarkerOn(1, kMarch15 + 3599.999, 0.0, 0, 0);
  EXPECT_TRUE(Contains(TimeElapsedBoxText(c), "=\r\n01:00:00.00\r\n")) << TimeElapsedBoxText(c);
}

TEST(MarkerInfoTest, EqualXHasNoRateAlongXAndThePredictionKeepsMarker2sX) {
  MarkerInfoContext c;
  c.marker1 = MarkerOn(0, kMarch15, 0.0, 40, 10);
  c.marker2 = MarkerOn(1, kMarch15 + 3600, 0.0, 40, 20);  // 360 s per pixel along y
  const std::string motion = MotionBoxText(c);
  EXPECT_EQ(motion.rfind("Sec/Pixel(X)=None\r\nSec/Pixel(Y)=360.000\r\n", 0), 0u) << motion;
  EXPECT_TRUE(Contains(motion, "Speed=[ no wcs ]")) << motion;
  const std::optional<ViewPoint> p = PredictMarkerPosition(c, 2.0);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->x, 40.0);
  EXPECT_DOUBLE_EQ(p->y, 40.0);
  EXPECT_EQ(PredictionBoxText(c, 2.0).rfind("XY=(40.00, 40.00)\r\nRA=[ no wcs ]", 0), 0u);
  c.marker1.isSet = 0;
  EXPECT_FALSE(PredictMarkerPosition(c, 2.0));
  EXPECT_EQ(PredictionBoxText(c, 2.0), "Marker 1 not defined.");
}

TEST(MarkerInfoTest, CoincidentMarkersAreNoDistanceApart) {
  const WCSSolution plate = PlateAt(150.0, 20.0);
  MarkerInfoContext c;
  c.plate = &plate;
  c.marker1 = MarkerOn(0, kMarch15, 60.0, 37.25, 81.5);
  c.marker2 = MarkerOn(2, kMarch15 + 600, 60.0, 37.25, 81.5);
  const std::string distance = DistanceBoxText(c);
  EXPECT_EQ(distance.rfind("Pixels=0.00\r\ndX=0.00\r\ndY=0.00\r\nArcseconds=0.00\r\n", 0), 0u)
      << distance;
  c.marker2.x += 3.0;
  c.marker2.y += 4.0;
  EXPECT_TRUE(Contains(DistanceBoxText(c), "Pixels=5.00\r\n"));
  EXPECT_TRUE(Contains(DistanceBoxText(c), "Arcseconds=5.00\r\n")) << DistanceBoxText(c);
}

TEST(MarkerInfoTest, SkyPositionsWrapAndKeepTheirSign) {
  const WCSSolution plate = PlateAt(359.99999, -0.00001);
  MarkerInfoContext c;
  c.plate = &plate;
  c.marker1 = MarkerOn(0, kMarch15, 60.0, 100.0, 100.0);
  const std::string box = MarkerBoxText(c.marker1, 0.0, c);
  EXPECT_EQ(box.rfind("XY=(100.00, 100.00)\r\nRA= 00 00 00.00\r\nDE=-00 00 00.0\r\nDATE=", 0), 0u)
      << box;
  c.plate = nullptr;
  EXPECT_TRUE(Contains(MarkerBoxText(c.marker1, 0.0, c), "RA=[ no wcs ]\r\nDE=[ no wcs ]\r\n"));
  EXPECT_EQ(MarkerBoxText(c.marker2, 0.0, c), "<not set>\r\n");
  EXPECT_EQ(MidpointBoxText(c), "<not defined>\r\n");
}

TEST(MarkerInfoTest, SliderSpansTwoDays) {
  EXPECT_DOUBLE_EQ(SliderHours(1000), 48.0);
  EXPECT_DOUBLE_EQ(SliderHours(250), 12.0);
  EXPECT_EQ(SliderPositionOfHours(24.0), 500);
  EXPECT_EQ(SliderPositionOfHours(47.99), 999);
}

TEST(MarkerInfoTest, ATypedDayFractionIsAnHourOfThatDay) {
  struct Case {
    double marker2Mid;  // seconds after 15 March 00:00
    const char* day;
    double hours;
  } cases[] = {{0.0, "15.5", 12.0}, {-6 * 3600.0, "15.5", 18.0}, {0.0, "16.25", 30.0}};
  for (const Case& k : cases) {
    MarkerInfoContext c;
    c.timing.timeReference = 1;
    c.marker2 = MarkerOn(0, kMarch15 + k.marker2Mid, 60.0, 1, 1);
    const std::optional<double> hours = HoursOfPredictionDate(c, "2024", "3", k.day);
    ASSERT_TRUE(hours) << k.day;
    EXPECT_NEAR(*hours, k.hours, 1e-6) << k.day;
  }
}

TEST(MarkerInfoTest, PredictionDateIsRoundedBeforeTheDayIsTaken) {
  MarkerInfoContext c;
  c.timing.timeReference = 1;
  // 31 March, 23:59:40: the thousandths of a day round up into 1 April.
  c.marker2 =
      MarkerOn(0, static_cast<double>(MakeTime64Utc(2024, 4, 1, 0, 0, 0)) - 20.0, 0.0, 1, 1);
  const PredictionDate date = PredictionDateTexts(c, 0.0);
  EXPECT_EQ(date.year, "2024");
  EXPECT_EQ(date.month, "4");
  EXPECT_EQ(date.day, "1.000");
  EXPECT_EQ(PredictionDateTexts(c, 12.0).day, "1.500");
  c.marker2.isSet = 0;
  EXPECT_EQ(PredictionDateTexts(c, 0.0).day, "<NotSet>");
}

}  // namespace
