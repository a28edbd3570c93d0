// The automatic run with the fast tracker as a process: `varnu 1 <folder>` on nights of trailed
// movers, with the satellite match of the online compute service answering or unreachable.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "astrometry/zip_file.h"
#include "foundation/binary_io.h"
#include "orbits/designation_packing.h"
#include "orbits/fake_compute_service.h"
#include "orbits/known_object_settings.h"
#include "orbits/result_file_fixture.h"
#include "platform/process.h"
#include "review/auto_run_settings.h"
#include "shell/auto_run_process_test_support.h"
#include "shell/fast_night_test_set.h"
#include "tests/loopback_server.h"
#include "tests/test_paths.h"
#include "tests/test_support.h"
#include "tools/sample_night/sample_asteroid.h"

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
               const std::string& mpcorbLine, const std::string& serviceUrl) {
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

// The known object of elements crossing layout's field with an unknown mover (from start at
// (vx, vy) pixels per second): the satellite match clears both, the known-object match names
// the known one in the reports.
void ExpectTheKnownObjectNamed(const SampleElements& elements, fast_night::Layout layout,
                               FieldPixel start, double vx, double vy) {
  const std::string line = FormatMpcorbLine(elements).value_or("");
  ASSERT_FALSE(line.empty());
  const std::optional<fast_night::Mover> known = CentreOnOrbit(layout, line, kSite);
  ASSERT_TRUE(known);
  const fast_night::Mover unknown = fast_night::LinearMover(layout, start, vx, vy);
  NoSatelliteService service;
  FastNightRun run(layout, {*known, unknown}, line, service.Url());
  ASSERT_TRUE(run.night) << run.error;

  EXPECT_EQ(run.Run(), 0) << run.Log() << run.Errors();
  EXPECT_NE(run.Log().find(kCompleted), std::string::npos) << run.Log();
  EXPECT_EQ(service.uploads.size(), 1u);
  const std::string packed = PackDesignation(elements.designation).value_or("?");
  const std::string all = Text(run.Output() / "generated_obs_all.txt");
  const std::vector<std::string> knownLines =
      Observations(run.Output() / "generated_obs_only_known.txt");
  const std::vector<std::string> named =
      Observations(run.Output() / "generated_obs_only_known_with_designations.txt");
  const std::vector<std::string> unknownLines =
      Observations(run.Output() / "generated_obs_only_unknown.txt");
  ASSERT_GE(named.size(), 3u) << all << run.Log();
  for (const std::string& l : named) EXPECT_EQ(l.substr(5, 7), packed) << l;
  EXPECT_EQ(knownLines.size(), named.size());
  EXPECT_GE(unknownLines.size(), 3u) << all;
  EXPECT_EQ(Observations(run.Output() / "generated_obs_all.txt").size(),
            knownLines.size() + unknownLines.size());
}

// A known near-Earth object at 18"/min.
TEST_F(AutoRunFastProcessTest, AKnownNearEarthObjectIsReportedUnderItsDesignation) {
  fast_night::Layout layout;
  layout.camera.scale = 1.5;
  layout.camera.rotation = 0.2;
  ExpectTheKnownObjectNamed(kNearEarthObject, layout, {700.0, 250.0, 0}, -0.1, 0.2);
}

// A known main-belt asteroid trailed by long exposures on a fine scale.
TEST_F(AutoRunFastProcessTest, AKnownMainBeltAsteroidIsReportedUnderItsDesignation) {
  fast_night::Layout layout;
  layout.camera.scale = 0.4;
  layout.camera.rotation = 0.2;
  layout.exposure = 330.0;
  layout.interval = 340;
  ExpectTheKnownObjectNamed(kMainBeltAsteroid, layout, {300.0, 700.0, 0}, 0.02, -0.01);
}

// Two satellites at 600"/min, one through five frames and one through two, and no service to
// match them: the first is listed with the reason instead of going into the reports, the
// second (a two-hit track below the default minimum confidence) is counted as dropped.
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
  FastNightRun run(layout, {through, brief}, line, "http://127.0.0.1:9");
  ASSERT_TRUE(run.night) << run.error;

  EXPECT_EQ(run.Run(), 0) << run.Log() << run.Errors();
  const std::string log = run.Log();
  EXPECT_NE(log.find(kCompleted), std::string::npos) << log;
  EXPECT_TRUE(Observations(run.Output() / "generated_obs_all.txt").empty())
      << Text(run.Output() / "generated_obs_all.txt");
  const std::string kept = "CreateObservations: Track 0 (";
  const std::string reason =
      "kept out of the minor-planet reports: the satellite match could not run (no satellite "
      "list from the online service: ";
  for (const std::string& text : {log, run.Errors()}) {
    const std::size_t at = text.find(kept);
    ASSERT_NE(at, std::string::npos) << text;
    EXPECT_NE(text.find("\"/min, PA 270.", at), std::string::npos) << text;
    EXPECT_NE(text.find(reason, at), std::string::npos) << text;
  }
  EXPECT_NE(log.find("FilterFastTracksForRun: 1 track(s) below the minimum confidence 'Med' "
                     "dropped, 0 past the maximum of 5 dropped, 1 kept"),
            std::string::npos)
      << log;
  // The track lists keep it.
  EXPECT_EQ(Lines(Text(run.Output() / "tracks_ascii_all.csv")).size(), 2u)
      << Text(run.Output() / "tracks_ascii_all.csv");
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
