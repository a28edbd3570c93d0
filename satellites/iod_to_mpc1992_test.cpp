#include "satellites/iod_to_mpc1992.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/time_conversions.h"
#include "reports/obs_line_readers.h"
#include "satellites/iod_test_text.h"
#include "satellites/text_lines.h"
#include "tests/mpc80_checker.h"
#include "tests/python_oracle.h"
#include "tests/test_support.h"

namespace {

std::vector<std::string> TextLines(const std::string& text) {
  std::vector<std::string> lines;
  ForEachTextLine(text, 4094, [&](std::string_view l) { lines.emplace_back(l); });
  return lines;
}

IodSiteObservation Observation(double time, double ra, double dec, double latitude,
                               double longitude, double elevation) {
  IodSiteObservation o;
  o.line = iod_test::Line(time, ra, dec, "0001", 7.5, "12345");
  o.time = time;
  o.rightAscension = ra;
  o.declination = dec;
  o.magnitude = 7.5;
  o.siteLatitude = latitude;
  o.siteLongitude = longitude;
  o.siteElevation = elevation;
  return o;
}

// Seconds of 2024-03-09 01:00:00 plus an offset.
double Time(double seconds) {
  return iod_test::At(1, 0, seconds);
}

TEST(IodToMpc1992Test, AnglesAreRoundedAndWrapWithTheDay) {
  const struct {
    double ra;
    const char* text;
  } ras[] = {{0.0, "00 00 00.000"},           {359.9999999, "00 00 00.000"},
             {-15.0, "23 00 00.000"},         {187.6902916667, "12 30 45.670"},
             {15.0000041667, "01 00 00.001"}, {359.99999, "23 59 59.998"}};
  for (const auto& c : ras) EXPECT_EQ(MpcRightAscensionText(c.ra), c.text) << c.ra;
  const struct {
    double dec;
    const char* text;
  } decs[] = {{0.0, "+00 00 00.00"},
              {-5.1722500, "-05 10 20.10"},
              {89.9999999, "+90 00 00.00"},
              {-0.0000013889, "-00 00 00.01"},
              {45.5041666667, "+45 30 15.00"}};
  for (const auto& c : decs) EXPECT_EQ(MpcDeclinationText(c.dec), c.text) << c.dec;
}

TEST(IodToMpc1992Test, AnglesAgreeWithAstropy) {
  const double ras[] = {12.345678, 98.7654321, 200.0000011, 321.123456, 359.5};
  const double decs[] = {-89.123456, -12.3456789, 0.5, 33.3333333, 67.891011};
  std::vector<std::string> args;
  for (int i = 0; i < 5; ++i) {
    args.push_back(std::to_string(ras[i]));
    args.push_back(std::to_string(decs[i]));
  }
  const std::optional<std::string> out = varnu::test::PythonOutput(
      "import sys\nfrom astropy.coordinates import Angle\nimport astropy.units as u", R"(
v = [float(x) for x in sys.argv[1:]]
for ra, dec in zip(v[0::2], v[1::2]):
    r = Angle(ra, u.deg).to_string(unit=u.hour, sep=' ', precision=3, pad=True)
    d = Angle(dec, u.deg).to_string(unit=u.deg, sep=' ', precision=2, pad=True, alwayssign=True)
    print(r + '|' + d)
)",
      args);
  if (!out) GTEST_SKIP() << "astropy is not installed";
  const std::vector<std::string> lines = TextLines(*out);
  ASSERT_EQ(lines.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    const double ra = std::stod(args[2 * i]), dec = std::stod(args[2 * i + 1]);
    EXPECT_EQ(MpcRightAscensionText(ra) + "|" + MpcDeclinationText(dec), lines[i]);
  }
}

TEST(IodToMpc1992Test, WithoutAnActiveObservatoryBothSectionsAreRoving) {
  const IodSiteObservation o =
      Observation(Time(30.0), 187.6902916667, -5.17225, -35.5, -120.25, 812.7);
  const std::string text = FormatIodAsMpc1992({&o, 1}, nullptr);
  const std::vector<std::string> lines = TextLines(text);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "---------- Preserved Site (roving) ----------");
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[4], "---------- With Active Observatory ----------");
  for (std::size_t at : {1u, 5u}) {
    SCOPED_TRACE(at);
    EXPECT_TRUE(mpc80::CheckObservationLine(lines[at]).empty()) << lines[at];
    EXPECT_TRUE(mpc80::CheckRovingLine(lines[at + 1], lines[at]).empty()) << lines[at + 1];
    EXPECT_EQ(lines[at], lines[1]);
    EXPECT_EQ(lines[at + 1], lines[2]);
  }
  EXPECT_EQ(lines[1].substr(0, 15), "     12345    V");
  // 01:00:30 is 3630 / 86400 = 0.0420139 of the day.
  EXPECT_EQ(lines[1].substr(15, 17), "2024 03 09.042014");
  EXPECT_EQ(lines[1].substr(32, 24), "12 30 45.670-05 10 20.10");
  EXPECT_EQ(lines[1].substr(65, 6), " 7.5 V");
  EXPECT_EQ(lines[1].substr(77), "247");
  EXPECT_EQ(lines[2].substr(32, 29), "1 239.7500   -35.5000     812");

  // The written lines read back as the observation made at its own site.
  varnu::test::TempDir dir;
  const std::string path = (dir.path() / "mpc.txt").string();
  varnu::test::WriteFileBytes(path, {text.begin(), text.end()});
  ObsLineList read;
  ASSERT_TRUE(ReadMpc1992ObsFile(path, read));
  ASSERT_EQ(read.size(), 2u);
  for (const ObsLine& r : read) {
    EXPECT_TRUE(r.roving);
    EXPECT_NEAR(r.pos1, -120.25, 1e-9);
    EXPECT_NEAR(r.pos2, -35.5, 1e-9);
    EXPECT_EQ(r.pos3, 812.0);
    EXPECT_NEAR(r.ra, o.rightAscension, 1e-6);
    EXPECT_NEAR(r.dec, o.declination, 1e-5);
    EXPECT_NEAR(static_cast<double>(r.time) + std::fmod(r.seconds, 1.0), o.time, 0.05);
  }
}

TEST(IodToMpc1992Test, TheSecondSectionUsesTheActiveObservatoryAsItIs) {
  const std::vector<IodSiteObservation> list = {
      Observation(Time(0.0), 10.0, 20.0, 28.5, -81.25, 12.0),
      Observation(Time(60.0), 11.0, 21.0, 28.5, -81.25, 12.0)};
  struct Case {
    const char* name;
    int status, camera;
    bool clockOffset;
    char technique;
    bool rovingLine;
  };
  const Case cases[] = {
      {"CCD", kObsStatusHaveCode, kCameraTypeCcd, false, 'C', false},
      {"CMOS", kObsStatusHaveCode, kCameraTypeCmos, false, 'B', false},
      {"clock offset", kObsStatusHaveCode, kCameraTypeCcd, true, 'C', false},
      {"roving", kObsStatusRoving, kCameraTypeCmos, false, 'V', true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Observatory active;
    active.mpcCode = c.status == kObsStatusRoving ? "247" : "C51";
    active.status = c.status;
    active.timing.cameraType = c.camera;
    active.timing.dateObsReference = 1;
    active.timing.enableDateObsOffset = c.clockOffset;
    active.timing.dateObsOffset = 8640.0;  // 0.1 day
    active.latitude = 10.5;
    active.latHemisphere = 0;
    active.longitude = 70.0;
    active.lonHemisphere = 1;
    active.height = 99.9;
    const std::vector<std::string> lines = TextLines(FormatIodAsMpc1992(list, &active));
    const std::size_t second = 7;  // header, 2 x (line, roving line), blank, header
    ASSERT_EQ(lines.size(), second + (c.rovingLine ? 4u : 2u));
    EXPECT_EQ(lines[second - 1], "---------- With Active Observatory ----------");
    // The first section keeps each observation's own site.
    EXPECT_EQ(lines[2].substr(32, 29), "1 278.7500   +28.5000      12");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string& line = lines[second + i * (c.rovingLine ? 2 : 1)];
      EXPECT_TRUE(mpc80::CheckObservationLine(line).empty()) << line;
      EXPECT_EQ(line[14], c.technique);
      EXPECT_EQ(line.substr(77), active.mpcCode);
      const std::string& own = lines[1 + i * 2];
      const double day = std::stod(line.substr(23, 9)), ownDay = std::stod(own.substr(23, 9));
      EXPECT_NEAR(day - ownDay, c.clockOffset ? 0.1 : 0.0, 2e-6);
      if (c.rovingLine) {
        const std::string& roving = lines[second + i * 2 + 1];
        EXPECT_TRUE(mpc80::CheckRovingLine(roving, line).empty()) << roving;
        EXPECT_EQ(roving.substr(32, 29), "1 290.0000   +10.5000      99");
      }
    }
  }
}

}  // namespace
