/*
 * These tests follow ephemeris points on their way into the entries of photometry sets, by three
 * routes: records from a local Find_Orb run, points from an online answer, and points read from a
 * text file. The first two routes pair points with entries by position, so the targets are
 * collected before the points are applied. The text route looks for the point nearest in time to
 * an entry instead. Session supplies five entries in two sets, and StandinRun supplies a job with
 * a small test program whose behaviour is steered by files in its own folder.
 */
#include "photometry/ephemeris_attach.h"

#include <gtest/gtest.h>

#include <fstream>

#include "imagemodel/ephemeris_sources.h"
#include "reports/observatory.h"
#include "tests/find_orb_standin.h"
#include "tests/test_support.h"

namespace {

using namespace varnu::test;

// midTime is the same instant as jd in seconds since the Unix epoch, which is JD 2440587.5. JD
// 2460300.25 gives 19712.75 days, or 1703181600 seconds. Nearest-point matching depends on the two
// agreeing.
std::unique_ptr<PhotoSet> SetWithEntries(int id, std::vector<double> jds) {
  auto set = std::make_unique<PhotoSet>(id);
  for (double jd : jds) {
    PhotoEntry e;
    e.jd = jd;
    e.midTime = (jd - 2440587.5) * 86400.0;
    e.magMeasured = 15.0;
    set->Add(std::move(e));
  }
  return set;
}

// The selection holds plain pointers to sets that the session owns. Adding another set to the
// session leaves them valid, because the vector moves the owning pointers and not the sets;
// erasing a set does not.
struct Session {
  Session() {
    session.sets.push_back(SetWithEntries(1, {2460300.25, 2460300.26, 2460300.27}));
    session.sets.push_back(SetWithEntries(2, {2460301.5, 2460301.6}));
    selected = {session.sets[0].get(), session.sets[1].get()};
  }
  // The index counts the session's sets, not the selection, so it shifts when a set is erased.
  PhotoEntry& Entry(int set, int k) { return *session.sets[set]->entries[k]; }
  PhotometrySession session;
  std::vector<PhotoSet*> selected;
};

// The job points at the site member of the same object, so a copied StandinRun would still refer
// to the first one's observatory. Build it in place, as the tests do.
struct StandinRun {
  StandinRun() {
    exe = InstallFindOrbStandin(folder.path(), "find_o64", 131075);
    // ra dec mag speed pa distance, then sun phase pabl pabb alt az
    std::ofstream(folder.path() / "standin_positions.txt")
        << "K24A00B 150.5 -20.25 18.5 1.5 275 9.9 1.2 45 140 -3 35 210\n";
    job.executable = exe.string();
    job.object.packedDesignation = "K24A00B";
    job.limitMs = 10'000;
    site.mpcCode = "X01";
    job.observatory = &site;
  }
  // The temporary stream is closed at the end of the statement, so the text is on disk before Run
  // starts the program. For standin_hang the file's presence is enough, as its text is empty.
  void Steer(const char* file, const std::string& text) const {
    std::ofstream(folder.path() / file) << text << "\n";
  }
  // The request is written from the job as it stands now, so the times, the limit and the steering
  // files must be set before this call.
  LocalEphemerisOutcome Run() const {
    EXPECT_FALSE(WriteLocalEphemerisRequest(job));
    return RunLocalEphemeris(job);
  }
  TempDir folder;
  std::filesystem::path exe;
  Observatory site;
  LocalEphemerisJob job;
};

TEST(EphemerisAttachTest, EveryEntryGetsItsDistancesAndLightTimeCorrectedTime) {
  Session s;
  StandinRun run;
  const double given[] = {0.8, 0.81, 0.82, 1.5, 1.51};
  std::string lines;
  // Six decimals are enough for these distances to read back as the same doubles, which lets the
  // loop below compare them exactly.
  for (double d : given) lines += std::to_string(d) + "\n";
  run.Steer("standin_distances.txt", lines);
  const EphemerisTargets targets = CollectEphemerisTargets(s.selected);
  // The times are gathered in target order, set by set. The same targets are passed on with the
  // records, so record 3 belongs to the first entry of the second set.
  for (const auto& t : targets)
    for (double jd : CollectEntryTimes(*t.set)) run.job.julianDates.push_back(jd);
  const LocalEphemerisOutcome outcome = run.Run();
  ASSERT_EQ(outcome.error, "");
  ASSERT_EQ(outcome.records.size(), 5u);
  EXPECT_FALSE(ApplyResultRecords(s.session, targets, outcome.records, 0.15));
  int k = 0;
  for (int set = 0; set < 2; ++set)
    for (auto& entry : s.session.sets[set]->entries) {
      SCOPED_TRACE(k);
      EXPECT_EQ(entry->distEarth, given[k]);
      EXPECT_EQ(entry->distSun, 1.2);
      EXPECT_EQ(entry->phase, 45);
      EXPECT_EQ(entry->altitude, 35);
      EXPECT_EQ(entry->motionRate, 1.5);
      EXPECT_EQ(entry->motionPa, 275);
      EXPECT_EQ(entry->hasJdLtc, 1);
      EXPECT_EQ(entry->hasReducedMag, 1);
      // Light needs about 499 seconds per AU. At 0.8 AU that is 399.2 seconds, or 0.00462 days,
      // taken off the entry's own time.
      EXPECT_DOUBLE_EQ(entry->jdLtc, entry->jd - given[k] * 499.0 / 86400.0);
      ++k;
    }
  // About 0.00462 days at 0.8 AU.
  EXPECT_NEAR(s.Entry(0, 0).jd - s.Entry(0, 0).jdLtc, 0.00462, 0.00001);
  // One line that is not empty is expected for each of the five entries.
  std::ifstream times(run.folder.path() / "requested_jd.txt");
  int count = 0;
  for (std::string line; std::getline(times, line);) count += !line.empty();
  EXPECT_EQ(count, 5);

  ResetEntryEphemeris(s.Entry(0, 0));
  EXPECT_EQ(s.Entry(0, 0).hasJdLtc, 0);
  EXPECT_EQ(s.Entry(0, 0).distEarth, 0);
}

// A run that never ends and one with a bad exit code give the same message. A run that finishes
// but leaves an unusable result gives the other one.
TEST(EphemerisAttachTest, FailuresOfTheLocalRun) {
  const struct {
    const char* what;
    const char* file;
    const char* text;
    const char* error;
  } cases[] = {
      {"never ends", "standin_hang", "", "ApplyObject: Unable to invoke Find_Orb"},
      {"exit code 3", "standin_exit.txt", "3", "ApplyObject: Unable to invoke Find_Orb"},
      {"no result", "standin_cut.txt", "2", "ApplyObject: Failed to load Find_Orb results"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case keeps one case's steering file from acting on the next.
    StandinRun run;
    run.job.julianDates = {2460300.25};
    // The short limit keeps the case that never ends to about a second.
    run.job.limitMs = 1000;
    run.Steer(c.file, c.text);
    const LocalEphemerisOutcome outcome = run.Run();
    EXPECT_TRUE(outcome.records.empty());
    EXPECT_EQ(outcome.error, c.error);
  }
}

TEST(EphemerisAttachTest, AResultShorterThanItsCountFillsTheFirstEntriesAndSaysSo) {
  Session s;
  StandinRun run;
  // Only the number of times matters here: the entries lie near JD 2460300, yet they still get the
  // records, because pairing goes by position.
  run.job.julianDates = {1, 2, 3, 4, 5};
  // The length is 8 + 936 + 100 = 1044 bytes: the head, three whole records of 312 bytes and a
  // part of a fourth, which is dropped.
  run.Steer("standin_cut.txt", std::to_string(8 + 3 * 312 + 100));
  const LocalEphemerisOutcome outcome = run.Run();
  ASSERT_EQ(outcome.records.size(), 3u);
  const EphemerisTargets targets = CollectEphemerisTargets(s.selected);
  // The message does not mean that nothing was applied. The three records fill the first set, and
  // the second set stays without distances.
  EXPECT_EQ(ApplyResultRecords(s.session, targets, outcome.records, 0.15),
            "LoadFindOrbResults: Unable to process all data elements");
  EXPECT_EQ(s.Entry(0, 2).distEarth, 9.9);
  EXPECT_EQ(s.Entry(1, 0).hasDistances, 0);
  EXPECT_EQ(ApplyResultRecords(s.session, {}, outcome.records, 0.15),
            "LoadFindOrbResults: listSelectedSets.size() < 1");
}

// The time is converted just as in SetWithEntries, so points and entries can be compared in
// seconds.
EphemerisPoint Point(double jd, double earth) {
  EphemerisPoint p;
  p.values[kEphTime] = (jd - 2440587.5) * 86400.0;
  p.values[kEphEarthDistance] = earth;
  return p;
}

TEST(EphemerisAttachTest, OnlinePointsGoToTheEntriesTheyWereAskedFor) {
  Session s;
  const EphemerisTargets targets = CollectEphemerisTargets(s.selected);
  // The selection changes while the request is out: the answer still goes to its own entries.
  s.session.sets.push_back(SetWithEntries(3, {2460400.0}));
  std::vector<EphemerisPoint> points;
  // All five points carry JD 0, far from any entry, so a match by time could not give these
  // results.
  for (int k = 0; k < 5; ++k) points.push_back(Point(0, 0.5 + 0.1 * k));
  EXPECT_FALSE(ApplyOnlinePoints(s.session, targets, points, 0.15));
  EXPECT_DOUBLE_EQ(s.Entry(1, 1).distEarth, 0.9);
  EXPECT_EQ(s.session.sets[2]->entries[0]->hasDistances, 0);

  // The count is checked before anything is written: with four points for five entries even the
  // first entry stays empty.
  Session fresh;
  points.pop_back();
  const auto refused =
      ApplyOnlinePoints(fresh.session, CollectEphemerisTargets(fresh.selected), points, 0.15);
  ASSERT_TRUE(refused);
  EXPECT_NE(refused->find("4 points for 5 entries"), std::string::npos);
  EXPECT_EQ(fresh.Entry(0, 0).hasDistances, 0);
  // A set deleted meanwhile is passed over.
  Session gone;
  const EphemerisTargets before = CollectEphemerisTargets(gone.selected);
  // The erased set still uses up its three points. The last two go to the remaining set, now at
  // index 0, so its second entry gets the fifth point, 2.0.
  gone.session.sets.erase(gone.session.sets.begin());
  points.push_back(Point(0, 2.0));
  EXPECT_FALSE(ApplyOnlinePoints(gone.session, before, points, 0.15));
  EXPECT_DOUBLE_EQ(gone.session.sets[0]->entries[1]->distEarth, 2.0);
}

TEST(EphemerisAttachTest, EphemerisTextNearestLineAndMalformedLines) {
  const TempDir dir;
  const auto path = dir.path() / "000_ephem.txt";
  // A valid line has exactly 18 numbers, the time and 17 values. The other two lines have 17 and
  // 19 and are passed over.
  std::string good = "2460300.25";
  for (int c = 1; c < 18; ++c) good += " " + std::to_string(c);
  std::ofstream(path) << good << "\n"
                      << "2460300.25 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\n"
                      << "2460300.25 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18\n";
  EXPECT_EQ(ReadEphemerisTextPoints(path.string()).size(), 1u);
  std::ofstream(path) << "2460300.25 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\n";
  Session s;
  // With no points at all the entries are left as they were.
  ApplyNearestPoints(*s.session.sets[0], ReadEphemerisTextPoints(path.string()), 0.15);
  EXPECT_EQ(s.Entry(0, 0).hasDistances, 0);
  // The entry at .27 is 0.01 days from the second point and 0.03 from the third, so it shares the
  // second point with the entry at .26.
  const EphemerisPoint points[] = {Point(2460300.24, 1.0), Point(2460300.26, 2.0),
                                   Point(2460300.30, 3.0)};
  ApplyNearestPoints(*s.session.sets[0], points, 0.15);
  EXPECT_EQ(s.Entry(0, 0).distEarth, 1.0);
  EXPECT_EQ(s.Entry(0, 1).distEarth, 2.0);
  EXPECT_EQ(s.Entry(0, 2).distEarth, 2.0);
  // Equal distances: the earlier line.
  EphemerisPoint early, late;
  early.values[kEphTime] = 900.0;
  early.values[kEphEarthDistance] = 4.0;
  late.values[kEphTime] = 1100.0;
  late.values[kEphEarthDistance] = 5.0;
  s.Entry(1, 0).midTime = 1000.0;
  // Both points are 100 seconds from the entry. The one that stands first in the list wins, even
  // though its time is the later.
  const EphemerisPoint tie[] = {late, early};
  ApplyNearestPoints(*s.session.sets[1], tie, 0.15);
  EXPECT_EQ(s.Entry(1, 0).distEarth, 5.0);
}

}  // namespace
