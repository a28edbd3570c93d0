#include "reports/observatory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

TEST(ObservatoryTest, DefaultsReplaceEveryField) {
  Observatory o;
  o.name = "Somewhere";
  o.mpcCode = "J95";
  o.label = u"mine";
  o.latitude = -12.0;
  o.lonHemisphere = 0;
  o.uniqueId = 1234;
  o.selected = true;
  o.listRow = 7;
  o.timing.cameraGain = 2.5;
  o.timing.cameraType = kCameraTypeCmos;
  o.timing.bzero = 0.0;
  SetDefaultObservatory(o);
  EXPECT_EQ(o.focalRatio, "f/2.2");
  EXPECT_EQ(o.name, "Name of observatory");
  EXPECT_EQ(o.mpcCode, "");
  EXPECT_EQ(o.telescopeDesign, "reflector");
  EXPECT_EQ(o.label, u"");
  EXPECT_DOUBLE_EQ(o.aperture, 0.36);
  EXPECT_DOUBLE_EQ(o.height, 1000.0);
  EXPECT_DOUBLE_EQ(o.latitude, 40.0);
  EXPECT_DOUBLE_EQ(o.longitude, 100.0);
  EXPECT_EQ(o.latHemisphere, 0);  // north
  EXPECT_EQ(o.lonHemisphere, 1);  // west
  EXPECT_EQ(o.uniqueId, 0);
  EXPECT_FALSE(o.selected);
  EXPECT_EQ(o.listRow, 0);
  EXPECT_DOUBLE_EQ(o.timing.cameraGain, 1.0);
  EXPECT_DOUBLE_EQ(o.timing.readoutNoise, 13.0);
  EXPECT_EQ(o.timing.cameraType, kCameraTypeCcd);
  EXPECT_DOUBLE_EQ(o.timing.qFactor, 1.0);
  EXPECT_DOUBLE_EQ(o.timing.bscale, 1.0);
  EXPECT_DOUBLE_EQ(o.timing.bzero, 32768.0);
}

TEST(ObservatoryTest, FRatioDigitsAndDecimals) {
  const struct {
    std::string text;
    bool ok;
    double value;
    int decimals;
  } cases[] = {
      {"f/4.5", true, 4.5, 1},
      {"f/2.2", true, 2.2, 1},
      {"F/10", true, 10.0, 0},
      {"f/ 3.75 (reducer)", true, 3.75, 2},
      {"f/6.3\r\nf/9.9", true, 6.3, 1},  // the first line only
      {"f/0.0005", false, 0.0005, 4},
      {"f/0.001", true, 0.001, 3},
      {"f/", false, 0.0, 0},
      {"", false, 0.0, 0},
      {"Newtonian", false, 0.0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Observatory o;
    o.focalRatio = c.text;
    double value = -1.0;
    int decimals = -1;
    EXPECT_EQ(o.ParseFRatio(value, decimals), c.ok);
    EXPECT_DOUBLE_EQ(value, c.value);
    EXPECT_EQ(decimals, c.decimals);
  }
}

TEST(ObservatoryTest, LocationCommentCountsLongitudeEastwards) {
  const struct {
    double latitude, longitude, height;
    int latHemisphere, lonHemisphere;
    const char* want;
  } cases[] = {
      // 40 N, 100 W is 260 E.
      {40.0, 100.0, 1000.0, 0, 1, "Long. 260 0 0.0 E, Lat. 40 0 0.0 N, Alt. 1000m, Google Earth"},
      // 33.5125 = 33 deg 30' 45"; 8.25 E = 8 deg 15' 0".
      {33.5125, 8.25, 12.4, 1, 0, "Long. 8 15 0.0 E, Lat. 33 30 45.0 S, Alt. 12m, Google Earth"},
      // 0.5 W is 359.5 E.
      {0.0, 0.5, -3.0, 0, 1, "Long. 359 30 0.0 E, Lat. 0 0 0.0 N, Alt. -3m, Google Earth"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.want);
    Observatory o;
    o.latitude = c.latitude;
    o.longitude = c.longitude;
    o.height = c.height;
    o.latHemisphere = c.latHemisphere;
    o.lonHemisphere = c.lonHemisphere;
    EXPECT_EQ(o.FormatLocationComment(), c.want);
  }
}

std::string LatitudeText(double latitude) {
  Observatory o;
  o.latitude = latitude;
  o.latHemisphere = 0;
  const std::string comment = o.FormatLocationComment();
  const std::size_t start = comment.find("Lat. ") + 5;
  return comment.substr(start, comment.find(" N,") - start);
}

std::string LongitudeText(double longitude, int lonHemisphere) {
  Observatory o;
  o.longitude = longitude;
  o.lonHemisphere = lonHemisphere;
  const std::string comment = o.FormatLocationComment();
  return comment.substr(6, comment.find(" E,") - 6);
}

TEST(ObservatoryTest, LocationCommentRoundsSecondsAndCarries) {
  const struct {
    double latitude;
    const char* want;
  } latitudes[] = {
      {47.3, "47 18 0.0"},     {10.1, "10 6 0.0"},     {35.3, "35 18 0.0"},
      {52.3, "52 18 0.0"},     {12.99999, "13 0 0.0"},  // 59' 59.964" carries twice
      {0.0166666, "0 1 0.0"},  {8.01665, "8 0 59.9"},  {33.5125, "33 30 45.0"},
      {89.999999, "90 0 0.0"},
  };
  for (const auto& c : latitudes) {
    SCOPED_TRACE(c.latitude);
    EXPECT_EQ(LatitudeText(c.latitude), c.want);
  }
  const struct {
    double longitude;
    int lonHemisphere;
    const char* want;
  } longitudes[] = {
      {8.1, 0, "8 6 0.0"},    {10.1, 1, "349 54 0.0"},
      {52.3, 0, "52 18 0.0"}, {0.00001, 1, "0 0 0.0"},  // 359 59' 59.964" is 360 E, shown as 0
      {0.0, 1, "0 0 0.0"},    {179.99999, 0, "180 0 0.0"},
  };
  for (const auto& c : longitudes) {
    SCOPED_TRACE(c.longitude);
    EXPECT_EQ(LongitudeText(c.longitude, c.lonHemisphere), c.want);
  }
}

TEST(ObservatoryTest, LocationCommentSecondsStayBelowSixtyAndMatchTheAngle) {
  for (int step = 0; step < 90000; ++step) {
    const double latitude = step * 0.001;
    const std::string text = LatitudeText(latitude);
    int degrees = -1, minutes = -1;
    double seconds = -1.0;
    ASSERT_EQ(std::sscanf(text.c_str(), "%d %d %lf", &degrees, &minutes, &seconds), 3) << text;
    ASSERT_LT(minutes, 60) << text;
    ASSERT_GE(seconds, 0.0) << text;
    ASSERT_LT(seconds, 60.0) << text;
    const double back = degrees + minutes / 60.0 + seconds / 3600.0;
    ASSERT_NEAR(back, latitude, 0.05 / 3600.0 + 1e-9) << text;
  }
}

TEST(ObservatoryTest, TelescopePrefixCut) {
  const struct {
    std::string text;
    std::string want;
  } cases[] = {
      {"0.35-m f/7.0 reflector", "reflector"},
      {"0.35-M F/7.0 Schmidt-Cassegrain  ", "Schmidt-Cassegrain"},
      {"0.25-m f/4.0   astrograph\r\n", "astrograph"},
      {"reflector", "reflector"},
      {"0.35-m f/7.0", "0.35-m f/7.0"},  // no blank after the ratio: the whole text, trimmed
      {"  0.35-m f/7.0", "0.35-m f/7.0"},
      {"0.35 m f/7.0 reflector", "0.35 m f/7.0 reflector"},
      {"0.35-m f/7.0 " + std::string(99, 'r'), std::string(99, 'r')},
      {"0.35-m f/7.0 " + std::string(100, 'r'), "0.35-m f/7.0 " + std::string(100, 'r')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string text = c.text;
    StripTelescopePrefix(text);
    EXPECT_EQ(text, c.want);
  }
}

}  // namespace
