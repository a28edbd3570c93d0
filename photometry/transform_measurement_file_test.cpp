// The measurement files of the generate-transforms window written and read back, the line
// forms they accept, and the band a measurement of a chosen band records.

#include "photometry/transform_measurement_file.h"

#include <gtest/gtest.h>

namespace {

TEST(TransformMeasurementFile, WrittenLinesReadBackAndLineForms) {
  TransformMeasurement m;
  m.time = 1700000000.25, m.imageIndex = 3, m.band = 6, m.ra = 150.123456, m.dec = -20.5;
  m.trueMag = 12.3456789, m.instMag = -8.1, m.errTrue = 0.01, m.errInst = 0.004, m.snr = 250;
  // These two get values other than the ones expected after reading, which shows that the file
  // does not carry them.
  m.peak = 31000, m.zeroPoint = 20.4, m.markDelete = true;
  const std::string text = MeasurementFileText(std::span(&m, 1));
  // Six decimals are kept, so 12.3456789 is written as 12.345679.
  EXPECT_EQ(text,
            "1700000000.250000,3,SG,150.123456,-20.500000,12.345679,-8.100000,0.010000,"
            "0.004000,250.000000,31000.000000\r\n");
  // Four lines go in and three come out. The 12-field line is dropped; the last one has an empty
  // field, which leaves 10, and ends in a bare LF.
  const auto back =
      ParseMeasurementFile(text + "1,2,V,3,4,5,6,7,8,9\r\n" + "1,2,V,3,4,5,6,7,8,9,10,11\r\n" +
                           "1,,2,V,3,4,5,6,7,8,9\n");
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[0].band, 6);
  EXPECT_DOUBLE_EQ(back[0].trueMag, 12.345679);
  EXPECT_EQ(back[0].zeroPoint, 0.0);
  EXPECT_FALSE(back[0].markDelete);
  EXPECT_EQ(back[1].peak, 4000.0) << "a line without the peak";
  EXPECT_EQ(back[2].imageIndex, 2) << "runs of commas are one separator";
}

TEST(TransformMeasurementFile, AChosenBandIsTheBandRecorded) {
  // Bands 5 and 9 are not filled in here, so their cases expect a magnitude of 0 with the band
  // still recorded.
  StandardStar s;
  s.magV = 11.8, s.errV = 0.01;
  // Slot 1 belongs to band 6, since 6 - 5 = 1.
  s.magSloan[1] = 12.05, s.errSloan[1] = 0.02;
  struct Case {
    int chosen;
    double mag;
    int recorded;
  };
  for (const Case& c : {Case{2, 11.8, 2}, Case{6, 12.05, 6}, Case{5, 0.0, 5}, Case{9, 0.0, 9}}) {
    const StandardMagnitude m = StandardMagnitudeOf(s, c.chosen);
    EXPECT_EQ(m.band, c.recorded) << c.chosen;
    EXPECT_EQ(m.mag, c.mag) << c.chosen;
  }
}

}  // namespace
