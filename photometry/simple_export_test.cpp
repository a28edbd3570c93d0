// The date, magnitude and error table and the fixed-column report of photometry sets.

#include "photometry/simple_export.h"

#include <gtest/gtest.h>

#include "foundation/time_conversions.h"
#include "reports/observatory.h"
#include "reports/report_persons.h"
#include "tests/python_oracle.h"
#include "tests/test_support.h"

namespace {

using varnu::test::ScopedDataDir;

// Builds a list with a single set and entry. The sky position matters just for the heliocentric
// date; the other date forms ignore it.
PhotoSetList OneSet(double mag, double error) {
  PhotoSetList sets;
  sets.push_back(std::make_unique<PhotoSet>(1));
  PhotoEntry e;
  e.jd = 2451545.0;
  e.magMeasured = mag;
  e.magError = error;
  e.ra = 150.0;
  e.dec = 20.0;
  sets[0]->Add(e);
  return sets;
}

// Runs one entry through combinations of the settings. The measured and reduced magnitudes and the
// two offsets all differ, so a wrong choice of source or a missing offset changes the printed
// number.
TEST(SimpleExportTest, RowsBySettings) {
  PhotoSetList sets = OneSet(12.3456, 0.0123);
  PhotoEntry& e = *sets[0]->entries[0];
  e.magReduced = 10.0;
  e.magOffset = 0.25;
  sets[0]->magOffset = -0.5;
  // The four settings stand in the order applyOffsets, normalizedMag, delimiter, dateForm. {1, 1,
  // 2, 2} thus means 10.0 + 0.25 - 0.5 = 9.750 with commas and Unix seconds. Delimiter 7 is
  // unknown and must leave the header alone.
  const struct {
    SimpleExportSettings settings;
    double timeOffset;
    const char* text;
  } cases[] = {
      {{0, 0, 0, 0}, 0.0, "JD\tMAG\tERR\r\n2451545.000000\t+12.346\t+0.012\r\n"},
      {{1, 0, 1, 0}, 0.0, "JD MAG ERR\r\n2451545.000000 +12.096 +0.012\r\n"},
      {{1, 1, 2, 2}, 0.0, "TS,MAG,ERR\r\n946728000.00,+9.750,+0.012\r\n"},
      {{0, 0, 2, 2}, 0.5, "TS,MAG,ERR\r\n946771200.00,+12.346,+0.012\r\n"},
      {{0, 0, 0, 0}, 0.5, "JD\tMAG\tERR\r\n2451545.500000\t+12.346\t+0.012\r\n"},
      {{0, 0, 7, 0}, 0.0, "JD,MAG,ERR\r\n"},
  };
  for (const auto& c : cases) {
    e.timeOffset = c.timeOffset;
    EXPECT_EQ(SimpleExportText(sets, c.settings), c.text);
  }
  e.timeOffset = 0.0;
  // A negative magnitude must carry its own minus sign with no plus in front.
  EXPECT_EQ(SimpleExportText(OneSet(-0.5, 0.01), {0, 0, 0, 0}),
            "JD\tMAG\tERR\r\n2451545.000000\t-0.500\t+0.010\r\n");
}

TEST(SimpleExportTest, HeliocentricDateAgainstAstropy) {
  const PhotoSetList sets = OneSet(12.0, 0.01);
  const double hjd = std::stod(SimpleExportDateText(*sets[0]->entries[0], 1));
  // The expected value is computed independently: the Sun's distance projected onto the star's
  // direction, turned into days and subtracted from the Julian date.
  const auto oracle = varnu::test::PythonOutput(
      "from astropy.time import Time\n"
      "from astropy.coordinates import SkyCoord, get_sun\n"
      "import astropy.units as u, numpy as np",
      "t = Time(2451545.0, format='jd', scale='utc')\n"
      "s = get_sun(t)\n"
      "o = SkyCoord(150*u.deg, 20*u.deg)\n"
      "r = s.distance.to(u.au).value\n"
      "c = np.cos(o.dec.rad)*np.cos(s.dec.rad)*np.cos(o.ra.rad-s.ra.rad)+np.sin(o.dec.rad)*"
      "np.sin(s.dec.rad)\n"
      "print('%.8f' % (2451545.0 - r*c/173.1446326847))\n");
  // Where the Python side gives no output the test is skipped, not failed.
  if (!oracle) GTEST_SKIP() << "no astropy";
  EXPECT_NEAR(hjd, std::stod(*oracle), 2e-6);  // the %f text holds 6 decimals
  // EntryHjd returns the plain Julian date when it has no Sun position. This bound proves that a
  // correction was really applied.
  EXPECT_GT(std::abs(hjd - 2451545.0), 1e-3);
}

TEST(SimpleExportTest, SettingsFileVersions) {
  ScopedDataDir data;
  const SimpleExportSettings d = LoadSimpleExportSettings();
  EXPECT_EQ(d.applyOffsets, 1);
  EXPECT_EQ(d.delimiter, 0);
  // An old file is 12 bytes: the version word, then delimiter 2 and date form 1. It has no flags,
  // so applyOffsets must keep its default of 1.
  std::vector<unsigned char> old(12);
  varnu::test::Put<std::int32_t>(old, 0, 0x1ffff);
  varnu::test::Put<std::int32_t>(old, 4, 2);
  varnu::test::Put<std::int32_t>(old, 8, 1);
  varnu::test::WriteFileBytes(data.path() / "settings_export_simple.dat", old);
  const SimpleExportSettings o = LoadSimpleExportSettings();
  EXPECT_EQ(o.delimiter, 2);
  EXPECT_EQ(o.dateForm, 1);
  EXPECT_EQ(o.applyOffsets, 1);
  ASSERT_TRUE(SaveSimpleExportSettings({0, 1, 1, 2}));
  const auto bytes = varnu::test::ReadFileBytes(data.path() / "settings_export_simple.dat");
  // The version word takes 4 bytes and the settings block 72.
  ASSERT_EQ(bytes.size(), 76u);
  EXPECT_EQ(varnu::test::Get<std::int32_t>(bytes, 0), 0x20000);
  EXPECT_EQ(bytes[4], 0);
  EXPECT_EQ(bytes[5], 1);
  // The delimiter sits at offset 8, after the version word, two flag bytes and two padding bytes.
  EXPECT_EQ(varnu::test::Get<std::int32_t>(bytes, 8), 1);
  EXPECT_EQ(varnu::test::Get<std::int32_t>(bytes, 12), 2);
  const SimpleExportSettings r = LoadSimpleExportSettings();
  EXPECT_EQ(r.applyOffsets, 0);
  EXPECT_EQ(r.dateForm, 2);
}

// Covers both extremes of a report row: a set without metadata whose entry has no observation
// record, and a set with both.
TEST(SimpleExportTest, PhotReportHeaderAndRows) {
  PhotoSetList sets = OneSet(14.0, 0.01);
  sets.push_back(std::make_unique<PhotoSet>(2));
  PhotoEntry measured;
  measured.jd = 2460324.5;
  measured.magMeasured = -8.0;
  measured.obsRecord.emplace();
  measured.obsRecord->snr = 42.127;
  measured.obsRecord->flux = 10000.0;
  // The code is an index from 100, so 102 picks the third catalog name, UCAC4.
  measured.obsRecord->catalog = 102;
  sets[1]->Add(measured);
  // The leading space makes this designation count as blank, so the object number must be printed
  // instead.
  SetFieldText(sets[1]->metadata->mpcDesig, " ");
  SetFieldText(sets[1]->metadata->objectNumber, "433");
  SetFieldText(sets[1]->metadata->magBand, "V");
  SetFieldText(sets[1]->metadata->filter, "C");
  // Without metadata, band and filter become "?" and the designation "NoLabel".
  sets[0]->metadata.reset();
  ReportPersons persons;
  SetDefaultReportPersons(persons);
  Observatory site;
  // The first row shows the placeholders. In the second, 42.127 rounds to 42.13 and the zero point
  // is -8.0 + 2.5 * 4 = 2.000.
  EXPECT_EQ(PhotReportText(sets, persons, site),
            "OBSERVER:    J. Doe\r\nCONTACT:     J. Doe [j.doe@example.com]\r\n"
            "TELESCOPE:   0.36-m f/2.2 reflector\r\n"
            "EXPOSURE JD: Mid-exposure, not corrected for light time\r\n" +
                std::string(63, '-') +
                "\r\n      JD         mag     Flt   SNR    ZeroPt      Cat   Design.\r\n" +
                std::string(63, '-') +
                "\r\n2451545.000000  14.000 ?  ?   ?       ?         Unknown NoLabel\r\n"
                "2460324.500000  -8.000 V  C   42.13   2.000     UCAC4   433\r\n"
                "----- end -----\r\n");
  EXPECT_EQ(CheckSetsForExport({}), "No sets to be exported");
  PhotoSetList hole;
  // Adds a null set: the list is not empty, so the check must reach its second test.
  hole.emplace_back();
  EXPECT_EQ(CheckSetsForExport(hole), "First set is invalid");
  EXPECT_EQ(TextExportPath("/a/out.TXT"), "/a/out.TXT");
  EXPECT_EQ(TextExportPath("/a/out"), "/a/out.txt");
  EXPECT_EQ(TextExportPath("/a/x.txt.csv"), "/a/x.txt.csv.txt");
}

}  // namespace
