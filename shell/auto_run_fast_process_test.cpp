// The automatic run with the fast tracker as a process: `varnu 1 <folder>` on nights of trailed
// movers, with the satellite match of the online compute service answering or unreachable.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "astrometry/zip_file.h"
#include "foundation/binary_io.h"
#include "foundation/printf_text.h"
#include "orbits/designation_packing.h"
#include "orbits/fake_compute_service.h"
#include "orbits/known_object_settings.h"
#include "orbits/result_file_fixture.h"
#include "platform/process.h"
#include "reports/iod_line.h"
#include "shell/auto_run_process_test_support.h"
#include "shell/fast_night_test_set.h"
#include "tests/loopback_server.h"
#include "tests/test_paths.h"
#include "tests/test_support.h"
#include "tools/sample_night/sample_asteroid.h"
#include "tracker/auto_run_settings.h"

namespace {

namespace fs = std::filesystem;
using namespace varnu::test;
using namespace auto_run_process;

// The sample night's observatory.
constexpr GeodeticSite kSite{60.0, 40.0, 800.0};

// The observation lines of an 80-column report: the night's date in columns 16 to 25.
std::vector<std::string> Observations(const fs::path& report) {
  std::vector<std::string> lines;
  for (const std::string& line : Lines(Text(report)))
    if (line.size() >= 80 && line.substr(15, 10) == "2024 03 01") lines.push_back(line);
  return lines;
}

// A near-Earth object that passes the Earth at about a twentieth of an AU on the night.
const SampleElements kNearEarthObject{.designation = "2024 DR5",
                                      .H = 22.0,
                                      .meanAnomaly = 53.4,
                                      .perihelion = 303.5,
                                      .node = 159.4,
                                      .inclination = 20.0,
                                      .eccentricity = 0.0167,
                                      .semiMajorAxis = 1.0};

// A main-belt asteroid near opposition, moving at about 0.7"/min.
const SampleElements kMainBeltAsteroid{.designation = "2017 BM12",
                                       .H = 16.0,
                                       .meanAnomaly = 159.1,
                                       .perihelion = 0.0,
                                       .node = 0.0,
                                       .inclination = 3.0,
                                       .eccentricity = 0.05,
                                       .semiMajorAxis = 2.3};

// A night of trailed movers in its own folder, with the sample night's data folder set for
// the fast tracker and the online compute service at serviceUrl.
struct FastNightRun {
  TempDir dir;
  fs::path data = dir.path() / "data";
  std::optional<SampleNight> night;
  std::string error;

  FastNightRun(const fast_night::Layout& layout, const std::vector<fast_night::Mover>& movers,
               const std::string& mpcorbLine, const std::string& serviceUrl,
               std::optional<std::int32_t> minConfidence = std::nullopt) {
    night = fast_night::WriteNight(dir.path() / "night", layout, movers, mpcorbLine, error);
    if (!night) return;
    fs::create_directories(data);
    ScopedEnv env("VARNU_DATA_DIR", data.c_str());
    SampleNightOptions options;
    options.withSolution = true;
    options.express = false;
    AutoRunSettings s;
    if (!WriteSampleDataFolder(*night, options, error) || !LoadAutoRunSettings(s)) {
      night.reset();
      return;
    }
    s.bits = kAutoRunBitFast;
    s.limitSpeed = false;
    s.skipSnapshots = true;
    if (minConfidence) s.minConfidence = *minConfidence;
    if (!SaveAutoRunSettings(s)) night.reset();
    std::ofstream(data / "service_hosts.txt") << "orbit_service=" << serviceUrl << "\n";
  }
  fs::path Output() const { return night->obsFolder.string() + "_o"; }
  std::string Log() const { return Text(night->obsFolder.parent_path() / "log_varnu.txt"); }
  std::string Errors() const { return Text(dir.path() / "stderr.txt"); }

  // Runs `varnu 1` over the night; its exit code.
  int Run() const {
    platform::Process varnu = StartAutoRun(data, dir.path(), night->obsFolder);
    EXPECT_TRUE(varnu.started()) << varnu.error();
    EXPECT_TRUE(varnu.Wait(15 * 60 * 1000)) << Log();
    return varnu.exitCode();
  }
};

using AutoRunFastProcessTest = AutoRunProcessFixture;

// The service's answer of no satellite near the field (one block of none), packed as it sends
// it.
std::string NoSatellites(const TempDir& dir) {
  const fs::path plain = dir.path() / "no_satellites.dat", packed = dir.path() / "no_sat.gz";
  ByteWriter none;
  none.Int32(0x1ffff);
  none.Int32(0);  // satellites
  none.Int32(1);  // places of each
  ResultFileParts parts;
  parts.kind = 700;
  parts.blocks = {none.Take()};
  WriteFileBytes(plain, ResultFileBytes(parts));
  EXPECT_TRUE(
      ZipFile(plain.string(), packed.string(), true, {}, {.folder = BinDir() + "/bin/000_misc"}));
  const std::vector<unsigned char> bytes = ReadFileBytes(packed);
  return {bytes.begin(), bytes.end()};
}

// The online compute service answering that no satellite is near the field.
struct NoSatelliteService : FakeComputeService {
  TempDir files;
  NoSatelliteService() { result = NoSatellites(files); }
};

// The compute service's satellite list: none near the field, or no service at all.
enum class SatelliteList { kNoneNear, kUnreachable };

constexpr const char* kNoService = "http://127.0.0.1:9";

// The log's line for track i kept out of the minor-planet reports; empty when there is none.
std::string KeptOutLine(const std::string& log, int i) {
  const std::size_t at = log.find(PrintfText("CreateObservations: Track %i (", i));
  if (at == std::string::npos) return "";
  return log.substr(at, log.find_first_of("\r\n", at) - at);
}

// Offline: the unknown mover is the one track kept out, with its reason, its observations in
// the report of the tracks no satellite list cleared.
void ExpectTheUnknownMoverNotCleared(const FastNightRun& run) {
  const std::string log = run.Log();
  const std::vector<std::string> notCleared =
      Observations(run.Output() / "generated_obs_not_cleared.txt");
  ASSERT_GE(notCleared.size(), 3u) << log;
  for (const std::string& l : notCleared) EXPECT_EQ(l.substr(5, 1), "C") << l;
  int keptOut = 0;
  for (int i = 0; i < 5; ++i) {
    const std::string kept = KeptOutLine(log, i);
    if (kept.empty()) continue;
    ++keptOut;
    EXPECT_NE(kept.find("kept out of the minor-planet reports: the satellite match could not run "
                        "(no satellite list from the online service: "),
              std::string::npos)
        << kept;
    EXPECT_TRUE(kept.ends_with("; its observations in generated_obs_not_cleared.txt")) << kept;
    EXPECT_NE(run.Errors().find(kept), std::string::npos) << run.Errors();
  }
  EXPECT_EQ(keptOut, 1) << log;
  EXPECT_FALSE(fs::exists(run.Output() / "probable_satellites.txt"));
}

struct KnownNight {
  const char* name;
  SampleElements elements;
  double scale;  // arcseconds per pixel
  double exposure;
  int interval;
  FieldPixel start;  // the unknown mover's, at (vx, vy) pixels per second
  double vx, vy;
};

void PrintTo(const KnownNight& night, std::ostream* out) {
  *out << night.name;
}

// A known object crossing the field with an unknown slow mover. The known-object match names the
// known one in the reports whether or not the satellite match ran; the unknown one goes to the
// minor-planet reports when the satellite match cleared it, else to a report of its own.
class KnownObjectNight
    : public AutoRunFastProcessTest,
      public ::testing::WithParamInterface<std::tuple<KnownNight, SatelliteList>> {};

TEST_P(KnownObjectNight, TheKnownObjectIsReportedUnderItsDesignation) {
  const auto& [c, satellites] = GetParam();
  fast_night::Layout layout;
  layout.camera.scale = c.scale;
  layout.camera.rotation = 0.2;
  layout.exposure = c.exposure;
  layout.interval = c.interval;
  const std::string line = FormatMpcorbLine(c.elements).value_or("");
  ASSERT_FALSE(line.empty());
  const std::optional<fast_night::Mover> known = CentreOnOrbit(layout, line, kSite);
  ASSERT_TRUE(known);
  const fast_night::Mover unknown = fast_night::LinearMover(layout, c.start, c.vx, c.vy);
  const bool online = satellites == SatelliteList::kNoneNear;
  NoSatelliteService service;
  FastNightRun run(layout, {*known, unknown}, line, online ? service.Url() : kNoService);
  ASSERT_TRUE(run.night) << run.error;

  EXPECT_EQ(run.Run(), 0) << run.Log() << run.Errors();
  const std::string log = run.Log();
  EXPECT_NE(log.find(kCompleted), std::string::npos) << log;
  EXPECT_EQ(service.uploads.size(), online ? 1u : 0u);
  const std::string packed = PackDesignation(c.elements.designation).value_or("?");
  const std::string all = Text(run.Output() / "generated_obs_all.txt");
  const std::vector<std::string> knownLines =
      Observations(run.Output() / "generated_obs_only_known.txt");
  const std::vector<std::string> named =
      Observations(run.Output() / "generated_obs_only_known_with_designations.txt");
  const std::vector<std::string> unknownLines =
      Observations(run.Output() / "generated_obs_only_unknown.txt");
  ASSERT_GE(named.size(), 3u) << all << log;
  for (const std::string& l : named) EXPECT_EQ(l.substr(5, 7), packed) << l;
  EXPECT_EQ(knownLines.size(), named.size());
  EXPECT_EQ(Observations(run.Output() / "generated_obs_all.txt").size(),
            knownLines.size() + unknownLines.size());
  if (online) {
    EXPECT_GE(unknownLines.size(), 3u) << all;
    EXPECT_FALSE(fs::exists(run.Output() / "generated_obs_not_cleared.txt"));
  } else {
    EXPECT_TRUE(unknownLines.empty()) << all;
    ExpectTheUnknownMoverNotCleared(run);
  }
}

// A near-Earth object at 18"/min; a main-belt asteroid at 0.7"/min trailed by long exposures on
// a fine scale.
const KnownNight kKnownNights[] = {
    {"NearEarthObject", kNearEarthObject, 1.5, 60.0, 120, {700.0, 250.0, 0}, -0.1, 0.2},
    {"MainBeltAsteroid", kMainBeltAsteroid, 0.4, 330.0, 340, {300.0, 700.0, 0}, 0.02, -0.01}};

INSTANTIATE_TEST_SUITE_P(
    AutoRunFastProcessTest, KnownObjectNight,
    ::testing::Combine(::testing::ValuesIn(kKnownNights),
                       ::testing::Values(SatelliteList::kNoneNear, SatelliteList::kUnreachable)),
    [](const auto& info) {
      const bool offline = std::get<1>(info.param) == SatelliteList::kUnreachable;
      return std::string(std::get<0>(info.param).name) + (offline ? "Offline" : "");
    });

// The IOD lines of the probable satellites' list.
std::vector<IodLineReading> IodLines(const fs::path& list) {
  std::vector<IodLineReading> read;
  for (const std::string& line : Lines(Text(list)))
    if (const auto reading = ParseIodLine(line)) read.push_back(*reading);
  return read;
}

// Two satellites at 600"/min, one through five frames and one through two, and no service to
// match them: the first is listed as a probable satellite with the reason instead of going into
// the reports, the second (a two-hit track below the default minimum confidence) is counted as
// dropped.
TEST_F(AutoRunFastProcessTest, TracksTheSatelliteMatchCouldNotClearStayOutOfTheReports) {
  fast_night::Layout layout;
  layout.camera.scale = 7.0;
  layout.camera.centre = {150.0 * kRadiansPerDegree, 20.0 * kRadiansPerDegree};
  const double step = 600.0 / 60.0 / layout.camera.scale;  // pixels per second
  fast_night::Mover through =
      fast_night::LinearMover(layout, {150.0 - 240.0 * step, 300.0, 0}, step, 0.0);
  through.firstFrame = 2;
  through.lastFrame = 6;
  fast_night::Mover brief =
      fast_night::LinearMover(layout, {800.0 + 720.0 * step, 720.0, 0}, -step, 0.0);
  brief.firstFrame = 6;
  brief.lastFrame = 7;
  const std::string line = FormatMpcorbLine(SampleExcerpt()[0]).value_or("");
  FastNightRun run(layout, {through, brief}, line, kNoService);
  ASSERT_TRUE(run.night) << run.error;

  EXPECT_EQ(run.Run(), 0) << run.Log() << run.Errors();
  const std::string log = run.Log();
  EXPECT_NE(log.find(kCompleted), std::string::npos) << log;
  EXPECT_TRUE(Observations(run.Output() / "generated_obs_all.txt").empty())
      << Text(run.Output() / "generated_obs_all.txt");
  const std::string kept = KeptOutLine(log, 0);
  EXPECT_NE(kept.find("\"/min, PA 270."), std::string::npos) << log;
  EXPECT_NE(kept.find("kept out of the minor-planet reports: the satellite match could not run "
                      "(no satellite list from the online service: "),
            std::string::npos)
      << kept;
  EXPECT_TRUE(kept.ends_with(
      "and it moves faster than 300\"/min; listed in probable_satellites.txt as a probable "
      "artificial satellite"))
      << kept;
  EXPECT_NE(run.Errors().find(kept), std::string::npos) << run.Errors();
  EXPECT_NE(log.find("FilterFastTracksForRun: 1 track(s) below the minimum confidence 'Med' "
                     "dropped, 0 past the maximum of 5 dropped, 1 kept"),
            std::string::npos)
      << log;
  // Too fast for the report of the tracks the satellite match could not clear.
  EXPECT_FALSE(fs::exists(run.Output() / "generated_obs_not_cleared.txt"));
  const fs::path listed = run.Output() / "probable_satellites.txt";
  EXPECT_TRUE(Text(listed).starts_with("Track 0 (C00000): 6")) << Text(listed);
  EXPECT_EQ(IodLines(listed).size(), 5u) << Text(listed);
  // The track lists keep it.
  EXPECT_EQ(Lines(Text(run.Output() / "tracks_ascii_all.csv")).size(), 2u)
      << Text(run.Output() / "tracks_ascii_all.csv");
}

// A 600"/min streak (two 500-pixel trails) that the satellite list cannot name: listed as a
// probable satellite with its IOD lines at the trails' middles, out of the minor-planet reports,
// its observations in its track folder for a report by hand.
TEST_F(AutoRunFastProcessTest, AFastUnknownStreakIsListedAsAProbableSatellite) {
  fast_night::Layout layout;
  layout.camera.scale = 1.0;
  layout.camera.rotation = 0.2;
  layout.camera.centre = {150.0 * kRadiansPerDegree, 20.0 * kRadiansPerDegree};
  layout.exposure = 50.0;
  layout.interval = 60;
  const double step = 600.0 / 60.0 / layout.camera.scale / std::sqrt(2.0);  // pixels per second
  fast_night::Mover streak =
      fast_night::LinearMover(layout, {200.0 - 300.0 * step, 200.0 - 300.0 * step, 0}, step, step);
  streak.firstFrame = 5;
  streak.lastFrame = 6;
  streak.magnitude = 9.0;
  NoSatelliteService service;
  const std::string line = FormatMpcorbLine(SampleExcerpt()[0]).value_or("");
  // Two hits make a track of low confidence at best.
  FastNightRun run(layout, {streak}, line, service.Url(), 2);
  ASSERT_TRUE(run.night) << run.error;

  EXPECT_EQ(run.Run(), 0) << run.Log() << run.Errors();
  const std::string log = run.Log();
  EXPECT_NE(log.find(kCompleted), std::string::npos) << log;
  EXPECT_EQ(service.uploads.size(), 1u);
  for (const char* report : {"generated_obs_all.txt", "generated_obs_only_unknown.txt"})
    EXPECT_TRUE(Observations(run.Output() / report).empty()) << Text(run.Output() / report);
  EXPECT_FALSE(fs::exists(run.Output() / "generated_obs_not_cleared.txt"));
  const std::string kept = KeptOutLine(log, 0);
  EXPECT_TRUE(kept.ends_with(
      "kept out of the minor-planet reports: no satellite list named it and it moves faster "
      "than 300\"/min; listed in probable_satellites.txt as a probable artificial satellite"))
      << log;
  EXPECT_NEAR(std::atof(kept.substr(kept.find('(') + 1).c_str()), 600.0, 30.0) << kept;
  const fs::path listed = run.Output() / "probable_satellites.txt";
  EXPECT_TRUE(Text(listed).starts_with("Track 0 (C00000): ")) << Text(listed);
  const std::vector<IodLineReading> iod = IodLines(listed);
  ASSERT_EQ(iod.size(), 2u) << Text(listed);
  for (std::size_t i = 0; i < iod.size(); ++i) {
    const int k = streak.firstFrame + static_cast<int>(i);
    SCOPED_TRACE(k);
    const FieldPixel a = streak.from[std::size_t(k)], b = streak.to[std::size_t(k)];
    const Sky middle = CameraSky(layout.camera, {(a.x + b.x) / 2, (a.y + b.y) / 2, 0});
    const double ra = iod[i].angles.rightAscension * kRadiansPerDegree;
    const double dec = iod[i].angles.declination * kRadiansPerDegree;
    const double arcsec = 3600.0 / kRadiansPerDegree;
    EXPECT_NEAR((ra - middle.ra) * std::cos(dec) * arcsec, 0.0, 2.0);
    EXPECT_NEAR((dec - middle.dec) * arcsec, 0.0, 2.0);
    EXPECT_NEAR(iod[i].time, static_cast<double>(layout.Time(k)), 1.0);
  }
  EXPECT_TRUE(fs::exists(run.Output() / "tracks/t00000/observations.obs"));
}

// A known near-Earth object on a night whose MPCORB.DAT is gone and cannot be downloaded, with
// no custom element file: the run goes on with its tracks unnamed, says so and ends.
TEST_F(AutoRunFastProcessTest, WithoutAnyElementFileTheRunEndsWithItsTracksUnnamed) {
  fast_night::Layout layout;
  layout.camera.scale = 1.5;
  layout.camera.rotation = 0.2;
  const std::string line = FormatMpcorbLine(kNearEarthObject).value_or("");
  ASSERT_FALSE(line.empty());
  const std::optional<fast_night::Mover> known = CentreOnOrbit(layout, line, kSite);
  ASSERT_TRUE(known);
  NoSatelliteService service;
  FastNightRun run(layout, {*known}, line, service.Url());
  ASSERT_TRUE(run.night) << run.error;
  FailingMpc mpc;
  ASSERT_NO_FATAL_FAILURE(RemoveMpcorb(run.data));
  std::ofstream(run.data / "service_hosts.txt") << "orbit_service=" << service.Url() << "\n"
                                                << mpc.HostLines();

  EXPECT_EQ(run.Run(), 0) << run.Log() << run.Errors();
  EXPECT_GT(mpc.asked.load(), 0);
  EXPECT_NE(run.Log().find(kCompleted), std::string::npos) << run.Log();
  const std::string log = run.Log(), said = "known-object match ran without an element file";
  EXPECT_NE(run.Errors().find(said), std::string::npos) << run.Errors();
  // Said once: the run goes on once.
  EXPECT_EQ(log.find(said, log.find(said) + 1), std::string::npos) << log;
  EXPECT_TRUE(
      Observations(run.Output() / "generated_obs_only_known_with_designations.txt").empty());
  EXPECT_GE(Observations(run.Output() / "generated_obs_all.txt").size(), 3u) << run.Log();
}

}  // namespace
