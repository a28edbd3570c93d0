#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/horizon_coordinates.h"
#include "foundation/time_conversions.h"
#include "tests/python_oracle.h"
#include "tests/test_support.h"
#include "tools/calculator_files.h"
#include "tools/comet_afrho.h"
#include "tools/date_calculator.h"
#include "tools/designation_calculator.h"
#include "tools/imaging_calculators.h"
#include "tools/sexagesimal_calculator.h"
#include "tools/submission_time.h"

namespace {

std::string F(const char* format, double v) {
  char t[128];
  std::snprintf(t, sizeof t, format, v);
  return t;
}

struct SkyCase {
  int year, month, day, hour, minute, second;
  double ra, dec, lat, lon;
};

// 24 instants, positions and sites spread over the sky and two centuries.
std::vector<SkyCase> SkyCases() {
  std::vector<SkyCase> cases;
  for (int i = 0; i < 24; ++i) {
    cases.push_back({1950 + i * 4, 1 + i % 12, 1 + (i * 7) % 28, (i * 5) % 24, (i * 13) % 60,
                     (i * 29) % 60, std::fmod(i * 47.3 + 3.1, 360.0), -80.0 + i * 6.9,
                     -60.0 + i * 5.1, -170.0 + i * 14.3});
  }
  return cases;
}

std::string CaseArgs(const std::vector<SkyCase>& cases) {
  std::ostringstream out;
  out.precision(17);
  for (const SkyCase& c : cases)
    out << c.year << ' ' << c.month << ' ' << c.day << ' ' << c.hour << ' ' << c.minute << ' '
        << c.second << ' ' << c.ra << ' ' << c.dec << ' ' << c.lat << ' ' << c.lon << '\n';
  return out.str();
}

std::vector<std::vector<double>> Rows(const std::string& text) {
  std::vector<std::vector<double>> rows;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::vector<double> row;
    for (double v; fields >> v;) row.push_back(v);
    rows.push_back(row);
  }
  return rows;
}

TEST(CalculatorsTest, NumbersOfTheTimeAndCoordinateCalculators) {
  EXPECT_EQ(F("%f", *AirmassFromAltitude(90)), "1.000000");
  EXPECT_EQ(F("%f", *AirmassFromAltitude(30)), "1.993154");
  EXPECT_EQ(F("%f", *AirmassFromAltitude(0)), "38.749399");
  EXPECT_FALSE(AirmassFromAltitude(-1));

  DateCalcSettings date;
  ConvertRegularDate(date);
  EXPECT_EQ(F("%f", date.julianDate), "2459653.131551");
  EXPECT_EQ(F("%f", date.dayWithFraction), "14.631551");
  ConvertJulianDate(date);
  EXPECT_EQ(date.hour, 15);
  EXPECT_EQ(date.minute, 9);
  EXPECT_EQ(F("%f", date.second), "26.000028");

  const struct {
    const char* packed;
    const char* number;
  } numbers[] = {{"D4034", "134034"}, {"a0001", "360001"}, {"00123", "123"}, {"#123", ""}, {"", ""},
                 {"A0000", "100000"}, {"z9999", "619999"}};
  for (const auto& n : numbers) EXPECT_EQ(UnpackNumberText(n.packed), n.number) << n.packed;
  DesignationCalcSettings names;
  UnpackDesignationFields(names);
  EXPECT_EQ(names.designation, "C/2021 J1");
  EXPECT_EQ(names.number, "134034");

  SexagesimalCalcValues sex;
  sex.raDegrees = 359.9999999;
  const SexagesimalFieldTexts t = ConvertFromRaDegrees(sex);
  EXPECT_EQ(t.raHours + " " + t.raMinutes + " " + t.raSeconds, "00 00 00.00");
  EXPECT_EQ(WrappedDecimalText(sex.raDecimalHours, 24.0), "0.0");
  sex = {};
  sex.decMinutes = 30;
  ConvertFromSexagesimal(sex, true);
  EXPECT_EQ(F("%f", sex.decDecimal), "-0.500000");
  sex.decDecimal = -0.25;
  EXPECT_EQ(ConvertFromRaHours(sex).decDegrees, "-00");
  EXPECT_TRUE(std::signbit(sex.decDegrees));

  SpeedObservation a{2024, 1, 1.5, 1, 0, 0, 0, 30, 0, true};
  SpeedObservation b = a;
  EXPECT_EQ(SpeedFromObservations(a, b).speed, 0.0);
  b.day = 1.75;
  b.decNegative = false;  // +00 30 00: one degree north of the first
  const SpeedResult r = SpeedFromObservations(a, b);
  EXPECT_NEAR(r.minutes, 360.0, 1e-4);
  EXPECT_NEAR(r.distance, 3600.0, 1e-3);
  EXPECT_NEAR(r.speed, 10.0, 1e-5);
}

TEST(CalculatorsTest, SubmissionTimes) {
  EXPECT_EQ(DecodeSubmissionTime("00000000"), "[1800-01-01T00:00: 0.000] ");
  EXPECT_EQ(DecodeSubmissionTime(""), "");
  EXPECT_EQ(DecodeSubmissionTime("1234567"), "[Invalid identifier] ");
  // Day 1*3844+0*62+5 = 3849: year 1810, 129 days in: month 5, day 6; second 3*3844+62 = 11594.
  EXPECT_EQ(DecodeSubmissionTime("105310A1"), "[1810-05-06T03:13:14.621] ");
  std::string id;
  EXPECT_TRUE(ExtractObservationId("abc (0123456789ab) x", id));
  EXPECT_EQ(id, "0123456789ab");
  EXPECT_FALSE(ExtractObservationId("(short)", id));
  EXPECT_FALSE(ExtractObservationId("(0123456789ab", id));
  EXPECT_EQ(id, "");
  EXPECT_EQ(SubmissionTimeReport("abc (0123456789ab) x\r\n\r\n(short)\n"),
            DecodeSubmissionTime("0123456789ab") + "abc (0123456789ab) x\r\n" +
                "[Invalid identifier] (short)\r\n");
}

TEST(CalculatorsTest, NumbersOfTheImagingAndCometCalculators) {
  EXPECT_EQ(F("%f", PlateScaleArcsec(2250, 9, 1)), "0.825200");
  EXPECT_EQ(F("%f", PlateScaleArcsec(2250, 9, 2)), "1.650400");

  const ExposurePlan plan = ComputeExposurePlan(1.65, 0.5, 4, 5);
  EXPECT_EQ(ExposurePlanText(plan),
            "Maximum single exposure:\r\n = 792.0 seconds\r\nMinimum total exposure:\r\n = 990.0 "
            "seconds\r\nRecommended exposures:\r\n = 60 x 120.0 sec exposures\r\n(object will "
            "travel 36.4 pixels\r\nin 2.00 hours)");
  const struct {
    double streak;
    int count;
    const char* length;
    const char* tail;
  } plans[] = {{4, 100, "39.6", "400.0 pixels\r\nin 1.10 hours)"},
               {3, 100, "29.7", ""},
               {0.5, 200, "5.0", ""}};
  for (const auto& p : plans) {
    const ExposurePlan e = ComputeExposurePlan(1.65, 10, p.streak, 5);
    EXPECT_EQ(e.count, p.count) << p.streak;
    EXPECT_EQ(F("%.1f", e.length), p.length) << p.streak;
    EXPECT_NE(ExposurePlanText(e).find(p.tail), std::string::npos) << ExposurePlanText(e);
  }
  EXPECT_NEAR(ComputeExposurePlan(1.65, 10, 0.5, 5).length, 4.95, 1e-9);
  EXPECT_NE(ExposurePlanText(ComputeExposurePlan(1.65, 60, 4, 5)).find("minutes)"),
            std::string::npos);
  EXPECT_NE(ExposurePlanText(ComputeExposurePlan(1.65, 1000, 4, 5)).find("seconds)"),
            std::string::npos);

  VelocityCalcSettings v;
  SpeedPaToMotion(v);
  EXPECT_EQ(F("%g", v.motionX) + " " + F("%g", v.motionY), "-241.713 -345.202");
  v.flipped = true;
  SpeedPaToMotion(v);
  EXPECT_EQ(F("%g", v.motionX) + " " + F("%g", v.motionY), "241.713 -345.202");
  MotionToSpeedPa(v);
  EXPECT_EQ(F("%f", v.speed) + " " + F("%f", v.pa), "0.500000 235.000000");
  v = {};
  MotionToSpeedPa(v);
  EXPECT_EQ(F("%f", v.speed) + " " + F("%f", v.pa), "2.213707 26.565051");

  CometCalcSettings comet;
  UpdateCometCalc(comet);
  EXPECT_EQ(F("%.0f", comet.rho) + " " + F("%.0f", comet.afRho) + " " + F("%.0f", comet.afRho10k),
            "3848 201 77");
  comet.earthDistance = -0.633;
  UpdateCometCalc(comet);
  EXPECT_EQ(comet.afRho, 0.0);
  EXPECT_LT(comet.rho, 0.0);
}

TEST(CalculatorsTest, JulianDatesAndHeliocentricDatesAgreeWithErfaAndAstropy) {
  const std::vector<SkyCase> cases = SkyCases();
  const auto out = varnu::test::PythonOutput(
      "import sys, erfa\nfrom astropy.time import Time\nfrom astropy.coordinates import "
      "SkyCoord, EarthLocation\nimport astropy.units as u",
      "for line in sys.argv[1].splitlines():\n"
      "  y,mo,d,h,mi,s,ra,de,la,lo = [float(x) for x in line.split()]\n"
      "  a,b = erfa.cal2jd(int(y),int(mo),int(d))\n"
      "  jd = a + b + (h*3600+mi*60+s)/86400\n"
      "  t = Time(jd, format='jd', scale='utc')\n"
      "  c = SkyCoord(ra*u.deg, de*u.deg)\n"
      "  dt = t.light_travel_time(c, kind='heliocentric',\n"
      "        location=EarthLocation.from_geocentric(0, 0, 0, unit=u.m)).to_value(u.day)\n"
      "  print(repr(jd), repr(jd + dt))\n",
      {CaseArgs(cases)});
  if (!out) GTEST_SKIP() << "astropy or erfa missing";
  const auto rows = Rows(*out);
  ASSERT_EQ(rows.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const SkyCase& c = cases[i];
    DateCalcSettings s;
    s.year = c.year, s.month = c.month, s.day = c.day, s.hour = c.hour, s.minute = c.minute;
    s.second = c.second;
    s.objectRa = c.ra, s.objectDec = c.dec;
    ConvertRegularDate(s);
    EXPECT_NEAR(s.julianDate, rows[i][0], 1e-8) << i;
    // The Sun of a low-precision theory: within two seconds of astropy's correction.
    EXPECT_NEAR(s.heliocentricJd, rows[i][1], 2.0 / 86400) << i;
    const double jd = s.julianDate;
    ConvertHeliocentricJulianDate(s);
    EXPECT_NEAR(s.julianDate, jd, 0.1 / 86400) << i;
  }
}

TEST(CalculatorsTest, AltitudeAzimuthAndAirmassAgreeWithErfa) {
  const std::vector<SkyCase> cases = SkyCases();
  const auto out = varnu::test::PythonOutput(
      "import sys, math, erfa",
      "for line in sys.argv[1].splitlines():\n"
      "  y,mo,d,h,mi,s,ra,de,la,lo = [float(x) for x in line.split()]\n"
      "  a,b = erfa.cal2jd(int(y),int(mo),int(d))\n"
      "  ut = b + (h*3600+mi*60+s)/86400\n"
      "  gmst = erfa.gmst82(a, ut)\n"
      "  ha = gmst + math.radians(lo) - math.radians(ra)\n"
      "  az, el = erfa.hd2ae(ha, math.radians(de), math.radians(la))\n"
      "  alt = abs(de)\n"
      "  pick = 1/math.sin(math.radians(alt + 244/(165 + 47*alt**1.1)))\n"
      "  print(repr(math.degrees(el)), repr(math.degrees(az)), repr(pick), "
      "repr(1/math.sin(math.radians(alt))))\n",
      {CaseArgs(cases)});
  if (!out) GTEST_SKIP() << "erfa missing";
  const auto rows = Rows(*out);
  ASSERT_EQ(rows.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const SkyCase& c = cases[i];
    const double jd = DateToJulianDate(c.year, c.month, c.day, c.hour, c.minute, c.second);
    const HorizonPosition p = ComputeAltAzFromJD(jd, c.lat, c.lon, c.ra, c.dec);
    EXPECT_NEAR(p.altitude, rows[i][0], 1e-3) << i;
    if (std::fabs(rows[i][0]) < 89.9) {
      EXPECT_NEAR(std::remainder(p.azimuth - rows[i][1], 360.0), 0.0, 1e-3) << i;
    }
    const double airmass = *AirmassFromAltitude(std::fabs(c.dec));
    EXPECT_NEAR(airmass, rows[i][2], 1e-9 * rows[i][2]) << i;
    // Near the zenith the refraction term vanishes and the airmass is the secant.
    if (std::fabs(c.dec) > 60) {
      EXPECT_NEAR(airmass, rows[i][3], 2e-3) << i;
    }
  }
}

TEST(CalculatorsTest, SexagesimalFieldsAgreeWithAstropyAngles) {
  std::vector<std::pair<double, double>> cases;
  for (int i = 0; i < 24; ++i) cases.emplace_back(i * 15.123457 + 0.3, -87.654321 + i * 7.3031);
  std::ostringstream args;
  args.precision(17);
  for (auto [ra, dec] : cases) args << ra << ' ' << dec << '\n';
  const auto out = varnu::test::PythonOutput(
      "import sys\nfrom astropy.coordinates import Angle\nimport astropy.units as u",
      "for line in sys.argv[1].splitlines():\n"
      "  ra, de = [float(x) for x in line.split()]\n"
      "  print(Angle(ra, u.deg).to_string(unit=u.hour, sep=' ', precision=2, pad=True) + ' ' +\n"
      "        Angle(de, u.deg).to_string(unit=u.deg, sep=' ', precision=1, pad=True, "
      "alwayssign=True))\n",
      {args.str()});
  if (!out) GTEST_SKIP() << "astropy missing";
  std::istringstream lines(*out);
  for (auto [ra, dec] : cases) {
    std::string expected;
    ASSERT_TRUE(std::getline(lines, expected));
    SexagesimalCalcValues v;
    v.raDegrees = ra;
    v.decDecimal = dec;
    const SexagesimalFieldTexts t = ConvertFromRaDegrees(v);
    const std::string sign = t.decDegrees[0] == '-' ? "" : "+";
    EXPECT_EQ(t.raHours + " " + t.raMinutes + " " + t.raSeconds + " " + sign + t.decDegrees + " " +
                  t.decMinutes + " " + t.decSeconds,
              expected);
    EXPECT_NEAR(v.raDecimalHours, ra / 15.0, 1e-12);
  }
}

TEST(CalculatorsTest, SettingsFilesKeepTheirRecordsAndIgnoreOtherVersions) {
  varnu::test::TempDir dir;
  DateCalcSettings date;
  date.julianDate = 2451545.25;
  date.hour = 7;
  calc_files::Save(dir.str(), date);
  const auto bytes = varnu::test::ReadFileBytes(dir.path() / "settings_calc_date.dat");
  ASSERT_EQ(bytes.size(), 108u);
  EXPECT_EQ(varnu::test::Get<std::int32_t>(bytes, 0), 0x20001);
  EXPECT_EQ(varnu::test::Get<std::int32_t>(bytes, 4 + 12), 7);
  EXPECT_EQ(varnu::test::Get<double>(bytes, 4 + 48), 2451545.25);
  DateCalcSettings back;
  calc_files::Load(dir.str(), back);
  EXPECT_EQ(back.julianDate, 2451545.25);

  CometCalcSettings comet;
  comet.cometMagnitude = 9.5;
  comet.showInOverlay = false;
  calc_files::Save(dir.str(), comet);
  EXPECT_EQ(varnu::test::ReadFileBytes(dir.path() / "settings_calc_comet.dat").size(), 156u);
  CometCalcSettings cometBack;
  calc_files::Load(dir.str(), cometBack);
  EXPECT_EQ(cometBack.cometMagnitude, 9.5);
  EXPECT_FALSE(cometBack.showInOverlay);

  AltAzCalcSettings altaz;
  altaz.east = true;
  altaz.second = 59;
  calc_files::Save(dir.str(), altaz);
  const auto altazBytes = varnu::test::ReadFileBytes(dir.path() / "settings_calc_altaz.dat");
  ASSERT_EQ(altazBytes.size(), 68u);
  EXPECT_EQ(altazBytes[4 + 32], 1);
  EXPECT_EQ(varnu::test::Get<std::int32_t>(altazBytes, 4 + 56), 59);

  SpeedCalcValues speed{};
  speed[17] = 12.5;
  calc_files::Save(dir.str(), speed);
  EXPECT_EQ(varnu::test::ReadFileBytes(dir.path() / "calc_speed_obs_conf.dat").size(), 144u);
  SpeedCalcValues speedBack{};
  calc_files::Load(dir.str(), speedBack);
  EXPECT_EQ(speedBack[17], 12.5);

  // Another version word: the defaults stay.
  auto other = varnu::test::ReadFileBytes(dir.path() / "settings_calc_comet.dat");
  varnu::test::Put<std::int32_t>(other, 0, 0x20000);
  varnu::test::WriteFileBytes(dir.path() / "settings_calc_comet.dat", other);
  CometCalcSettings defaults;
  calc_files::Load(dir.str(), defaults);
  EXPECT_EQ(defaults.cometMagnitude, 12.77);
  EXPECT_TRUE(defaults.showInOverlay);
}

}  // namespace
