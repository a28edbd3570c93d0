/*
 * Tests how entries are built from observation records and how a set derives its metadata, session
 * values, medians and time order from them. The first tests cover CreatePhotoEntry and its text
 * helpers, the fixture tests cover InitSetMetadata with its failure results, and the last ones
 * feed hand-made entries to the update functions. The shared record and site have round numbers,
 * so the expected values can be worked out by hand.
 */
#include "photometry/photo_set.h"

#include <gtest/gtest.h>

#include "foundation/time_conversions.h"
#include "lightcurves/alcdef_file.h"
#include "reports/observatory.h"
#include "reports/report_persons.h"
#include "tests/obs_record_fixtures.h"

namespace {

using varnu::test::SampleObsRecord;

// Two header times 1000 s apart, exposures of 60 s, four images.
ObsRecord TimedRecord() {
  ObsRecord r = SampleObsRecord("", "2024 AB1", "");
  r.timeFirst = static_cast<double>(MakeTime64Utc(2024, 3, 1, 2, 0, 0));
  r.timeLast = r.timeFirst + 1000.0;
  r.exposureFirst = r.exposureLast = 60.0;
  // Both indexes are included, so 3 to 6 means four images.
  r.firstIndex = 3;
  r.lastIndex = 6;
  return r;
}

Observatory Site(int reference) {
  Observatory site;
  site.timing.dateObsReference = reference;
  site.mpcCode = "H06";
  site.name = "Home";
  site.aperture = 0.35;
  site.focalRatio = "f/7.0";
  // The design repeats the aperture and focal ratio on purpose, so that the metadata tests show
  // the prefix is not printed twice.
  site.telescopeDesign = "0.35-m f/7.0 reflector";
  site.latitude = 32.5;
  // Mark 1 is the hemisphere that turns the stored value negative in the metadata.
  site.latHemisphere = 1;
  site.longitude = 110.25;
  site.lonHemisphere = 1;
  return site;
}

TEST(PhotoEntryTest, MidTimeFollowsTheTimeReferenceAndTheStackedMark) {
  // The middle of the two header times is 500 s. Reference 0 adds half the 60 s exposure and gives
  // 530, reference 2 subtracts it and gives 470, and reference 1 leaves 500. A stacked image gets
  // no exposure shift, and the offset of 7 s counts only when it is enabled.
  struct Case {
    int reference;
    bool stacked;
    bool offsetOn;
    double offset;
    double expected;  // seconds after the first header time
  } cases[] = {
      {0, false, false, 0, 530}, {2, false, false, 0, 470}, {1, false, false, 0, 500},
      {0, true, false, 0, 500},  {1, false, false, 7, 500}, {1, false, true, 7, 507},
  };
  const ObsRecord obs = TimedRecord();
  for (const Case& c : cases) {
    Observatory site = Site(c.reference);
    site.timing.enableDateObsOffset = c.offsetOn;
    site.timing.dateObsOffset = c.offset;
    const PhotoEntry e = CreatePhotoEntry(obs, &site, c.stacked, "V");
    EXPECT_DOUBLE_EQ(e.midTime - obs.timeFirst, c.expected) << c.reference << c.stacked;
    // Doubles near 2460000 lie about 4.7e-10 days apart, so this tolerance leaves room for only a
    // couple of rounding steps.
    EXPECT_NEAR(e.jd, DateToJulianDate(2024, 3, 1, 2, 0, c.expected), 1e-9);
  }
}

TEST(PhotoEntryTest, AnEntryCarriesTheObservationsValues) {
  const ObsRecord obs = TimedRecord();
  const Observatory site = Site(0);
  const PhotoEntry e = CreatePhotoEntry(obs, &site, false, "V");
  EXPECT_EQ(e.imageCount, 4);
  EXPECT_EQ(e.exposure, 60.0);
  // Four images of 60 s each.
  EXPECT_EQ(e.totalExposure, 240.0);
  // 530 s after 02:00:00 is 02:08:50.
  EXPECT_EQ(FieldText(e.dateText), "2024-03-01 02:08:50.0Z");
  EXPECT_EQ(FieldText(e.bandText), "V");
  EXPECT_EQ(FieldText(e.raText), "10 02 00.30");
  EXPECT_EQ(e.magMeasured, obs.mag);
  EXPECT_EQ(e.recordVersion, kPhotoEntryRecordVersion);
  ASSERT_TRUE(e.obsRecord.has_value());
  EXPECT_EQ(FieldText(e.obsRecord->provID), "2024 AB1");
  // A sum of zero checks four flags in one line: building an entry sets none of them.
  EXPECT_EQ(e.hasJdLtc + e.hasPhase + e.hasDistances + e.hasReducedMag, 0);
  // Without an observatory the times stay zero.
  const PhotoEntry bare = CreatePhotoEntry(obs, nullptr, false, "V");
  EXPECT_EQ(bare.midTime, 0.0);
  EXPECT_EQ(bare.jd, 0.0);
  EXPECT_EQ(FieldText(bare.dateText), "");
}

// A time a few hundredths before a whole minute prints the next minute, never second 60.
TEST(PhotoEntryTest, DateTextRoundsBeforeSplitting) {
  // 59.97 s rounds to 60.0 at one decimal, and the carry runs through every field up to the year.
  const double t = static_cast<double>(MakeTime64Utc(2024, 12, 31, 23, 59, 59)) + 0.97;
  EXPECT_EQ(PhotoDateText(t), "2025-01-01 00:00:00.0Z");
}

TEST(PhotoEntryTest, BandAndFilterTexts) {
  EXPECT_EQ(BandTextOfCode(100), "B");
  EXPECT_EQ(BandTextOfCode(111), "GB");
  EXPECT_EQ(BandTextOfCode(112), "?");
  // Bands and filters have separate code tables: 100 is "B" as a band but "C" as a filter.
  EXPECT_EQ(FilterTextOfCode(100), "C");
  EXPECT_EQ(FilterTextOfCode(113), "U");
  EXPECT_EQ(FilterTextOfCode(-1), "?");
}

// Holds a site, persons and a set with one entry. The members are initialised before the
// constructor body runs, so site and set are ready when the entry is made. Tests may change site
// afterwards, because the sources point at it and are read only when InitSetMetadata is called.
struct MetadataFixture : ::testing::Test {
  MetadataFixture() {
    // Clears the whole block first, so that fields not set here hold no stray bytes.
    std::memset(&persons, 0, sizeof persons);
    SetFieldText(persons.observers, "J. Doe");
    SetFieldText(persons.submitter, "A. Smith");
    SetFieldText(persons.contactEmail, "a@example.org");
    ObsRecord obs = TimedRecord();
    obs.band = 101;
    obs.band2 = 103;
    // A fractional exposure shows that the metadata cuts it to 59 instead of rounding to 60.
    obs.exposureFirst = 59.9;
    set.Add(CreatePhotoEntry(obs, &site, false, "V"));
  }
  Observatory site = Site(0);
  ReportPersons persons;
  PhotoSet set{1};
};

TEST_F(MetadataFixture, FillsFromObservationSiteAndPersons) {
  SetMetadataSources sources{&site, true, &persons, std::string("X12345")};
  ASSERT_EQ(InitSetMetadata(set, sources), SetMetadataResult::kFilled);
  const AlcdefMetadata& m = *set.metadata;
  EXPECT_EQ(set.chartId, "X12345");
  // The record has no permanent number, which the metadata writes as "0".
  EXPECT_EQ(FieldText(m.objectNumber), "0");
  EXPECT_EQ(FieldText(m.mpcDesig), "2024 AB1");
  EXPECT_EQ(FieldText(m.objectName), "2024 AB1");
  EXPECT_EQ(FieldText(m.magBand), "V");
  EXPECT_EQ(FieldText(m.filter), "R");
  EXPECT_EQ(m.exposure, 59);
  EXPECT_EQ(FieldText(m.mpcCode), "H06");
  EXPECT_EQ(m.obsLatitude, -32.5);
  EXPECT_EQ(m.obsLongitude, -110.25);
  EXPECT_EQ(FieldText(m.telescope), "0.35-m f/7.0 reflector");
  EXPECT_EQ(FieldText(m.observers), "OBSERVERS=J. Doe");
  EXPECT_EQ(FieldText(m.contactName), "A. Smith");
  EXPECT_EQ(FieldText(m.contactInfo), "[a@example.org]");
  EXPECT_EQ(FieldText(m.comment), "COMMENT=None");
  EXPECT_EQ(FieldText(m.ciBand), "NONE");
  EXPECT_EQ(m.standard, kAlcdefStandardInternal);
  EXPECT_EQ(m.expJd, kAlcdefExpJdMid);
  EXPECT_EQ(m.allowSharing + m.submitPds, 2);
  // Flags that the fill does not touch must still be zero from the reset.
  EXPECT_EQ(m.revisedData + m.differMags + m.phasePresent, 0);
}

TEST_F(MetadataFixture, StopsWithItsReasonAndAZeroBlock) {
  // Text left in the block shows that the reset happens before the observatory check fails.
  SetFieldText(set.metadata->facility, "left over");
  SetMetadataSources noSite{nullptr, true, &persons, std::nullopt};
  EXPECT_EQ(InitSetMetadata(set, noSite), SetMetadataResult::kNoObservatory);
  EXPECT_EQ(FieldText(set.metadata->facility), "");
  SetMetadataSources noCatalog{&site, false, &persons, std::nullopt};
  EXPECT_EQ(InitSetMetadata(set, noCatalog), SetMetadataResult::kCatalogSettings);
  EXPECT_EQ(FieldText(set.metadata->mpcCode), "");
  // This comes last because a missing record is tested before the observatory and catalog
  // settings, and would hide their results.
  set.entries.front()->obsRecord.reset();
  EXPECT_EQ(InitSetMetadata(set, {&site, true, &persons, std::nullopt}),
            SetMetadataResult::kNoObservation);
}

TEST_F(MetadataFixture, ApertureZeroGivesTheDesignText) {
  // Without an aperture the design is returned as it stands, including the figures it begins with.
  site.aperture = 0;
  ASSERT_EQ(InitSetMetadata(set, {&site, true, &persons, std::nullopt}),
            SetMetadataResult::kFilled);
  EXPECT_EQ(FieldText(set.metadata->telescope), "0.35-m f/7.0 reflector");
  site.aperture = 0.5;
  // A design without leading figures gets the aperture and focal ratio put in front.
  site.telescopeDesign = "SCT";
  InitSetMetadata(set, {&site, true, &persons, std::nullopt});
  EXPECT_EQ(FieldText(set.metadata->telescope), "0.50-m f/7.0 SCT");
}

// Derives jd from midTime, so both times of an entry agree. Phase angles stay absent unless a test
// sets their flags.
PhotoEntry At(double ra, double dec, double midTime, double mag) {
  PhotoEntry e;
  e.ra = ra;
  e.dec = dec;
  e.midTime = midTime;
  e.jd = JulianDateOfUtcSeconds(midTime);
  e.magMeasured = mag;
  return e;
}

TEST(PhotoSetTest, SessionValuesOfFirstAndLastEntries) {
  const double t0 = static_cast<double>(MakeTime64Utc(2024, 3, 1, 2, 0, 0));
  PhotoSet one(1);
  // The only entry is both first and last, so the session values must equal its own.
  PhotoEntry& e = one.Add(At(150.0, -0.5, t0, 12));
  e.hasPhase = 1;
  e.phase = 12.5;
  UpdateSetSession(one);
  // 150 degrees at 15 degrees an hour is 10 h.
  EXPECT_EQ(FieldText(one.metadata->objectRa), "10:00.0");
  // The minus sign has to survive although the whole degrees are zero.
  EXPECT_EQ(FieldText(one.metadata->objectDec), "-00 30");
  EXPECT_EQ(one.metadata->phase, 12.5);
  EXPECT_EQ(one.metadata->phasePresent, 1);
  EXPECT_EQ(one.metadata->pablPresent, 0);
  // Packs year, month and day into one number, so that a single check covers all three.
  EXPECT_EQ(one.metadata->year * 10000 + one.metadata->month * 100 + one.metadata->day, 20240301);
  EXPECT_EQ(one.metadata->hour, 2);

  PhotoSet both(2);  // on both sides of RA 0h
  both.Add(At(359.0, 10.0, t0, 12));
  both.Add(At(1.0, 10.5, t0 + 7200, 12));
  UpdateSetSession(both);
  EXPECT_EQ(FieldText(both.metadata->objectRa), "00:00.0");
  // The mean of 10.0 and 10.5 is 10.25 degrees, or 10 degrees 15 minutes.
  EXPECT_EQ(FieldText(both.metadata->objectDec), "+10 15");
  // Halfway between 02:00 and 04:00.
  EXPECT_EQ(both.metadata->hour, 3);
  EXPECT_NEAR(both.metadata->sessionJd, DateToJulianDate(2024, 3, 1, 3, 0, 0), 1e-9);

  // Aspect longitudes either side of 0 meet near 0, not at 180.
  for (auto& entry : both.entries) entry->hasPabl = 1;
  both.entries[0]->pabl = 359.6;
  both.entries[1]->pabl = 0.6;
  UpdateSetSession(both);
  EXPECT_NEAR(both.metadata->pabl, 0.1, 1e-9);
  EXPECT_NE(AlcdefMetadataText(both).find("\r\nPABL=+0.1\r\n"), std::string::npos);
  both.entries[1]->pabl = 0.0;
  // The mean with 0.0 is 359.96, which would round to 360.0 at one decimal; the text must show
  // +0.0 instead.
  both.entries[0]->pabl = 359.92;
  UpdateSetSession(both);
  EXPECT_NE(AlcdefMetadataText(both).find("\r\nPABL=+0.0\r\n"), std::string::npos);

  // A set without entries gets dashes for its position and a zero date.
  PhotoSet none(3);
  UpdateSetSession(none);
  EXPECT_EQ(FieldText(none.metadata->objectRa), "---");
  EXPECT_EQ(none.metadata->sessionJd, 0.0);
}

TEST(PhotoSetTest, MediansTakeTheUpperMiddle) {
  PhotoSet set(1);
  // Add returns the stored entry, so the reduced magnitude can be set on it directly.
  for (double m : {12.3, 12.0, 12.2, 12.1}) set.Add(At(0, 0, 0, m)).magReduced = m - 10;
  UpdateSetMedians(set);
  // In order the values are 12.0, 12.1, 12.2 and 12.3, and index 4 / 2 picks 12.2, not the average
  // 12.15.
  EXPECT_DOUBLE_EQ(set.medianMag, 12.2);
  EXPECT_DOUBLE_EQ(set.medianReducedMag, 2.2);
  PhotoSet empty(2);
  UpdateSetMedians(empty);
  EXPECT_EQ(empty.medianMag, 0.0);
}

TEST(PhotoSetTest, SortingKeepsEqualTimesInOrderWithZeroDelta) {
  const double t0 = static_cast<double>(MakeTime64Utc(2024, 3, 1, 2, 0, 0));
  PhotoSet set(1);
  // The magnitudes number the entries in their expected order. 3 and 4 share a time and are added
  // in that order, so an unstable sort could swap them.
  set.Add(At(0, 0, t0 + 120, 3));
  set.Add(At(0, 0, t0, 1));
  set.Add(At(0, 0, t0 + 120, 4));
  set.Add(At(0, 0, t0 + 60, 2));
  SortEntriesAndTimes(set);
  std::vector<double> mags, elapsed, delta;
  for (const auto& e : set.entries) {
    mags.push_back(e->magMeasured);
    // Differences of Julian Dates carry errors below a microminute or so, and rounding to
    // thousandths allows an exact comparison.
    elapsed.push_back(std::round(e->elapsedMinutes * 1000) / 1000);
    delta.push_back(std::round(e->deltaMinutes * 1000) / 1000);
  }
  EXPECT_EQ(mags, (std::vector<double>{1, 2, 3, 4}));
  EXPECT_EQ(elapsed, (std::vector<double>{0, 1, 2, 2}));
  // The last delta is 0 because its time equals the one before it.
  EXPECT_EQ(delta, (std::vector<double>{0, 1, 1, 0}));
}

TEST(PhotoSetTest, CircularMeanOfRa) {
  EXPECT_NEAR(CircularMeanDegrees(359, 1), 0.0, 1e-9);
  // The short way from 350 to 20 passes through 0, so the middle is 5 and not the plain mean of
  // 185.
  EXPECT_NEAR(CircularMeanDegrees(350, 20), 5.0, 1e-9);
  EXPECT_NEAR(CircularMeanDegrees(100, 120), 110.0, 1e-9);
  EXPECT_NEAR(CircularMeanDegrees(0, 180), 90.0, 1e-9);  // opposite: the plain mean
}

}  // namespace
