// The automatic run as a process: `varnu 1 <folder>` on a generated night of twelve solved
// frames with a catalog and known objects, and runs killed in the middle.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "astrometry/plate_solve_settings.h"
#include "astrometry/plate_solve_test_service.h"
#include "orbits/find_orb_config.h"
#include "orbits/known_object_settings.h"
#include "orbits/local_find_orb_run.h"
#include "orbits/orbit_result_fixture.h"
#include "platform/process.h"
#include "reports/obs_record.h"
#include "review/express_mode_settings.h"
#include "shell/auto_run_process_test_support.h"
#include "tests/find_orb_standin.h"
#include "tests/loopback_server.h"
#include "tests/python_oracle.h"
#include "tests/test_paths.h"
#include "tests/test_support.h"
#include "tools/sample_night/sample_night.h"
#include "tracker/auto_run_settings.h"
#include "tracker/track_file.h"

namespace {

namespace fs = std::filesystem;
using namespace varnu::test;
using namespace auto_run_process;

constexpr const char* kCsvHeader =
    "track_no,calcSpeed,calcPA,obj_num,obj_name,obj_dist,X,Y,qual,conf";

// Every file under folder with its bytes.
std::map<std::string, std::string> Contents(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files[fs::relative(entry.path(), folder).string()] = Text(entry);
  return files;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
  if (!line.empty() && line.back() == ',') fields.emplace_back();
  return fields;
}

// A night in a folder of its own with its data folder beside it; the run's processes get both.
struct RunFolder {
  TempDir dir;
  fs::path data = dir.path() / "data";
  std::optional<SampleNight> night;
  std::string error;
  std::map<std::string, std::string> inputs;

  // By default the frames carry their solutions and the tracker starts at once.
  static SampleNightOptions SolvedNight() {
    SampleNightOptions options;
    options.withSolution = true;
    options.express = false;
    return options;
  }
  explicit RunFolder(const SampleNightOptions& options = SolvedNight()) {
    night = WriteSampleNight(dir.path() / "night", options, error);
    fs::create_directories(data);
    ScopedEnv env("VARNU_DATA_DIR", data.c_str());
    if (night && WriteSampleDataFolder(*night, options, error)) inputs = Contents(night->obsFolder);
  }
  fs::path Output() const { return night->obsFolder.string() + "_o"; }
  fs::path ParentLog() const { return night->obsFolder.parent_path() / "log_varnu.txt"; }
  fs::path DataLog() const { return data / "auto_run" / "log_varnu.txt"; }

  platform::Process Start() const { return StartAutoRun(data, dir.path(), night->obsFolder); }
  std::string Log() const { return Text(ParentLog()); }
  fs::path ObservationFile() const {
    return night->obsFolder.parent_path() / "auto-run-obs-file.txt";
  }
  // The local orbit program (the stand-in) in the settings and an observation file beside the
  // night, whose orbit the run computes before its tracker; the stand-in's folder.
  fs::path LocalFindOrbWithObservations() const {
    const fs::path program = dir.path() / "find_orb";
    fs::create_directories(program);
    const fs::path exe = InstallFindOrbStandin(program, "fo_modified", 131075);
    ScopedEnv env("VARNU_DATA_DIR", data.c_str());
    if (!SaveFindOrbConfig({.localPath = exe.string(), .mode = kFindOrbLocal})) return {};
    std::ofstream(ObservationFile())
        << "     K24E37V  C2024 03 01.80000 10 50 00.00 +16 06 00.0          16.5 V      XXX\n"
           "     K24E37V  C2024 03 01.82000 10 50 02.40 +16 06 36.0          16.5 V      XXX\n"
           "     K24E37V  C2024 03 01.84000 10 50 04.80 +16 07 12.0          16.5 V      XXX\n";
    return program;
  }
};

using AutoRunProcessTest = AutoRunProcessFixture;

struct CsvTrack {
  double speed = 0, angle = 0, x = 0, y = 0;
  std::string name;
};

// The rows of a track list after its header; a row of another width is left out.
std::vector<CsvTrack> CsvTracks(const std::vector<std::string>& csv) {
  std::vector<CsvTrack> rows;
  for (std::size_t k = 1; k < csv.size(); ++k) {
    const std::vector<std::string> f = Fields(csv[k]);
    EXPECT_EQ(f.size(), 10u) << csv[k];
    if (f.size() == 10)
      rows.push_back({std::stod(f[1]), std::stod(f[2]), std::stod(f[6]), std::stod(f[7]), f[4]});
  }
  return rows;
}

bool Named(const CsvTrack& track) {
  return track.name.find_first_not_of(" \"") != std::string::npos;
}

double Nearest(const SampleMover& mover, double x, double y) {
  double best = 1e9;
  for (const FieldPixel& p : mover.pixels) best = std::min(best, std::hypot(p.x - x, p.y - y));
  return best;
}

// The sky at time t along the drawn path (radians), between the frames around it.
Sky PlaceAt(const SampleNight& night, const SampleMover& mover, double t) {
  std::size_t k = 0;
  while (k + 2 < night.times.size() && night.times[k + 1] < t) ++k;
  const double f = (t - night.times[k]) / double(night.times[k + 1] - night.times[k]);
  const Sky a = mover.places[k], b = mover.places[k + 1];
  return {a.ra + f * (b.ra - a.ra), a.dec + f * (b.dec - a.dec)};
}

// An observation line of an MPC 80-column report: its time (seconds since 1970) and sky.
struct ReportedPlace {
  double time = 0;
  Sky sky;
};
std::optional<ReportedPlace> ParseObservation(const std::string& line) {
  int year = 0, month = 0, h = 0, m = 0, d = 0, dm = 0;
  double day = 0, rs = 0, ds = 0;
  char sign = 0;
  if (line.size() < 56 ||
      std::sscanf(line.substr(15, 17).c_str(), "%d %d %lf", &year, &month, &day) != 3 ||
      std::sscanf(line.substr(32, 12).c_str(), "%d %d %lf", &h, &m, &rs) != 3 ||
      std::sscanf(line.substr(44, 12).c_str(), "%c%d %d %lf", &sign, &d, &dm, &ds) != 4)
    return std::nullopt;
  if (year != 2024 || month != 3) return std::nullopt;  // the night's month
  const double ra = (h + m / 60.0 + rs / 3600) * 15, dec = d + dm / 60.0 + ds / 3600;
  return ReportedPlace{1709251200.0 + (day - 1) * 86400,  // 2024-03-01 00:00 UTC
                       {ra * kRadiansPerDegree, (sign == '-' ? -dec : dec) * kRadiansPerDegree}};
}

// The number after "= " in the first line of text that starts with head, and its unit; nothing
// when no line does.
std::optional<std::pair<double, std::string>> ValueAfter(const std::string& text,
                                                         const std::string& head) {
  for (const std::string& line : Lines(text)) {
    const std::size_t at = line.find(head);
    if (at == std::string::npos) continue;
    std::istringstream in(line.substr(at + head.size()));
    double value = 0;
    std::string unit;
    if (!(in >> value)) return std::nullopt;
    in >> unit;
    return std::pair{value, unit};
  }
  return std::nullopt;
}

TEST_F(AutoRunProcessTest, TwelveSolvedFramesEndWithTheKnownAndTheUnknownMover) {
  RunFolder run;
  ASSERT_TRUE(run.night && !run.inputs.empty()) << run.error;
  // Logs just past their limit: the run's first line replaces each.
  const std::string filler(0x1fffff + 1, 'x');
  fs::create_directories(run.DataLog().parent_path());
  for (const fs::path& log : {run.ParentLog(), run.DataLog()})
    WriteFileBytes(log, {filler.begin(), filler.end()});
  platform::Process varnu = run.Start();
  ASSERT_TRUE(varnu.started()) << varnu.error();
  ASSERT_TRUE(varnu.Wait(15 * 60 * 1000)) << run.Log();
  EXPECT_EQ(varnu.exitCode(), 0) << run.Log() << Text(run.dir.path() / "stderr.txt");
  // The offscreen platform's notes on what it cannot do with a window are nothing to the user.
  const std::string errors = Text(run.dir.path() / "stderr.txt");
  EXPECT_EQ(errors.find("This plugin does not support"), std::string::npos) << errors;

  // Before its search the tracker says how many motions it tries and the memory it takes, on
  // the terminal between the tracker's stage and the next, and in the log.
  const std::string terminal = Text(run.dir.path() / "stdout.txt");
  const std::string vectors = "Total number of motion vectors = ";
  const std::string memory = "Estimated memory usage = ";
  const std::size_t order[] = {
      terminal.find("Auto Run: stage 1 (tracker)"), terminal.find("Auto Run: " + vectors),
      terminal.find("Auto Run: " + memory), terminal.find("Auto Run: stage 2 (verify)")};
  for (std::size_t k = 0; k < std::size(order); ++k) {
    EXPECT_NE(order[k], std::string::npos) << k << "\n" << terminal;
    if (k > 0) {
      EXPECT_LT(order[k - 1], order[k]) << k << "\n" << terminal;
    }
  }
  // One line for each stage as it begins, also for a stage that its own result posts again.
  for (int stage = 1; stage <= 10; ++stage) {
    const std::string line = "Auto Run: stage " + std::to_string(stage) + " (";
    std::size_t n = 0;
    for (auto at = terminal.find(line); at != std::string::npos; at = terminal.find(line, at + 1))
      ++n;
    EXPECT_EQ(n, stage == 4 ? 0u : 1u) << line << "\n" << terminal;
  }
  const auto count = ValueAfter(terminal, vectors), bytes = ValueAfter(terminal, memory);
  ASSERT_TRUE(count && bytes) << terminal;
  EXPECT_GT(count->first, 0) << terminal;
  {
    ScopedEnv env("VARNU_DATA_DIR", run.data.c_str());
    AutoRunSettings settings;
    ASSERT_TRUE(LoadAutoRunSettings(settings));
    EXPECT_EQ(count->second, settings.limitSpeed || settings.limitPA ? "(limits)" : "(4*X*Y)");
    // The threads the tracker really ran on, and what the whole search takes at its first rate.
    ASSERT_TRUE(settings.multithreading);
    EXPECT_NE(
        run.Log().find("(CPU) Tracking with " + std::to_string(settings.threads) + " threads"),
        std::string::npos)
        << run.Log();
  }
  const std::size_t estimate = terminal.find("Auto Run: Estimated time of the whole search = ");
  EXPECT_NE(estimate, std::string::npos) << terminal;
  EXPECT_LT(estimate, terminal.find("Auto Run: stage 2 (verify)")) << terminal;
  // At least the twelve 16-bit frames themselves.
  const std::map<std::string, double> units = {
      {"KB", 1024.0}, {"MB", 1024.0 * 1024}, {"GB", 1024.0 * 1024 * 1024}};
  ASSERT_TRUE(units.contains(bytes->second)) << terminal;
  EXPECT_GE(bytes->first * units.at(bytes->second), 12.0 * 1024 * 1024 * 2) << terminal;
  EXPECT_EQ(ValueAfter(run.Log(), vectors), count) << run.Log();
  EXPECT_EQ(ValueAfter(run.Log(), memory), bytes) << run.Log();

  const fs::path out = run.Output();
  TrackFile tracks;
  std::string error;
  EXPECT_TRUE(tracks.Load((out / "track_list_all.trk").string(), error, 12)) << error;
  const std::vector<std::string> csv = Lines(Text(out / "tracks_ascii_all.csv"));
  ASSERT_FALSE(csv.empty());
  EXPECT_EQ(csv[0], kCsvHeader);
  const std::string done = Text(out / "done.txt");
  EXPECT_TRUE(done.starts_with("Autorun complete.\r\n"));
  // A number the run did not measure is left out, not written as 0.
  for (const char* key : {"LIM_MAG=", "PLT_RES=", "FWHM="}) {
    const auto value = ValueAfter(done, key);
    EXPECT_TRUE(!value || value->first != 0.0) << key << "\n" << done;
  }
  for (const fs::path& log : {run.ParentLog(), run.DataLog()}) {
    const std::string text = Text(log);
    EXPECT_NE(text.find(kCompleted), std::string::npos) << log;
    EXPECT_TRUE(text.starts_with("[")) << log;
    EXPECT_EQ(text.find('x' + std::string(80, 'x')), std::string::npos) << log;
  }
  EXPECT_EQ(Contents(run.night->obsFolder), run.inputs);

  // Each drawn mover is one track: the asteroid named after its orbit line, the other not.
  const std::vector<CsvTrack> rows = CsvTracks(csv);
  ASSERT_EQ(rows.size(), 2u) << Text(out / "tracks_ascii_all.csv");
  // The report's positions are the movers' places at the reported times.
  int reported[2] = {0, 0};
  for (const std::string& line : Lines(Text(out / "generated_obs_all.txt"))) {
    const std::optional<ReportedPlace> place = ParseObservation(line);
    if (!place) continue;
    const double off[2] = {
        SeparationArcsec(place->sky, PlaceAt(*run.night, run.night->known, place->time)),
        SeparationArcsec(place->sky, PlaceAt(*run.night, run.night->unknown, place->time))};
    const int which = off[0] < off[1] ? 0 : 1;
    EXPECT_LT(off[which], 1.5) << line;
    ++reported[which];
  }
  EXPECT_GT(reported[0], 0);
  EXPECT_GT(reported[1], 0);
  const SampleNight& night = *run.night;
  for (const SampleMover* mover : {&night.known, &night.unknown}) {
    SCOPED_TRACE(mover->designation);
    const auto found = std::find_if(rows.begin(), rows.end(), [&](const CsvTrack& t) {
      return Nearest(*mover, t.x, t.y) < 4.0;
    });
    ASSERT_NE(found, rows.end());
    EXPECT_NEAR(found->speed, mover->speed, 0.3);
    if (mover->designation.empty())
      EXPECT_FALSE(Named(*found)) << found->name;
    else
      EXPECT_NE(found->name.find(mover->designation), std::string::npos) << found->name;
  }
}

// The wide night searched only at motions of no drawn mover: the best tracks through its noise
// reach the confidence stage, and none of them is listed.
TEST_F(AutoRunProcessTest, AWideNightSearchedAwayFromItsMoversListsNoTrack) {
  SampleNightOptions options = RunFolder::SolvedNight();
  options.width = 3072;
  options.height = 2048;
  options.speedStart = 23.0;
  options.speedStop = 24.0;
  RunFolder run(options);
  ASSERT_TRUE(run.night && !run.inputs.empty()) << run.error;
  for (const SampleMover* mover : {&run.night->known, &run.night->unknown})
    ASSERT_LT(mover->speed, options.speedStart);
  {
    ScopedEnv env("VARNU_DATA_DIR", run.data.c_str());
    AutoRunSettings settings;
    ASSERT_TRUE(LoadAutoRunSettings(settings));
    settings.limitPA = true;
    settings.paStart = 168.0;
    settings.paStop = 176.0;
    ASSERT_TRUE(SaveAutoRunSettings(settings));
  }
  platform::Process varnu = run.Start();
  ASSERT_TRUE(varnu.started()) << varnu.error();
  ASSERT_TRUE(varnu.Wait(15 * 60 * 1000)) << run.Log();
  ASSERT_EQ(varnu.exitCode(), 0) << run.Log() << Text(run.dir.path() / "stderr.txt");
  const auto vectors =
      ValueAfter(Text(run.dir.path() / "stdout.txt"), "Total number of motion vectors = ");
  ASSERT_TRUE(vectors);
  EXPECT_GT(vectors->first, 0);
  const std::vector<std::string> csv = Lines(Text(run.Output() / "tracks_ascii_all.csv"));
  ASSERT_FALSE(csv.empty());
  EXPECT_EQ(csv[0], kCsvHeader);
  EXPECT_TRUE(CsvTracks(csv).empty()) << Text(run.Output() / "tracks_ascii_all.csv");
}

// A stage after the tracker that fails ends the run with code 1 and its line on standard error.
TEST_F(AutoRunProcessTest, NoCatalogStarsEndTheRunWithCodeOne) {
  RunFolder run;
  ASSERT_TRUE(run.night && !run.inputs.empty()) << run.error;
  // The catalog's settings stay; its zone files go.
  const fs::path zones = run.data / "ucac4";
  ASSERT_TRUE(fs::is_directory(zones));
  for (const auto& entry : fs::directory_iterator(zones)) fs::remove_all(entry.path());
  platform::Process varnu = run.Start();
  ASSERT_TRUE(varnu.started()) << varnu.error();
  ASSERT_TRUE(varnu.Wait(15 * 60 * 1000)) << run.Log();
  EXPECT_EQ(varnu.exitCode(), 1) << run.Log();
  const std::string line = "HandleCatalogLoaded: Failed to load star catalog";
  EXPECT_NE(run.Log().find(line), std::string::npos) << run.Log();
  EXPECT_NE(Text(run.dir.path() / "stderr.txt").find(line), std::string::npos)
      << Text(run.dir.path() / "stderr.txt");
  EXPECT_EQ(run.Log().find("HandleConfidenceTracks"), std::string::npos) << run.Log();
  EXPECT_EQ(Contents(run.night->obsFolder), run.inputs);
}

// Express mode's drizzle stacks the night into one image: the run says that the tracker cannot
// use it and ends with code 1, where it used to track that image and find nothing.
TEST_F(AutoRunProcessTest, AnExpressChainLeavingTooFewImagesForTheTrackerEndsTheRun) {
  RunFolder run;
  ASSERT_TRUE(run.night && !run.inputs.empty()) << run.error;
  {
    ScopedEnv env("VARNU_DATA_DIR", run.data.c_str());
    AutoRunSettings settings;
    ASSERT_TRUE(LoadAutoRunSettings(settings));
    settings.performExpressCalibration = true;
    ASSERT_TRUE(SaveAutoRunSettings(settings));
    ExpressModeSettings express;
    express.drizzle = true;
    ASSERT_TRUE(SaveExpressModeSettings(express));
  }
  platform::Process varnu = run.Start();
  ASSERT_TRUE(varnu.started()) << varnu.error();
  ASSERT_TRUE(varnu.Wait(15 * 60 * 1000)) << run.Log();
  EXPECT_EQ(varnu.exitCode(), 1) << run.Log();
  const std::string line =
      "Express mode stopped: the chain left 1 image(s) taken at 1 time(s); the tracker needs "
      "images taken at 4 or more times";
  EXPECT_NE(run.Log().find(line), std::string::npos) << run.Log();
  EXPECT_NE(Text(run.dir.path() / "stderr.txt").find(line), std::string::npos)
      << Text(run.dir.path() / "stderr.txt");
  EXPECT_EQ(run.Log().find("Starting tracker..."), std::string::npos) << run.Log();
  EXPECT_EQ(run.Log().find("No tracks identified"), std::string::npos) << run.Log();
  EXPECT_EQ(Contents(run.night->obsFolder), run.inputs);
}

// Offline, without MPCORB.DAT, the element download fails at the run's known-object stage: the
// custom element file names the known mover; with no element file at all the run still ends,
// its reports under temporary names, and says so on standard error. Precise positions are on,
// as shipped, and the orbit service cannot be reached: the mover keeps its two-body place.
TEST_F(AutoRunProcessTest, WithoutMpcorbTheCustomFileServesTheRunAndWithoutAnyFileItEnds) {
  const struct {
    const char* name;
    bool customFile;
  } cases[] = {{"custom element file", true}, {"no element file", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RunFolder run;
    ASSERT_TRUE(run.night && !run.inputs.empty()) << run.error;
    FailingMpc mpc;
    const fs::path custom = run.dir.path() / "my_elements.txt";
    if (c.customFile) std::ofstream(custom) << run.night->mpcorbLine << "\n";
    ASSERT_NO_FATAL_FAILURE(RemoveMpcorb(run.data, custom.string()));
    {
      ScopedEnv env("VARNU_DATA_DIR", run.data.c_str());
      KnownObjectSettings shipped, known;
      SetDefaultKnownObjectSettings(shipped);
      ASSERT_TRUE(LoadKnownObjectSettings(known));
      known.precisePositions = shipped.precisePositions;
      ASSERT_TRUE(SaveKnownObjectSettings(known));
    }
    std::ofstream(run.data / "service_hosts.txt")
        << mpc.HostLines() << "orbit_service=http://127.0.0.1:1\n";
    platform::Process varnu = run.Start();
    ASSERT_TRUE(varnu.started()) << varnu.error();
    ASSERT_TRUE(varnu.Wait(10 * 60 * 1000)) << run.Log();
    const std::string errors = Text(run.dir.path() / "stderr.txt");
    EXPECT_EQ(varnu.exitCode(), 0) << run.Log() << errors;
    EXPECT_GT(mpc.asked.load(), 0);
    EXPECT_NE(run.Log().find(kCompleted), std::string::npos) << run.Log();
    const std::string line = "known-object match ran without an element file";
    EXPECT_EQ(errors.find(line) != std::string::npos, !c.customFile) << errors;
    EXPECT_EQ(run.Log().find(line) != std::string::npos, !c.customFile) << run.Log();

    const std::vector<CsvTrack> rows =
        CsvTracks(Lines(Text(run.Output() / "tracks_ascii_all.csv")));
    ASSERT_EQ(rows.size(), 2u) << run.Log();
    const SampleMover& known = run.night->known;
    const auto found = std::find_if(rows.begin(), rows.end(), [&](const CsvTrack& t) {
      return Nearest(known, t.x, t.y) < 4.0;
    });
    ASSERT_NE(found, rows.end());
    if (c.customFile) {
      EXPECT_NE(found->name.find(known.designation), std::string::npos) << found->name;
      const std::vector<std::string> lines = Lines(run.Log());
      EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        const std::size_t at = line.find("at their two-body positions: ");
        return at != std::string::npos && line.find(known.designation, at) != std::string::npos;
      })) << run.Log();
    } else {
      EXPECT_EQ(std::count_if(rows.begin(), rows.end(), Named), 0);
    }
    EXPECT_FALSE(Text(run.Output() / "generated_obs_all.txt").empty());
    EXPECT_EQ(Contents(run.night->obsFolder), run.inputs);
  }
}

// An observation file beside the night: the local orbit program (a stand-in answering from its
// table) fits it, the orbit window attaches the orbit's ephemeris to the set and the run goes on.
TEST_F(AutoRunProcessTest, ObservationFileBesideTheNightIsFittedAndItsEphemerisAttached) {
  RunFolder run;
  ASSERT_TRUE(run.night && !run.inputs.empty()) << run.error;
  const fs::path program = run.LocalFindOrbWithObservations();
  ASSERT_FALSE(program.empty());
  std::ofstream(program / "standin_compute.txt") << "block 0 orbit.bin\n100 block 0 eph.bin\n";
  const std::vector<ResidualRow> rows = {{2460371.30, "XXX", 162.50, 16.10, 0.1, 0.2},
                                         {2460371.32, "XXX", 162.51, 16.11, -0.2, 0.1},
                                         {2460371.34, "XXX", 162.52, 16.12, 0.0, -0.1}};
  WriteFileBytes(program / "orbit.bin", OrbitResultBlock("K24E37V", rows));
  std::vector<std::pair<double, double>> points;
  for (std::size_t k = 0; k < run.night->times.size(); ++k)
    points.emplace_back(static_cast<double>(run.night->times[k]), 162.5 + 0.001 * k);
  WriteFileBytes(program / "eph.bin", EphemerisPointsBlock(points));
  const fs::path observations = run.ObservationFile();

  platform::Process varnu = run.Start();
  ASSERT_TRUE(varnu.started()) << varnu.error();
  ASSERT_TRUE(varnu.Wait(15 * 60 * 1000)) << run.Log();
  EXPECT_EQ(varnu.exitCode(), 0) << run.Log() << Text(run.dir.path() / "stderr.txt");
  const std::string log = run.Log();
  const std::size_t waiting =
      log.find("HandleTracker: Waiting for orbit computation to complete...");
  EXPECT_NE(waiting, std::string::npos) << log;
  EXPECT_NE(log.find(kCompleted, waiting), std::string::npos) << log;
  // Two runs of the orbit program: the orbit, then the ephemeris at the frames' times.
  std::size_t runs = 0;
  for (std::size_t at = log.find("Computation completed."); at != std::string::npos;
       at = log.find("Computation completed.", at + 1))
    ++runs;
  EXPECT_EQ(runs, 2u) << log;
  EXPECT_EQ(Text(run.Output() / "saved-obs-file.txt"), Text(observations));
  EXPECT_TRUE(Text(run.Output() / "done.txt").starts_with("Autorun complete.\r\n"));
}

// The local orbit program hangs on the run's observation file: the setting's limit ends it, the
// helper it started with it, and the run fails at once instead of waiting.
TEST_F(AutoRunProcessTest, AHangingLocalFindOrbIsStoppedAtTheLimitAndTheRunFails) {
  RunFolder run;
  ASSERT_TRUE(run.night && !run.inputs.empty()) << run.error;
  const fs::path program = run.LocalFindOrbWithObservations();
  ASSERT_FALSE(program.empty());
  std::ofstream(program / "standin_hang");
  std::ofstream(run.data / kFindOrbSettingsFile) << "local_run_limit_minutes=0.05\n";

  platform::Process varnu = run.Start();
  ASSERT_TRUE(varnu.started()) << varnu.error();
  const std::vector<int> pids = WaitForHangingStandin(program);
  ASSERT_EQ(pids.size(), 2u) << run.Log();
  ASSERT_TRUE(varnu.Wait(10 * 60 * 1000)) << run.Log();
  EXPECT_EQ(varnu.exitCode(), 1) << run.Log();
  for (int pid : pids) EXPECT_TRUE(ProcessEnded(pid)) << pid;
  const std::string line = "HandleTracker: Orbit computation failed. [ERROR]";
  EXPECT_NE(run.Log().find(line), std::string::npos) << run.Log();
  EXPECT_NE(Text(run.dir.path() / "stderr.txt").find(line), std::string::npos)
      << Text(run.dir.path() / "stderr.txt");
  EXPECT_EQ(run.Log().find("HandleTracker: Proceeding to start tracker..."), std::string::npos);
  EXPECT_EQ(Contents(run.night->obsFolder), run.inputs);
}

// What a run killed at any moment leaves: the images as they were, and in the output folder no
// file that a later run or the dataset navigator would take for a finished one.
void ExpectNothingHalfWritten(const RunFolder& run) {
  EXPECT_EQ(Contents(run.night->obsFolder), run.inputs);
  if (!fs::exists(run.Output())) return;
  for (const auto& entry : fs::recursive_directory_iterator(run.Output())) {
    if (!entry.is_regular_file()) continue;
    const fs::path& path = entry.path();
    SCOPED_TRACE(path.string());
    const std::string text = Text(path);
    if (path.filename() == "done.txt") {
      EXPECT_TRUE(text.starts_with("Autorun complete.\r\n"));
      EXPECT_TRUE(text.ends_with("\r\n"));
      EXPECT_NE(text.find("PROC_TIME="), std::string::npos);
    } else if (path.extension() == ".trk") {
      TrackFile file;
      std::string error;
      EXPECT_TRUE(file.Load(path.string(), error, -1)) << error;
    } else if (path.extension() == ".csv") {
      const std::vector<std::string> lines = Lines(text);
      ASSERT_FALSE(lines.empty());
      EXPECT_EQ(lines[0], kCsvHeader);
      EXPECT_TRUE(text.ends_with("\n"));
      for (const std::string& line : lines) EXPECT_EQ(Fields(line).size(), 10u) << line;
    }
  }
}

TEST_F(AutoRunProcessTest, KilledRunLeavesTheImagesAndNoHalfWrittenOutput) {
  struct Case {
    int signal;
    const char* after;  // the log line the run is killed after
  } cases[] = {
      {SIGTERM, "HandleTracker: Proceeding to start tracker..."},
      {SIGKILL, "HandleTracker: Proceeding to start tracker..."},
      {SIGKILL, "HandleSaveTracks: Saving tracks..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(strsignal(c.signal)) + " after " + c.after);
    RunFolder run;
    ASSERT_TRUE(run.night && !run.inputs.empty()) << run.error;
    platform::Process varnu = run.Start();
    ASSERT_TRUE(varnu.started()) << varnu.error();
    bool ended = false;
    while (run.Log().find(c.after) == std::string::npos && !ended) ended = varnu.Wait(10);
    ASSERT_FALSE(ended) << "the run ended before '" << c.after << "'\n" << run.Log();
    ::kill(varnu.pid(), c.signal);
    ASSERT_TRUE(varnu.Wait(60000));
    EXPECT_EQ(varnu.termSignal(), c.signal);
    ExpectNothingHalfWritten(run);
  }
}

// Where astropy puts each observation of an MPC report against a drawn track (lines "unix-time
// ra dec", degrees, one a frame, followed along the great circle between frames): a line
// "place separation east north" in arcseconds for each, then "motion position-angle speed" of
// the track from its first to its last place, in degrees and arcseconds per minute.
constexpr const char* kAstropy =
    "import astropy.coordinates\nimport astropy.time\nimport astropy.units";
constexpr const char* kReportOffsets = R"(
import sys, warnings
warnings.simplefilter('ignore')
u = astropy.units
track = [[float(v) for v in line.split()] for line in open(sys.argv[1])]
times = [row[0] for row in track]
sky = [astropy.coordinates.SkyCoord(row[1] * u.deg, row[2] * u.deg) for row in track]
for line in open(sys.argv[2]):
    line = line.rstrip('\r\n')
    if len(line) < 56 or not line[15:19].isdigit():
        continue
    year, month, day = line[15:32].split()
    whole = int(float(day))
    at = astropy.time.Time('%s-%s-%02d' % (year, month, whole), scale='utc')
    t = (at + (float(day) - whole) * u.day).unix
    k = 0
    while k + 2 < len(times) and times[k + 1] < t:
        k += 1
    f = (t - times[k]) / (times[k + 1] - times[k])
    a, b = sky[k], sky[k + 1]
    truth = a.directional_offset_by(a.position_angle(b), a.separation(b) * f)
    seen = astropy.coordinates.SkyCoord(line[32:44], line[44:56], unit=(u.hourangle, u.deg))
    east, north = truth.spherical_offsets_to(seen)
    print('place %.4f %.4f %.4f' % (truth.separation(seen).arcsec, east.arcsec, north.arcsec))
minutes = (times[-1] - times[0]) / 60
print('motion %.4f %.5f' % (sky[0].position_angle(sky[-1]).deg,
                            sky[0].separation(sky[-1]).arcsec / minutes))
)";

// A night as a user gets it: raw frames whose pointing jitters between exposures, each solved by
// the run's express plate-solve step (the local service over solve-field, with its distortion
// terms). The known asteroid's reported places and the track's motion follow the sky.
TEST_F(AutoRunProcessTest, JitteredNightSolvedByTheRunReportsTheKnownAsteroidOnItsSkyTrack) {
  if (!fs::exists("/usr/bin/solve-field") || !RealSolveService::Built())
    GTEST_SKIP() << "needs solve-field and the plate-solve service";
  TempDir serviceDir;
  RealSolveService service(serviceDir.path(), "/usr/bin/solve-field");
  ASSERT_GT(service.port(), 0) << service.Log();
  SampleNightOptions options;
  options.solveServiceUrl = "http://127.0.0.1:" + std::to_string(service.port());
  options.solveUser = "observer";
  options.solvePasswordFile = (serviceDir.path() / "pw").string();
  options.cpuThreads = 2;
  options.jitter = 0.35;
  options.knownAbsoluteMagnitude = 15.7;  // about 13th magnitude
  RunFolder run(options);
  ASSERT_TRUE(run.night && !run.inputs.empty()) << run.error;
  {
    // Every frame solved, not the reference frame alone.
    ScopedEnv env("VARNU_DATA_DIR", run.data.c_str());
    PlateSolveSettings solve;
    ASSERT_TRUE(ReadPlateSolveSettings(solve));
    solve.solveAll = true;
    ASSERT_TRUE(WritePlateSolveSettings(false, solve));
  }
  platform::Process varnu = run.Start();
  ASSERT_TRUE(varnu.started()) << varnu.error();
  ASSERT_TRUE(varnu.Wait(10 * 60 * 1000)) << run.Log();
  ASSERT_EQ(varnu.exitCode(), 0) << run.Log() << Text(run.dir.path() / "stderr.txt");

  const SampleNight& night = *run.night;
  std::ostringstream track;
  track.precision(12);
  for (std::size_t k = 0; k < night.times.size(); ++k)
    track << night.times[k] << ' ' << night.known.places[k].ra / kRadiansPerDegree << ' '
          << night.known.places[k].dec / kRadiansPerDegree << '\n';
  const fs::path trackFile = run.dir.path() / "known_track.txt";
  std::ofstream(trackFile) << track.str();
  // The tracker ran on the solved copies in obs_p.
  const fs::path out = night.obsFolder.string() + "_p_o";
  const fs::path report = out / "generated_obs_only_known_with_designations.txt";
  const auto astropy =
      PythonOutput(kAstropy, kReportOffsets, {trackFile.string(), report.string()});
  if (!astropy) GTEST_SKIP() << "python3 with astropy is not installed";
  int places = 0;
  double angle = 0, speed = 0;
  for (const std::string& line : Lines(*astropy)) {
    double separation = 0, east = 0, north = 0;
    if (std::sscanf(line.c_str(), "place %lf %lf %lf", &separation, &east, &north) == 3) {
      ++places;
      EXPECT_LT(separation, 0.3) << "east " << east << "\", north " << north << "\"\n"
                                 << Text(report);
    } else {
      ASSERT_EQ(std::sscanf(line.c_str(), "motion %lf %lf", &angle, &speed), 2) << line;
    }
  }
  EXPECT_GE(places, 3) << Text(report);
  const std::vector<CsvTrack> rows = CsvTracks(Lines(Text(out / "tracks_ascii_all.csv")));
  const auto known = std::find_if(rows.begin(), rows.end(), [&](const CsvTrack& t) {
    return t.name.find(night.known.designation) != std::string::npos;
  });
  ASSERT_NE(known, rows.end()) << Text(out / "tracks_ascii_all.csv");
  EXPECT_NEAR(known->angle, angle, 0.5);
  EXPECT_NEAR(known->speed, speed, 0.01 * speed);
}

}  // namespace
