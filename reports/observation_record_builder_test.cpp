/*
 * Exercises the record builder without image data: measurements and frame values are set by hand,
 * passed through the builder, and compared with values worked out beforehand. Frames() supplies
 * the shared input, and the later tests cover the coordinate texts, the values read from frames
 * and the list rows.
 */
#include "reports/observation_record_builder.h"

#include <gtest/gtest.h>

#include <vector>

#include "astrometry/aperture_measurement.h"
#include "imagemodel/fits_card.h"
#include "imagemodel/img_frame.h"

namespace {

constexpr double kT0 = 1700000000.0;

// The two exposures differ on purpose in value, 30 and 50 s, so a record that swapped them would
// fail the time checks.
ObservationFrameValues Frames() {
  ObservationFrameValues f;
  f.timeFirst = kT0;
  f.exposureFirst = 30.0;
  f.timeLast = kT0 + 600.0;
  f.exposureLast = 50.0;
  f.pixelScale = 1.5;
  f.apertureAxis = 3.0;
  return f;
}

TEST(ObservationRecordBuilderTest, TimesFollowTheMeasurementKind) {
  struct Case {
    std::int32_t kind;
    double first, last;
  };
  // Half exposures are 15 and 25 s. The middle case takes both from the first frame's time, the
  // last case adds both to the last frame's time, 600 s later.
  const Case cases[] = {
      {kObservationHeaderTimes, kT0, kT0 + 600.0},
      {kObservationBeforeFirst, kT0 - 15.0, kT0 - 25.0},
      {kObservationAfterLast, kT0 + 615.0, kT0 + 625.0},
  };
  for (const Case& c : cases) {
    ObservationMeasurement m;
    m.kind = c.kind;
    const ObsRecord r = BuildObservationRecord(m, Frames(), {});
    EXPECT_EQ(r.timeFirst, c.first) << c.kind;
    EXPECT_EQ(r.timeLast, c.last) << c.kind;
    EXPECT_EQ(r.kind, c.kind);
  }
}

// The record keeps the peak in 16 bits: rounded, and a sum past the pixel range kept at its top.
TEST(ObservationRecordBuilderTest, PeakIsKeptAsAPixelValue) {
  // 1234.4 and 1234.5 lie on either side of the rounding step, while -3 and 80000 fall outside 16
  // bits and stop at its ends.
  const struct {
    double peak;
    std::uint16_t kept;
  } cases[] = {{0.0, 0},       {-3.0, 0},        {1234.4, 1234},
               {1234.5, 1235}, {65535.0, 65535}, {80000.0, 65535}};
  for (const auto& c : cases) {
    ObservationMeasurement m;
    m.peak = c.peak;
    EXPECT_EQ(BuildObservationRecord(m, Frames(), {}).peak, c.kept) << c.peak;
  }
}

TEST(ObservationRecordBuilderTest, RecordTakesTheMeasurementAndFrameValues) {
  ObservationMeasurement m;
  m.firstIndex = 2;
  m.lastIndex = 5;
  m.motion = {10.0, -20.0, 11.0, -21.0};
  m.perImageOffsets = true;
  m.x = 12.5;
  m.y = 40.25;
  m.ra = -15.0;
  m.dec = -0.5;
  m.referenceStars = 17;
  m.mag = 18.25;
  ObservationFrameValues f = Frames();
  f.fwhm = 2.75;
  f.band = 101;
  f.band2 = 102;
  f.catalog = 104;
  CatalogStar star;
  star.ra = 1.0;
  // The same star is listed twice and both entries must be kept: the count below is 2.
  const std::vector<const CatalogStar*> stars = {&star, &star};
  const ObsRecord r = BuildObservationRecord(m, f, stars);
  EXPECT_EQ(r.firstIndex, 2);
  EXPECT_EQ(r.lastIndex, 5);
  EXPECT_EQ(r.motionY2, -21.0);
  EXPECT_EQ(r.flags, kObsPerImageOffsets);
  EXPECT_EQ(r.exposureLast, 50.0);
  EXPECT_EQ(r.referenceStars, 17);
  // The aperture axis of 3 pixels plus 0.5, times the scale of 1.5.
  EXPECT_EQ(r.photAperture, 3.5 * 1.5);
  EXPECT_EQ(r.fwhm, 2.75);
  EXPECT_EQ(r.band2, 102);
  EXPECT_EQ(r.catalog, 104);
  // An RA of -15 degrees wraps to 345, which is 23 hours.
  EXPECT_EQ(FieldText(r.raText), "23 00 00.00");
  // The minus sign must survive although the whole degrees are 0.
  EXPECT_EQ(FieldText(r.decText), "-00 30 00.0");
  ASSERT_TRUE(r.compStars);
  EXPECT_EQ(r.compStars->size(), 2u);
}

TEST(ObservationRecordBuilderTest, CoordinateTextsRoundOnceAcrossCarries) {
  struct Case {
    double ra;
    const char* text;
  };
  // 59.995 s and 59.9949 s of time past 10h 59m.
  const Case raCases[] = {{(10 + 59 / 60.0 + 59.995 / 3600.0) * 15.0, "11 00 00.00"},
                          {(10 + 59 / 60.0 + 59.9949 / 3600.0) * 15.0, "10 59 59.99"},
                          {(23 + 59 / 60.0 + 59.996 / 3600.0) * 15.0, "00 00 00.00"},
                          {375.0, "01 00 00.00"}};
  // Rounding 59.995 s carries through minutes into hours, and just before 24 hours it wraps to 00.
  // 375 degrees is one turn plus 15, hence 1 hour.
  for (const Case& c : raCases) EXPECT_EQ(ObservationRaText(c.ra), c.text) << c.ra;
  // 59.96 seconds round to 60.0, which carries through the minutes to 6 degrees with the sign
  // kept.
  EXPECT_EQ(ObservationDecText(-(5 + 59 / 60.0 + 59.96 / 3600.0)), "-06 00 00.0");
  EXPECT_EQ(ObservationDecText(45.0 + 29.94 / 3600.0), "+45 00 29.9");
}

TEST(ObservationRecordBuilderTest, FrameValuesComeFromTheFramesAndTheHeader) {
  ImgFrame setFirst, stackFirst, stackLast;
  stackFirst.SetObsTime(kT0);
  stackFirst.SetExposure(30.0);
  stackLast.SetObsTime(kT0 + 90.0);
  stackLast.SetExposure(40.0);
  ApertureSettings aperture;
  aperture.members[0].semiAxisA = 4.0;
  // A different axis on the second member shows that only the first one, 4.0, is used.
  aperture.members[1].semiAxisA = 9.0;
  // The header has no T_FWHM card yet, so this is the fallback; the card is added next.
  EXPECT_EQ(FrameValuesOf(setFirst, stackFirst, stackLast, aperture).fwhm, 0.0);
  setFirst.header()->SetCard(FitsValue::Real(3.25), "T_FWHM", "", true, -1);
  const ObservationFrameValues v = FrameValuesOf(setFirst, stackFirst, stackLast, aperture);
  EXPECT_EQ(v.fwhm, 3.25);
  EXPECT_EQ(v.timeFirst, kT0);
  EXPECT_EQ(v.exposureFirst, 30.0);
  EXPECT_EQ(v.timeLast, kT0 + 90.0);
  EXPECT_EQ(v.exposureLast, 40.0);
  EXPECT_EQ(v.apertureAxis, 4.0);
}

TEST(ObservationRecordBuilderTest, RowsShowTheMotionFromTheRowAbove) {
  ObsRecord first, second;
  first.timeFirst = first.timeLast = kT0;
  second.timeFirst = kT0 + 50.0;
  second.timeLast = kT0 + 70.0;  // mid time 60 s after the first
  first.ra = 150.0;
  // 30 arcseconds further east, covered in the 60 s between mid times, makes the expected rate 30
  // per minute at position angle 90.
  second.ra = 150.0 + 30.0 / 3600.0;
  second.mag = 17.5;
  second.firstIndex = 3;
  second.lastIndex = 7;
  SetFieldText(second.raText, "10 00 02.00");
  const auto top = ObservationRowTexts(first, nullptr, 1, {}, false);
  EXPECT_EQ(top[0], "1");
  EXPECT_EQ(top[6], "---");
  EXPECT_EQ(top[7], "---");
  EXPECT_EQ(top[8], "---");
  const auto row = ObservationRowTexts(second, &first, 2, {}, false);
  EXPECT_EQ(row[0], "2");
  EXPECT_EQ(row[1], "4");
  EXPECT_EQ(row[2], "8");
  // The mid time falls 80060 s into the day, and 80060 / 86400 is 0.92662; the text ends in a
  // blank.
  EXPECT_EQ(row[3], "2023 11 14.92662 ");
  EXPECT_EQ(row[4], "10 00 02.00");
  EXPECT_EQ(row[6], "17.50");
  EXPECT_EQ(row[7], "30.000000");
  EXPECT_EQ(row[8], "90.000000");
}

}  // namespace
