// The sample night: what the frames show (read by astropy and solved by solve-field), the
// catalog as the program's UCAC4 reader sees it, and the data folder as the program loads it.

#include "tools/sample_night/sample_night.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "astrometry/plate_solve_service.h"
#include "astrometry/star_catalog_settings.h"
#include "astrometry/ucac4_zone_reader.h"
#include "compute/compute_options.h"
#include "foundation/binary_io.h"
#include "foundation/service_hosts.h"
#include "orbits/known_object_settings.h"
#include "orbits/mpcorb.h"
#include "platform/process.h"
#include "reports/obs_record.h"
#include "reports/observatory_list.h"
#include "reports/report_persons.h"
#include "review/express_mode_settings.h"
#include "tests/fits_verify.h"
#include "tests/python_oracle.h"
#include "tests/scoped_affinity.h"
#include "tests/test_support.h"
#include "tests/tycho2_field_frames.h"
#include "tools/sample_night/sample_asteroid.h"
#include "tracker/auto_run_settings.h"

namespace {

namespace fs = std::filesystem;
using namespace varnu::test;

std::string ReadBytes(const fs::path& path) {
  const std::vector<unsigned char> bytes = ReadFileBytes(path);
  return {bytes.begin(), bytes.end()};
}

bool IndexInstalled() {
  return fs::exists(kTycho2IndexFile);
}

// One night for the whole suite: it takes a few seconds to draw.
struct Night {
  TempDir dir;
  std::optional<SampleNight> night;
  std::string error;
  explicit Night(bool withSolution) {
    SampleNightOptions options;
    options.withSolution = withSolution;
    // The solved night wider than high, so that astropy's reading tells the axes apart.
    if (withSolution) options.width = 1280;
    night = WriteSampleNight(dir.path() / "night", options, error);
  }
};

class SampleNightTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (IndexInstalled()) {
      solved_ = new Night(true);
      hinted_ = new Night(false);
    }
  }
  static void TearDownTestSuite() {
    delete solved_;
    delete hinted_;
  }
  void SetUp() override {
    if (!IndexInstalled())
      GTEST_SKIP() << "needs the Tycho-2 index files (astrometry-data-tycho2-10-19-littleendian)";
    ASSERT_TRUE(solved_->night) << solved_->error;
    ASSERT_TRUE(hinted_->night) << hinted_->error;
  }
  static const SampleNight& Solved() { return *solved_->night; }
  static const SampleNight& Hinted() { return *hinted_->night; }

 private:
  static Night* solved_;
  static Night* hinted_;
};
Night* SampleNightTest::solved_ = nullptr;
Night* SampleNightTest::hinted_ = nullptr;

// For each file, astropy's sky (degrees) at the given FITS pixel and the pixel's value there.
std::optional<std::string> AstropyAt(const SampleNight& n, const SampleMover& mover) {
  std::vector<std::string> args;
  for (std::size_t k = 0; k < n.frames.size(); ++k) {
    args.push_back(n.frames[k]);
    args.push_back(std::to_string(mover.pixels[k].x));
    args.push_back(std::to_string(mover.pixels[k].y));
  }
  return PythonOutput("import astropy.io.fits, astropy.wcs, sys, warnings",
                      "warnings.simplefilter('ignore')\n"
                      "a = sys.argv[1:]\n"
                      "for k in range(0, len(a), 3):\n"
                      "    x, y = float(a[k + 1]), float(a[k + 2])\n"
                      "    with astropy.io.fits.open(a[k]) as f:\n"
                      "        h, d = f[0].header, f[0].data\n"
                      "        ra, dec = astropy.wcs.WCS(h).all_pix2world([[x, y]], 1)[0]\n"
                      "        v = d[int(round(y)) - 1, int(round(x)) - 1]\n"
                      "        print('%.9f %.9f %d %s' % (ra, dec, v, h['DATE-OBS']))\n",
                      args);
}

TEST_F(SampleNightTest, MoversLieWhereTheirSkyPlacesAreAndAreDrawnThere) {
  const SampleNight& n = Solved();
  ASSERT_EQ(n.frames.size(), 12u);
  struct Case {
    const SampleMover& mover;
    double minSpeed, maxSpeed;
  } cases[] = {{n.known, 1.0, 3.0}, {n.unknown, 1.0, 3.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mover.designation);
    EXPECT_GT(c.mover.speed, c.minSpeed);
    EXPECT_LT(c.mover.speed, c.maxSpeed);
    // Well inside the frame and far enough along for the tracker.
    for (const FieldPixel& p : c.mover.pixels) {
      EXPECT_GT(std::min(p.x, p.y), 100.0);
      EXPECT_LT(p.x, n.camera.width - 100.0);
      EXPECT_LT(p.y, n.camera.Height() - 100.0);
    }
    const FieldPixel a = c.mover.pixels.front(), b = c.mover.pixels.back();
    EXPECT_GT(std::hypot(b.x - a.x, b.y - a.y), 5.0);
    const auto astropy = AstropyAt(n, c.mover);
    if (!astropy) continue;
    std::istringstream lines(*astropy);
    for (std::size_t k = 0; k < n.frames.size(); ++k) {
      double ra = 0, dec = 0;
      int value = 0;
      std::string date;
      ASSERT_TRUE(lines >> ra >> dec >> value >> date) << *astropy;
      EXPECT_LT(
          SeparationArcsec({ra * kRadiansPerDegree, dec * kRadiansPerDegree}, c.mover.places[k]),
          0.1)
          << k;
      EXPECT_GT(value, 1000 + 30) << "frame " << k << " has no mover at its place";
      // Exposures of 60 s, 300 s apart; DATE-OBS is the start.
      if (k == 0) {
        EXPECT_EQ(date, "2024-03-01T19:59:30.000");
      }
    }
  }
}

// What the automatic run compares a known track with: the orbit line gives the drawn path.
TEST_F(SampleNightTest, OrbitLineOfTheExcerptGivesTheDrawnPath) {
  const SampleNight& n = Solved();
  ASSERT_EQ(n.mpcorbLine.size(), 202u);
  EXPECT_EQ(n.mpcorbLine.substr(0, 7), "K24E37V");
  EXPECT_EQ(n.mpcorbLine.substr(166, 9), std::string(9, ' '));
  EXPECT_EQ(n.mpcorbLine.substr(175, 9), "2024 EV37");
  const std::optional<AsteroidPath> path = AsteroidPlaces(n.mpcorbLine, n.times);
  ASSERT_TRUE(path);
  for (std::size_t k = 0; k < n.times.size(); ++k)
    EXPECT_LT(SeparationArcsec(path->places[k], n.known.places[k]), 0.01);
  const FieldPixel a = n.known.pixels.front(), b = n.known.pixels.back();
  const double minutes = (n.times.back() - n.times.front()) / 60.0;
  EXPECT_NEAR(std::hypot(b.x - a.x, b.y - a.y) * n.camera.scale / minutes, n.known.speed, 0.1);
}

// Each frame aimed on its own: its header's solution puts the mover's sky place on the pixel it
// is drawn on, the field lies off the night's pointing by about the jitter asked for, and the
// brighter asteroid's orbit line, alone in the excerpt, carries the magnitude it is drawn with.
// The FITS standard's checker on the first frame of each night, with and without a solution.
TEST_F(SampleNightTest, FramesPassFitsverify) {
  for (const SampleNight* n : {&Solved(), &Hinted()}) {
    const std::optional<std::string> report = FitsVerifyReport(n->frames.front());
    if (!report) GTEST_SKIP() << "needs fitsverify";
    EXPECT_EQ(*report, "") << n->frames.front();
  }
}

TEST_F(SampleNightTest, JitteredFramesCarryTheirOwnPointing) {
  TempDir dir;
  std::string error;
  SampleNightOptions options;
  options.frames = 5;
  options.withSolution = true;
  options.jitter = 0.5;
  options.knownAbsoluteMagnitude = 16.0;
  const std::optional<SampleNight> n = WriteSampleNight(dir.path() / "night", options, error);
  ASSERT_TRUE(n) << error;
  double squares = 0;
  for (std::size_t k = 0; k < n->frames.size(); ++k) {
    FieldPixel still;
    ASSERT_TRUE(CameraPixel(n->camera, n->known.places[k], still));
    squares +=
        std::pow(n->known.pixels[k].x - still.x, 2) + std::pow(n->known.pixels[k].y - still.y, 2);
  }
  const double jitter = std::sqrt(squares / (2.0 * n->frames.size()));
  EXPECT_GT(jitter, 0.25);
  EXPECT_LT(jitter, 1.0);
  if (const auto astropy = AstropyAt(*n, n->known)) {
    std::istringstream lines(*astropy);
    for (std::size_t k = 0; k < n->frames.size(); ++k) {
      double ra = 0, dec = 0;
      int value = 0;
      std::string date;
      ASSERT_TRUE(lines >> ra >> dec >> value >> date) << *astropy;
      EXPECT_LT(
          SeparationArcsec({ra * kRadiansPerDegree, dec * kRadiansPerDegree}, n->known.places[k]),
          0.1)
          << k;
      EXPECT_GT(value, 1000 + 500) << "frame " << k << " has no bright mover at its place";
    }
  }
  EXPECT_EQ(n->mpcorbLine.substr(8, 5), "16.00");
  EXPECT_LT(n->known.magnitude, Solved().known.magnitude - 2.5);
  ScopedDataDir data;
  ASSERT_TRUE(WriteSampleDataFolder(*n, {}, error)) << error;
  std::vector<OrbitRecord> records;
  ASSERT_TRUE(
      ReadElementFile({}, (data.path() / "MPCORB.DAT").string(), records, kElementsMpcorb, false));
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0].packedDesignation, "K24E37V");
  EXPECT_FLOAT_EQ(records[0].absoluteMagnitude, 16.0f);
}

TEST_F(SampleNightTest, FramesWithoutSolutionAreSolvedBySolveField) {
  const char* solveField = "/usr/bin/solve-field";
  if (!fs::exists(solveField)) GTEST_SKIP() << "needs astrometry.net's solve-field";
  const SampleNight& n = Hinted();
  EXPECT_TRUE(std::isnan(HeaderValue(ReadBytes(n.frames[0]).substr(0, 2880), "CRVAL1")));
  TempDir work;
  const std::string args[] = {"--no-plots",   "--overwrite", "--no-remove-lines",
                              "--dir",        work.str(),    "--scale-units",
                              "arcsecperpix", "--scale-low", "5",
                              "--scale-high", "9",           "--cpulimit",
                              "120",          "--new-fits",  "none",
                              "--corr",       "none",        "--rdls",
                              "none",         "--match",     "none",
                              "--solved",     "none",        "--index-xyls",
                              "none",         "--temp-axy",  n.frames[0]};
  platform::ProcessOptions quiet;
  quiet.stdoutTarget.kind = platform::OutputKind::kCapture;
  quiet.stderrTarget.kind = platform::OutputKind::kCapture;
  const platform::ProcessResult run = platform::RunProcess(solveField, args, quiet, 300000);
  ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
  const fs::path wcs = work.path() / "light_001.wcs";
  ASSERT_TRUE(fs::exists(wcs)) << run.output;
  const SolutionError error = SolutionErrorOf(ReadBytes(wcs), n.camera);
  EXPECT_LT(error.centreArcsec, 3.0);
  EXPECT_NEAR(error.rotationDegrees, 0.0, 0.1);
}

TEST_F(SampleNightTest, RefusesAnExistingFolderAndLeavesItAlone) {
  const SampleNight& n = Solved();
  const std::string before = ReadBytes(n.frames[3]);
  std::string error;
  EXPECT_FALSE(WriteSampleNight(n.obsFolder.parent_path(), {}, error));
  EXPECT_NE(error.find("exists already"), std::string::npos) << error;
  EXPECT_EQ(ReadBytes(n.frames[3]), before);
}

// The data folder read back by the program's own loaders.
TEST_F(SampleNightTest, DataFolderHoldsWhatTheRunNeeds) {
  const SampleNight& n = Solved();
  ScopedDataDir data;
  SampleNightOptions options;
  options.express = false;
  options.solveServiceUrl = "http://127.0.0.1:8123";
  options.solveUser = "run-account";
  options.solvePasswordFile = (data.path() / "run_password").string();
  varnu::test::WriteFileBytes(options.solvePasswordFile, {'r', 'u', 'n', '-', 'p', 'w', '\n'});
  fs::permissions(options.solvePasswordFile, fs::perms::owner_read | fs::perms::owner_write);
  std::string error;
  ASSERT_TRUE(WriteSampleDataFolder(n, options, error)) << error;
  // The client of the folder uses the run's account with the password of its file.
  const std::optional<PlateSolveService> service = LoadPlateSolveService();
  ASSERT_TRUE(service);
  EXPECT_EQ(service->BaseUrl(), "http://127.0.0.1:8123");
  EXPECT_EQ(service->userName, "run-account");
  EXPECT_EQ(service->password, "run-pw");
  EXPECT_FALSE(service->NeedsPassword());
  // Nobody else on the machine reads the account's name or the other settings.
  EXPECT_EQ(fs::status(data.path()).permissions() & fs::perms::all, fs::perms::owner_all);
  int files = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(data.path())) {
    if (!entry.is_regular_file() || entry.path() == options.solvePasswordFile) continue;
    ++files;
    EXPECT_EQ(entry.status().permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write)
        << entry.path();
  }
  EXPECT_TRUE(fs::exists(data.path() / "service_hosts.txt"));
  EXPECT_GT(files, 3);
  for (const char* broken : {"run\nplate_solve_user=other", "run#account"}) {
    SampleNightOptions split = options;
    split.solveUser = broken;
    EXPECT_FALSE(WriteSampleDataFolder(n, split, error)) << broken;
  }

  AutoRunSettings run;
  ASSERT_TRUE(LoadAutoRunSettings(run));
  EXPECT_FALSE(run.performExpressCalibration);
  EXPECT_TRUE(run.runTracker && run.closeOnFinish && UsesSyntheticTracker(run));
  EXPECT_GE(run.tracksToVerify, 2);
  EXPECT_LE(run.tracksToVerify, 10);
  EXPECT_TRUE(!run.limitSpeed ||
              (run.speedStart < n.unknown.speed && run.speedStop > n.known.speed));

  // Express off writes no switches; on, the chain only solves the frames.
  ExpressModeSettings express;
  EXPECT_FALSE(LoadExpressModeSettings(express));
  options.express = true;
  {
    // Written under a one-CPU mask (taskset, a container): the processor path gets that CPU.
    varnu::test::ScopedAffinity oneCpu(1);
    ASSERT_TRUE(oneCpu.made());
    ASSERT_TRUE(WriteSampleDataFolder(n, options, error)) << error;
  }
  ASSERT_TRUE(LoadExpressModeSettings(express));
  ExpressModeSettings solveOnly;
  solveOnly.plateSolve = true;
  EXPECT_EQ(std::memcmp(&express, &solveOnly, sizeof express), 0);

  std::int32_t threads = 0;
  ASSERT_TRUE(ReadCpuThreadCountSetting(threads));
  EXPECT_EQ(threads, 1);
  EXPECT_EQ(LoadServiceHosts().plateSolveService, "http://127.0.0.1:8123");

  ObservatoryList sites;
  ASSERT_TRUE(sites.Load());
  ASSERT_NE(sites.Active(), nullptr);

  // The people of its reports are the sample's, not the stand-ins of a fresh folder.
  ReportPersons persons;
  ASSERT_TRUE(LoadReportPersons(persons));
  for (std::string_view name : {FieldText(persons.submitter), FieldText(persons.observers),
                                FieldText(persons.measurers), FieldText(persons.contactEmail)}) {
    EXPECT_NE(name.find("ample"), std::string_view::npos) << name;
    EXPECT_NE(name, kPlaceholderPersonName);
    EXPECT_NE(name, kPlaceholderEmail);
  }

  KnownObjectSettings known;
  ASSERT_TRUE(LoadKnownObjectSettings(known));
  EXPECT_EQ(known.precisePositions, 0);
  std::vector<OrbitRecord> records;
  ASSERT_TRUE(
      ReadElementFile({}, (data.path() / "MPCORB.DAT").string(), records, kElementsMpcorb, false));
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0].packedDesignation, "K24E37V");

  // Every star drawn, and no other, in the box of the field.
  StarCatalogSettings catalog;
  ASSERT_TRUE(LoadStarCatalogSettings(catalog));
  EXPECT_EQ(catalog.catalogIndex, kCatalogUcac4);
  EXPECT_FALSE(catalog.online);
  const double ra = n.camera.centre.ra / kRadiansPerDegree;
  const double dec = n.camera.centre.dec / kRadiansPerDegree;
  EXPECT_EQ(ExtractUcac4Stars(nullptr, ra, dec, 4.0, 4.0, catalog.ucac4Path),
            static_cast<std::int64_t>(n.catalog.size()));
  EXPECT_GT(n.catalog.size(), 200u);
}

}  // namespace
