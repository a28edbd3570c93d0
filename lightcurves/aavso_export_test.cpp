// The AAVSO extended file as the photometry sets are written to it, read back by the
// transform applier's rules, and the export window's settings file.

#include "lightcurves/aavso_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

#include "foundation/printf_text.h"
#include "lightcurves/transform_observation.h"
#include "photometry/photo_measurement_columns.h"
#include "photometry/simple_export.h"
#include "tests/python_oracle.h"

namespace {

// A star counts as the check star only when its flags hold 0x80; without it the star is a
// comparison star. Only measured[1] gets a flux, so the expected magnitudes below come from that
// one value as -2.5 log10(flux).
CompStarEntry Star(const char* id, double flux, double refMag, bool check) {
  CompStarEntry s;
  std::strncpy(s.id, id, sizeof s.id - 1);
  s.measured[1] = flux;
  s.magnitude = refMag;
  s.ra = 326.0, s.dec = 43.5;
  if (check) s.flags = 0x80;
  return s;
}

// A set with filter and band V and a chart id of its own, plus settings that leave filter, chart
// and notes to the set. The metadata is zeroed first, so its other texts are empty and its numbers
// 0; a test changes only what it is about.
struct Fixture {
  PhotoSet set;
  AavsoExportSettings s;
  Fixture() {
    set.metadata.emplace();
    std::memset(&*set.metadata, 0, sizeof(AlcdefMetadata));
    std::strcpy(set.metadata->filter, "V");
    std::strcpy(set.metadata->magBand, "V");
    set.chartId = "X12345AB";
    s.obsCode = "TST01";
    s.starId = "SS CYG";
  }
  PhotoEntry& Entry(double mag, std::vector<CompStarEntry> stars, double flux = 10000.0) {
    PhotoEntry e;
    e.jd = 2460000.5, e.magMeasured = mag, e.magError = 0.012, e.timeOffset = 0.001;
    // With the default flux an entry gets an observation record even when the star list is empty.
    // An entry without one needs an empty list and a flux of 0, or is built by hand as in the
    // first test.
    if (!stars.empty() || flux > 0) {
      e.obsRecord.emplace();
      e.obsRecord->flux = flux;
      e.obsRecord->compStars = std::move(stars);
    }
    return set.Add(std::move(e));
  }
  // Filter and chart are worked out anew at each call, so a change a test makes to f.s or f.set
  // shows in the next line it asks for.
  std::string Line(const PhotoEntry& e) {
    return AavsoExtendedRecord(set, e, s, AavsoSetFilter(set, s), AavsoSetChart(set, s));
  }
};

// Expected magnitudes pass through the same three-decimal rounding as the record's text, so they
// can be compared as strings.
std::string F3(double v) {
  char t[32];
  std::snprintf(t, sizeof t, "%.3f", v);
  return t;
}

TEST(AavsoExport, ComparisonAndCheckStarForms) {
  Fixture f;
  // z is 12.0 + 2.5 x 4 = 22.000. Adding it turns an instrumental magnitude into a standard one:
  // the target's -10.000 becomes 12.000.
  const double z = 12.0 + 2.5 * std::log10(10000.0);  // M - instrumental of the target
  const PhotoEntry& one = f.Entry(
      12.0, {Star("000-BBB-001", 5000, 11.2, false), Star("000-BBB-002", 2000, 12.1, true)});
  // With a single comparison star both star magnitudes are written as instrumental values, -9.247
  // for flux 5000 and -8.253 for 2000, and the notes stay "na". The date is the entry's JD plus
  // its time offset of 0.001.
  EXPECT_EQ(f.Line(one), "SS CYG,2460000.501000,12.000,0.012,V,NO,STD,000-BBB-001," +
                             F3(-2.5 * std::log10(5000.0)) + ",000-BBB-002," +
                             F3(-2.5 * std::log10(2000.0)) + ",na,na,X12345AB,na\r\n");

  const PhotoEntry& ensemble =
      f.Entry(12.0, {Star("A", 5000, 11.0, false), Star("B", 4000, 11.3, false),
                     Star("C", 3000, 11.6, false), Star("K", 2000, 12.1, true)});
  // The reference value of the ensemble is the mean of its stars, (11.0 + 11.3 + 11.6) / 3 = 11.3,
  // which less z gives a CMAGINS of -10.700. Here the check star's own field is shifted by z,
  // -8.253 + 22 = 13.747, while KMAGINS is its reference magnitude less z, -9.900.
  const std::string cref = F3(11.3), kref = F3(12.1);
  EXPECT_EQ(f.Line(ensemble), "SS CYG,2460000.501000,12.000,0.012,V,NO,STD,ENSEMBLE,na,K," +
                                  F3(-2.5 * std::log10(2000.0) + z) +
                                  ",na,na,X12345AB,|CMAGINS=" + F3(11.3 - z) + "|CREFMAG=" + cref +
                                  "|KMAGINS=" + F3(12.1 - z) + "|KREFMAG=" + kref +
                                  "|VMAGINS=" + F3(12.0 - z) + "|VMAG=12.000\r\n");

  const PhotoEntry& two =
      f.Entry(12.0, {Star("A", 5000, 11.0, false), Star("B", 4000, 11.4, false)});
  // Two comparison stars already make an ensemble, with the mean 11.2. VMAGINS follows CREFMAG
  // directly, which shows that both K entries are left out when there is no check star.
  EXPECT_NE(f.Line(two).find(",ENSEMBLE,na,na,na,na,na,X12345AB,|CMAGINS=" + F3(11.2 - z) +
                             "|CREFMAG=11.200|VMAGINS="),
            std::string::npos)
      << f.Line(two);

  // This entry never joins the set and has no observation record, so the four star fields are "na"
  // and the date carries no offset. The typed notes then stand alone, with their quotation mark
  // unchanged.
  PhotoEntry bare;
  bare.jd = 2460000.5, bare.magMeasured = 12.0;
  f.s.addNotes = true, f.s.customNotes = "seeing 2\"";
  EXPECT_EQ(f.Line(bare),
            "SS CYG,2460000.500000,12.000,0.000,V,NO,STD,na,na,na,na,na,na,"
            "X12345AB,seeing 2\"\r\n");
}

TEST(AavsoExport, StarsWithoutNamesOrFlux) {
  Fixture f;
  // A flux of 0.5 counts as no measurement: the star gives "na" and is not reported as a non-AAVSO
  // star, although it has a name.
  CompStarEntry faint = Star("A", 0.5, 11.0, false);
  EXPECT_FALSE(FormatAavsoStarFields(faint, 0, f.s).nonAavso);
  EXPECT_EQ(FormatAavsoStarFields(faint, 0, f.s).name, "na");
  CompStarEntry unnamed = Star("", 5000, 11.0, false);
  unnamed.ra = 326.25, unnamed.dec = -43.5;
  EXPECT_TRUE(FormatAavsoStarFields(unnamed, 0, f.s).nonAavso);
  EXPECT_EQ(FormatAavsoStarFields(unnamed, 0, f.s).magnitude, "na");
  f.s.encodeFields = true;
  // With encodeFields the place stands in for the missing name: 326.25 / 15 = 21.75 h gives
  // 214500, and -43.5 degrees gives -433000.
  EXPECT_EQ(FormatAavsoStarFields(unnamed, 0, f.s).name, "214500-433000");
}

TEST(AavsoExport, FilterChartDateAndTheFileAsTheApplierReadsIt) {
  Fixture f;
  struct Case {
    const char* filter;
    const char* band;
    const char* written;
  };
  // Filter C takes the band as a suffix, so C with V becomes CV, while CB is kept whatever the
  // band is. An empty expected text stands for CR, the result for C with R.
  for (const Case& c : {Case{"C", "V", "CV"}, Case{"C", "R", ""}, Case{"CB", "V", "CB"}}) {
    std::strcpy(f.set.metadata->filter, c.filter);
    std::strcpy(f.set.metadata->magBand, c.band);
    EXPECT_EQ(AavsoSetFilter(f.set, f.s), *c.written ? c.written : "CR");
  }
  std::strcpy(f.set.metadata->filter, "V");
  f.set.chartId.clear();
  EXPECT_EQ(AavsoSetChart(f.set, f.s), "na");
  f.s.ra = 326.0, f.s.dec = 43.5;
  const double hjd = AavsoHeliocentricJd(2460000.5, f.s.ra, f.s.dec);
  EXPECT_NE(hjd, 2460000.5);
  // Light needs about 499 s for one astronomical unit, and at the Earth's greatest distance from
  // the Sun about 507 s, or 0.00587 days. No star can therefore shift the date by more than this
  // bound.
  EXPECT_LE(std::fabs(hjd - 2460000.5), 0.0059);

  f.Entry(12.0, {Star("000-BBB-001", 5000, 11.2, false)});
  f.Entry(12.1, {Star("000-BBB-001", 5000, 11.2, false)});
  const PhotoSet* sets[] = {&f.set};
  const std::string text = AavsoExtendedText(sets, f.s, "1.0.0");
  EXPECT_EQ(text.substr(0, text.find("#NAME")),
            "#TYPE=EXTENDED\r\n#OBSCODE=TST01\r\n#SOFTWARE=Varnu 1.0.0\r\n#DELIM=,\r\n"
            "#DATE=JD\r\n#OBSTYPE=CCD\r\n");
  ObservationCounts counts;
  std::set<std::string> charts;
  std::string delimiter;
  std::size_t at = 0;
  // The delimiter is learned from the header and handed to the lines after it, so the lines must
  // be read in file order. Each line, the last included, has to end in CR LF, because the next one
  // starts at end + 2.
  while (at < text.size()) {
    const std::size_t end = text.find("\r\n", at);
    const std::string line = text.substr(at, end - at);
    at = end + 2;
    if (const auto d = DelimiterOfLine(line)) delimiter = *d;
    ObservationPass pass{delimiter, &counts, nullptr, nullptr, &charts, nullptr, {}};
    ParseObservationLine(line, pass);
  }
  EXPECT_EQ(counts.toTransform, 2);
  EXPECT_EQ(charts, std::set<std::string>{"na"});
}

// Commas and line breaks in the texts the user typed never split a record: each line of the file
// stays one record of fifteen fields that the transform applier reads back.
TEST(AavsoExport, DelimitersAndLineBreaksStayOutOfTheFields) {
  // A comma becomes a semicolon and a run of line breaks becomes one space. In the third case
  // "a,\nb\rc\n\n" turns into "a; b c ": the two breaks at the end leave a single space, which is
  // not trimmed.
  const struct {
    const char *notes, *star, *chart, *notesWritten, *starWritten;
  } cases[] = {
      {"seeing 2, clouds", "SS CYG", "X1", "seeing 2; clouds", "SS CYG"},
      {"line one\r\nline two", "SS CYG", "X1", "line one line two", "SS CYG"},
      {"a,\nb\rc\n\n", "SS CYG", "X1", "a; b c ", "SS CYG"},
      {"plain", "V1, Cyg", "X1,2", "plain", "V1; Cyg"},
      {"two\nlines", "SS\nCYG", "X\r\n1", "two lines", "SS CYG"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.notes);
    Fixture f;
    f.s.addNotes = true, f.s.customNotes = c.notes, f.s.starId = c.star;
    f.s.chartOverride = true, f.s.chartId = c.chart;
    // A break in the observer code would split a header line, which the total of 7 + 2 lines below
    // would show.
    f.s.obsCode = "TST\n01";
    f.Entry(12.0, {Star("000-BBB-001", 5000, 11.2, false), Star("K,1\n", 2000, 12.1, true)});
    f.Entry(12.1, {Star("000-BBB-001", 5000, 11.2, false)});
    const PhotoSet* sets[] = {&f.set};
    const std::string text = AavsoExtendedText(sets, f.s, "1.0.0");
    ObservationCounts counts;
    std::string delimiter;
    std::vector<TransformObservation> records;
    std::size_t at = 0, lines = 0;
    while (at < text.size()) {
      const std::size_t end = text.find("\r\n", at);
      const std::string line = text.substr(at, end - at);
      at = end + 2;
      ++lines;
      EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
      if (const auto d = DelimiterOfLine(line)) delimiter = *d;
      // The line break check above covers the header too, but the count of 14 commas, fifteen
      // fields, holds for records only.
      if (line.starts_with("#")) continue;
      EXPECT_EQ(std::count(line.begin(), line.end(), ','), 14) << line;
      TransformObservation record;
      ObservationPass pass{delimiter, &counts, &record, nullptr, nullptr, nullptr, {}};
      if (ParseObservationLine(line, pass)) records.push_back(record);
    }
    EXPECT_EQ(lines, 7u + 2u);
    EXPECT_EQ(counts.toTransform, 2);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].notes, c.notesWritten);
    EXPECT_EQ(records[0].starName, c.starWritten);
    EXPECT_EQ(records[0].checkName, "K;1 ");
  }
}

// AMASS and HJD of the star's place of date against astropy's altitude and heliocentric light
// time, and the same HJD in the simple export and the measurements window for one entry.
TEST(AavsoExport, AirmassAndHeliocentricDateAgreeWithAstropyAndTheOtherOutputs) {
  const struct {
    double latitude, longitude, ra, dec, jd;
  } cases[] = {
      {48.5, 11.0, 326.0, 43.5, 2460500.87},   // 21 degrees high, setting
      {48.5, 11.0, 326.0, 43.5, 2460501.28},   // rising
      {48.5, 11.0, 326.0, 43.5, 2460500.75},   // 47 degrees
      {-30.2, -70.8, 83.8, -5.4, 2460300.70},  // south and west
      {-30.2, -70.8, 83.8, -5.4, 2460300.55},
  };
  // Five numbers a case in the order the script unpacks them; the script prints one line a case,
  // which the loop below reads back in the same order.
  std::vector<std::string> args;
  for (const auto& c : cases)
    for (double v : {c.latitude, c.longitude, c.ra, c.dec, c.jd})
      args.push_back(PrintfText("%.6f", v));
  // The script refracts the altitude before taking 1/sin, which keeps the airmass finite down to
  // the horizon. At 21 degrees the correction is 0.16 degrees and the airmass about 2.77. The air
  // mass and date tolerances below are set against these values.
  const auto output = varnu::test::PythonOutput("import astropy.coordinates", R"(
import sys, warnings
import numpy as np
warnings.simplefilter('ignore')
from astropy.utils import iers
iers.conf.auto_download = False
iers.conf.iers_degraded_accuracy = 'ignore'
from astropy.coordinates import SkyCoord, EarthLocation, AltAz
from astropy.time import Time
import astropy.units as u
v = [float(a) for a in sys.argv[1:]]
for i in range(0, len(v), 5):
    lat, lon, ra, dec, jd = v[i:i + 5]
    place = EarthLocation(lat=lat * u.deg, lon=lon * u.deg, height=0 * u.m)
    star = SkyCoord(ra * u.deg, dec * u.deg, frame='icrs')
    t = Time(jd, format='jd', scale='utc', location=place)
    h = star.transform_to(AltAz(obstime=t, location=place)).alt.deg
    airmass = 1 / np.sin(np.radians(h + 244 / (165 + 47 * h ** 1.1)))
    hjd = jd + t.light_travel_time(star, 'heliocentric').to_value(u.day)
    print('%.9f %.9f %.9f' % (h, airmass, hjd))
)",
                                                args);
  if (!output) GTEST_SKIP() << "python3-astropy is not installed (scripts/setup installs it)";
  std::istringstream values(*output);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.jd);
    double altitude = 0, airmass = 0, hjd = 0;
    values >> altitude >> airmass >> hjd;
    Fixture f;
    f.s.includeAirmass = true, f.s.dateKind = 1;
    // The settings hold absolute values and keep the sign in north and east, so latitude -30.2
    // becomes 30.2 with north false.
    f.s.north = c.latitude >= 0, f.s.latitude = std::fabs(c.latitude);
    f.s.east = c.longitude >= 0, f.s.longitude = std::fabs(c.longitude);
    f.s.ra = c.ra, f.s.dec = c.dec;
    PhotoEntry& e = f.Entry(12.0, {});
    // SimpleExportDateText and EnsureEntryHjd receive the entry and not the settings, so the
    // star's place has to be in both.
    e.jd = c.jd, e.ra = c.ra, e.dec = c.dec;
    std::vector<std::string> fields;
    std::stringstream line(f.Line(e));
    for (std::string field; std::getline(line, field, ',');) fields.push_back(field);
    ASSERT_EQ(fields.size(), 15u);
    EXPECT_NEAR(std::stod(fields[11]), airmass, 0.004) << "altitude " << altitude;
    // The written date includes the time offset, which astropy's does not, so it is taken off
    // first. The tolerance is half a second; the six decimals of the field resolve about 0.09 s.
    EXPECT_NEAR(std::stod(fields[1]) - e.timeOffset, hjd, 0.5 / 86400);
    EXPECT_EQ(fields[1], SimpleExportDateText(e, 1));
    // This call has to come before e.hjd is read, as it fills in the value. Both comparisons are
    // of text, so the outputs must agree to the last printed digit.
    EnsureEntryHjd(e);
    EXPECT_EQ(fields[1], PrintfText("%f", e.hjd + e.timeOffset));
  }
}

TEST(AavsoExport, SettingsFileAndRefusals) {
  AavsoExportSettings s;
  s.obsCode = "TST01", s.starId = "SS CYG", s.chartId = "X1", s.latitude = 48.5;
  s.north = true, s.dateKind = 1, s.chartOverride = true, s.encodeNotes = true;
  const auto bytes = AavsoExportSettingsFileBytes(s);
  ASSERT_EQ(bytes.size(), 4 + kAavsoExportSettingsBytes);
  const AavsoExportSettings back = ReadAavsoExportSettings(bytes);
  EXPECT_EQ(back.starId, "SS CYG");
  EXPECT_EQ(back.latitude, 48.5);
  EXPECT_TRUE(back.encodeNotes);
  EXPECT_EQ(back.dateKind, 1);
  // A hundred bytes of 7 start with no known version word, so the defaults come back, the notes
  // text among them.
  EXPECT_EQ(ReadAavsoExportSettings(std::vector<unsigned char>(100, 7)).customNotes,
            "<Replace with custom notes here>");

  EXPECT_EQ(AavsoExportRefusal(s), std::nullopt);
  s.chartId = std::string(21, 'A');
  EXPECT_EQ(AavsoExportRefusal(s), "Chart identifier must not exceed 20 characters");
  // The chart id is still 21 characters long but is no longer checked once the chart override is
  // off. The empty filter is what refuses now, because filterMode 1 asks for one.
  s.chartOverride = false, s.filterMode = 1;
  EXPECT_EQ(AavsoExportRefusal(s), "Please specify a filter when using override mode");
  // The filter is still missing here, so this also shows that the observer code is checked before
  // it.
  s.obsCode.clear();
  EXPECT_EQ(AavsoExportRefusal(s), "Please specify the AAVSO observer code");
}

}  // namespace
