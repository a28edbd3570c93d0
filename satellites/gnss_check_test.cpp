#include "satellites/gnss_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/paths.h"
#include "tests/test_support.h"

namespace {

constexpr const char* kModule = "https://gnss.example/module";

IodSiteObservation Observation(int index, double time, int site = 0) {
  IodSiteObservation o;
  o.index = index;
  o.siteIndex = site;
  o.time = time;
  o.siteLatitude = 28.5;
  o.siteLongitude = -81.25;
  o.siteElevation = 12.0;
  o.rightAscension = 150.125;
  o.declination = -20.5;
  o.magnitude = 5.5;
  return o;
}

// The first entry names the satellite, the second holds index, cross-track and along-track.
void AddPair(std::vector<SatEntry>& results, const std::string& satellite, const std::string& index,
             const std::string& cross, const std::string& along) {
  results.push_back(MakeTleOnlyEntry(satellite, satellite + " line 1", satellite + " line 2"));
  results.push_back(MakeTleOnlyEntry(index, cross, along));
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << "text does not end in CR LF";
  return lines;
}

TEST(GnssCheckTest, RequestFileListsObservationsInListOrder) {
  varnu::test::ScopedDataDir data;
  std::vector<IodSiteObservation> observations = {Observation(4, 1700000100.25, 0),
                                                  Observation(1, 1700000000.5, 1)};
  observations[1].siteLongitude = 151.5;
  GnssRequestSummary summary;
  ASSERT_TRUE(SaveGnssRequestFile(observations, summary));
  EXPECT_EQ(summary.count, 2);
  EXPECT_DOUBLE_EQ(summary.span, 99.75);
  const auto bytes =
      varnu::test::ReadFileBytes(DataFolderFile("/tle_propagator/000-request-tle-gen.txt"));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
            "131071\n\r\n2\r\n"
            "###OBS###,0,4,0,1700000100.250000000,28.500000000,-81.250000000,12.000000000,"
            "150.125000000000,-20.500000000000,5.500000000\r\n"
            "###OBS###,1,1,1,1700000000.500000000,28.500000000,151.500000000,12.000000000,"
            "150.125000000000,-20.500000000000,5.500000000\r\n");
}

TEST(GnssCheckTest, RefusalsOfSpanAndCount) {
  struct Case {
    double span;
    int count;
    const char* refusal;  // null: accepted
  } cases[] = {
      {86400.0, 1, nullptr},
      {86400.5, 1, "Observations must not span more than 1 day"},
      {0.0, 0, "Please provide at least one observation"},
      {10.0, 1000, nullptr},
      {10.0, 1001, "Please provide no more than 1000 observations."},
  };
  for (const Case& c : cases) {
    const auto refusal = GnssRequestRefusal({c.span, c.count});
    if (c.refusal)
      EXPECT_EQ(refusal, c.refusal) << c.span << " " << c.count;
    else
      EXPECT_FALSE(refusal) << *refusal;
  }
  // The span is measured from the file's own times, the count from the list.
  std::vector<IodSiteObservation> many;
  for (int i = 0; i < 1001; ++i) many.push_back(Observation(i, 1.7e9 + i));
  GnssRequestSummary summary;
  GnssRequestText(many, summary);
  EXPECT_EQ(GnssRequestRefusal(summary), "Please provide no more than 1000 observations.");
  std::vector<IodSiteObservation> wide = {Observation(0, 1.7e9), Observation(1, 1.7e9 + 86400.5)};
  GnssRequestText(wide, summary);
  EXPECT_EQ(GnssRequestRefusal(summary), "Observations must not span more than 1 day");
}

TEST(GnssCheckTest, OnePairGivesItsValuesWithNoSpread) {
  std::vector<SatEntry> results;
  AddPair(results, "GPS BIIR-2", "3", "0.5", "-0.2");
  const std::vector<IodSiteObservation> observations = {Observation(3, 1.7e9)};
  const std::vector<std::string> lines = Lines(GnssCheckReport(results, observations, kModule));
  const std::vector<std::string> expected = {
      "Cross-track  |  Along-track  |    Matched Satellite",
      "-------------+---------------+-------------------------------------------------",
      "   0.5000    |    -0.2000    |  [GPS BIIR-2] [GPS BIIR-2 line 1] [GPS BIIR-2 line 2]",
      "",
      "1 observations found (1 matched)",
      "Avg cross-track:  0.5000 +/-  0.0000\"",
      "Avg along-track (timing): -0.2000 +/-  0.0000 seconds",
      "Negative along-track errors mean your clock was 'ahead' of the actual time.",
      "In other words, the times reported in the astrometry are later than the positions",
      "that the GNSS satellites would indicate.",
      "",
      "The above output is derived from a modified version of the GNSS astrometry module.",
      "The original GNSS astrometry module can be found here:",
      kModule,
  };
  EXPECT_EQ(lines, expected);
}

TEST(GnssCheckTest, TableSortsKnownObservationsAndAveragesBelowTheLimit) {
  std::vector<SatEntry> results;
  AddPair(results, "NAV B", "7", "3.0", "0.4");
  AddPair(results, "NOT FOUND", "2", "1.0", "0.2");
  AddPair(results, "NAV C", "5", "1500.0", "9.0");  // listed, not averaged
  AddPair(results, "NAV D", "99", "2.0", "0.3");    // no such observation: averaged only
  // An entry without texts is skipped but keeps its place: the next one is read as values,
  // under the satellite named last.
  results.push_back(SatEntry{});
  results.push_back(MakeTleOnlyEntry("7", "40.0", "1.0"));
  const std::vector<IodSiteObservation> observations = {
      Observation(2, 1.7e9), Observation(5, 1.7e9), Observation(7, 1.7e9)};
  const std::vector<std::string> lines = Lines(GnssCheckReport(results, observations, kModule));
  ASSERT_GE(lines.size(), 11u);
  EXPECT_EQ(lines[2], "     ---     |      ---      |       No matching satellite found");
  EXPECT_EQ(lines[3], "  1500.0000    |     9.0000    |  [NAV C] [NAV C line 1] [NAV C line 2]");
  EXPECT_EQ(lines[4], "   3.0000    |     0.4000    |  [NAV B] [NAV B line 1] [NAV B line 2]");
  EXPECT_EQ(lines[5], "  40.0000    |     1.0000    |  [NAV D] [NAV D line 1] [NAV D line 2]");
  EXPECT_EQ(lines[6], "");
  EXPECT_EQ(lines[7], "3 observations found (4 matched)");
  // Cross-track 3, 1, 2, 40: mean 11.5, deviation with n - 1.
  EXPECT_EQ(lines[8], "Avg cross-track: 11.5000 +/- 19.0175\"");
  EXPECT_EQ(lines[9], "Avg along-track (timing):  0.4750 +/-  0.3594 seconds");
}

TEST(GnssCheckTest, NoUsableResultsGiveZeroAverages) {
  std::vector<SatEntry> results;
  AddPair(results, "NAV", "0", "1000", "0.1");
  const std::vector<std::string> lines = Lines(GnssCheckReport(results, {}, kModule));
  EXPECT_EQ(lines.at(3), "0 observations found (0 matched)");
  EXPECT_EQ(lines.at(4), "Avg cross-track:  0.0000 +/-  0.0000\"");
  EXPECT_EQ(lines.at(5), "Avg along-track (timing):  0.0000 +/-  0.0000 seconds");
}

TEST(GnssCheckTest, ThreadDeliversOnlyASuccessAndAlwaysFinishes) {
  for (const bool succeeds : {true, false}) {
    std::vector<std::string> events;
    GnssCheckHooks hooks;
    hooks.compute = [&](ArtSatRequest& r) {
      events.push_back("compute " + std::to_string(r.kind) + " " + std::to_string(r.times.size()));
      AddPair(r.results, "NAV", "0", "1", "1");
      return succeeds;
    };
    hooks.log = [&](std::string text) { events.push_back(std::move(text)); };
    hooks.deliver = [&](ArtSatRequest& r) {
      events.push_back("deliver " + std::to_string(r.results.size()));
    };
    hooks.finished = [&] { events.push_back("finished"); };
    GnssCheckThread(MakeGnssCheckRequest(), hooks);
    std::vector<std::string> expected = {"Checking GNSS astrometry...", "compute 107 1"};
    if (succeeds) {
      expected.push_back("GNSS astrometry check complete.");
      expected.push_back("deliver 2");
    }
    expected.push_back("finished");
    EXPECT_EQ(events, expected);
  }
}

}  // namespace
