// The measurements window's columns: the settings file, the cells and sort keys, the CSV lines
// and names, and the HJD against astropy.
#include "photometry/photo_measurement_columns.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/python_oracle.h"
#include "tests/test_support.h"

namespace {

// Writes a changed layout, reads it back, then damages one property of the file at a time and
// expects each variant to be refused as a whole.
TEST(MeasurementColumnsTest, SettingsFileIsTakenOnlyWithItsVersionAndCount) {
  varnu::test::TempDir dir;
  const std::string path = (dir.path() / "cols.dat").string();
  MeasurementColumns stored = DefaultMeasurementColumns();
  stored[1].visible = false;
  stored[5].title = "Exposure";
  // "Num" has no menu command, yet its flag is stored and restored like that of any other column.
  stored[0].visible = false;
  ASSERT_TRUE(WriteMeasurementColumns(path, stored));
  const std::vector<unsigned char> good = varnu::test::ReadFileBytes(path);
  // The exact size pins the file layout: 8 header bytes plus 24 records of 80.
  ASSERT_EQ(good.size(), 1928u);
  const std::optional<MeasurementColumns> read = ReadMeasurementColumns(path);
  ASSERT_TRUE(read);
  EXPECT_FALSE((*read)[1].visible);
  EXPECT_FALSE((*read)[0].visible);
  EXPECT_EQ((*read)[5].title, "Exposure");
  // Kind 4 was not touched, so its title and hidden state show that defaults survive the round
  // trip as well.
  EXPECT_EQ((*read)[4].title, "HJD");
  EXPECT_FALSE((*read)[4].visible);
  EXPECT_EQ((*read)[23].width, 75);

  // Each case overwrites one 32-bit header field and then sets the file size. The last one writes
  // the correct count 24 again, so only the missing 80 bytes can cause the refusal.
  struct Case {
    const char* what;
    std::size_t offset;
    std::int32_t value;
    std::size_t size;
  } cases[] = {
      {"count 23", 4, 23, good.size()},
      {"version 0x20000", 0, 0x20000, good.size()},
      {"one record short", 4, 24, good.size() - 80},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case keeps the damage of one case out of the next.
    std::vector<unsigned char> bytes = good;
    varnu::test::Put(bytes, c.offset, c.value);
    bytes.resize(c.size);
    varnu::test::WriteFileBytes(path, bytes);
    EXPECT_FALSE(ReadMeasurementColumns(path)) << c.what;
  }
  EXPECT_FALSE(ReadMeasurementColumns((dir.path() / "none.dat").string()));
}

TEST(MeasurementColumnsTest, PositionsSkipHiddenKindsAndNumHasNoToggle) {
  MeasurementColumns c = DefaultMeasurementColumns();
  EXPECT_EQ(AssignColumnPositions(c), 23);  // HJD hidden
  EXPECT_EQ(c[4].position, -1);
  EXPECT_EQ(c[5].position, 4);
  EXPECT_EQ(MeasurementColumnCommand(0), 0);
  // Kinds 13 and 14 have their commands in descending order, so this pair would fail if a kind
  // were worked out from its command by subtraction.
  EXPECT_EQ(MeasurementColumnOfCommand(33620), 13);
  EXPECT_EQ(MeasurementColumnOfCommand(33619), 14);
  EXPECT_EQ(MeasurementColumnOfCommand(33081), -1);
}

// Gives hjd a positive value so that EnsureEntryHjd leaves it alone and the expected text does not
// depend on a Sun computation.
PhotoEntry Entry(double exposure, const char* band) {
  PhotoEntry e;
  e.totalExposure = exposure;
  SetFieldText(e.bandText, band);
  SetFieldText(e.dateText, "2024-01-14 03:05:00.0Z");
  e.jd = 2460323.62847;
  e.hjd = 2460323.63;
  e.magMeasured = 15.25;
  return e;
}

TEST(MeasurementColumnsTest, CellsCsvAndSortKeys) {
  PhotoEntry bare = Entry(180.0, "R");
  EXPECT_EQ(MeasurementCellText(bare, 5), "180.000000");
  EXPECT_EQ(MeasurementCellText(bare, 11), "---");
  EXPECT_EQ(MeasurementCellText(bare, 3), "---");
  // Absent numbers become "na", but plain numbers that were not set print as 0.000000. The line
  // ends in two commas because the RA and DE texts are empty, and empty text is not replaced by
  // "na".
  EXPECT_EQ(MeasurementCsvLine(bare),
            "2024-01-14 03:05:00.0Z,2460323.628470,na,2460323.630000,180.000000,0.000000,"
            "0.000000,15.250000,na,0.000000,na,R,na,na,na,na,na,na,na,na,na,,");
  PhotoEntry measured = Entry(60.0, "\xC3");
  measured.obsRecord.emplace();
  measured.obsRecord->snr = 42.26;
  // This single flag also makes the speed appear, which the check on kind 20 relies on.
  measured.hasPhase = 1;
  measured.motionRate = 1.234;
  EXPECT_EQ(MeasurementCellText(measured, 11), "42.3");
  EXPECT_EQ(MeasurementCellText(measured, 20), "1.23");
  EXPECT_NE(MeasurementCsvLine(measured).find(",42.3,"), std::string::npos);
  EXPECT_EQ(CompareMeasurementEntries(bare, measured, 5), 1);
  EXPECT_EQ(CompareMeasurementEntries(measured, bare, 5), -1);
  // The entry without a record counts as SNR 0, which is below 42.26.
  EXPECT_EQ(CompareMeasurementEntries(bare, measured, 11), -1);
  // 'R' is 0x52 and the other band is 0xC3; as signed characters the second would be negative and
  // the order would reverse.
  EXPECT_EQ(CompareMeasurementEntries(bare, measured, 12), -1);  // bytes compare unsigned
  EXPECT_EQ(CompareMeasurementEntries(bare, bare, 12), 0);
  PhotoEntry nan = bare;
  nan.magMeasured = std::nan("");
  // NaN is neither less than nor equal to 15.25, so both argument orders fall through to 1.
  EXPECT_EQ(CompareMeasurementEntries(nan, bare, 8), 1);
  EXPECT_EQ(CompareMeasurementEntries(bare, nan, 8), 1);
}

// Covers the case-sensitive match, a ".csv" in the middle of the name and one in a folder name. In
// "/d/a.csv/b.csv" the first match is in the folder, so a second extension is added.
TEST(MeasurementColumnsTest, CsvNameGetsItsExtensionUnlessItEndsWithIt) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"/d/data.csv", "/d/data.csv"},
      {"/d/data.CSV", "/d/data.CSV.csv"},
      {"/d/run.csv.old", "/d/run.csv.old.csv"},
      {"/d/a.csv/b.csv", "/d/a.csv/b.csv.csv"},
      {"/d/plain", "/d/plain.csv"},
  };
  for (const Case& c : cases) EXPECT_EQ(MeasurementCsvPath(c.in), c.out) << c.in;
}

// Astropy's light travel time to the Sun is the reference. Taking the Sun at the whole hour
// accounts for part of the tolerance: it moves about 0.04 degrees in an hour, which at 499 light
// seconds comes to at most about 0.4 s.
TEST(MeasurementColumnsTest, HjdAgreesWithAstropyWithinOneSecond) {
  struct Sky {
    double jd, ra, dec;
  } skies[] = {
      {2460323.62847, 83.6, 22.0},  {2460500.25, 270.0, -23.4}, {2451545.0, 0.5, 89.0},
      {2459000.9999, 180.0, -45.0}, {2455197.5, 10.0, 5.0},
  };
  std::vector<double> ours;
  for (const Sky& s : skies) {
    PhotoEntry e;
    e.jd = s.jd;
    e.ra = s.ra;
    e.dec = s.dec;
    EnsureEntryHjd(e);
    ours.push_back(e.hjd);
  }
  // This check comes before the Python call, so it runs even where astropy is missing and the rest
  // is skipped.
  PhotoEntry known;
  known.jd = 2460000.0;
  known.hjd = 2460000.1;
  EnsureEntryHjd(known);
  EXPECT_EQ(known.hjd, 2460000.1);  // a computed value stays

  std::vector<std::string> argv;
  for (const Sky& s : skies)
    for (double v : {s.jd, s.ra, s.dec}) {
      std::ostringstream one;
      // The default of 6 digits would turn 2460323.62847 into 2.46032e+06; 15 digits keep these
      // values intact. The script takes the arguments back in threes, in the order jd, ra, dec.
      one.precision(15);
      one << v;
      argv.push_back(one.str());
    }
  const std::optional<std::string> out =
      varnu::test::PythonOutput("import astropy.time, astropy.coordinates", R"(import sys
from astropy.time import Time
from astropy.coordinates import SkyCoord, EarthLocation
import astropy.units as u
v = [float(a) for a in sys.argv[1:]]
here = EarthLocation.from_geocentric(0, 0, 0, unit=u.m)
for i in range(0, len(v), 3):
    t = Time(v[i], format='jd', scale='utc', location=here)
    ltt = t.light_travel_time(SkyCoord(v[i + 1] * u.deg, v[i + 2] * u.deg), 'heliocentric')
    print(repr(v[i] + ltt.to_value(u.day)))
)",
                                argv);
  if (!out) GTEST_SKIP() << "astropy is missing";
  std::istringstream lines(*out);
  for (std::size_t i = 0; i < ours.size(); ++i) {
    double hjd = 0;
    // The script prints one number per position in input order, so the lines pair with ours by
    // index. A script that stops early fails here.
    ASSERT_TRUE(lines >> hjd);
    EXPECT_NEAR(ours[i], hjd, 1.0 / 86400) << "jd " << skies[i].jd;
  }
}

}  // namespace
