#include "orbits/apply_object.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "orbits/position_exchange_files.h"
#include "reports/observatory.h"
#include "tests/find_orb_standin.h"
#include "tests/test_support.h"

namespace {

using namespace varnu::test;

constexpr double kT0 = 1700000000.0;

double JulianDateOf(double seconds) {
  return seconds / 86400.0 + 2440587.5;
}

TEST(ApplyObjectTest, OneTimeBetweenTheFirstAndLastMidExposure) {
  const std::vector<ApplyObjectFrame> two{{kT0, 20.0}, {kT0 + 100.0, 40.0}};
  const std::vector<ApplyObjectFrame> one{{kT0, 20.0}};
  const struct {
    const std::vector<ApplyObjectFrame>* frames;
    int reference;
    bool stacked, offset;
    double expected;  // seconds after kT0
  } cases[] = {
      {&two, 0, false, false, 65.0}, {&two, 1, false, false, 50.0}, {&two, 2, false, false, 35.0},
      {&two, 0, true, false, 50.0},  {&two, 1, false, true, 47.0},  {&one, 0, false, false, 10.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    Observatory site;
    site.timing.dateObsReference = c.reference;
    site.timing.enableDateObsOffset = c.offset;
    site.timing.dateObsOffset = -3.0;
    std::string error;
    const auto jd = ApplyObjectTime(*c.frames, &site, c.stacked, error);
    ASSERT_TRUE(jd);
    EXPECT_NEAR(*jd, JulianDateOf(kT0 + c.expected), 1e-8);
  }
  std::string error;
  EXPECT_FALSE(ApplyObjectTime({}, nullptr, false, error));
  EXPECT_EQ(error, "There must be at least one image loaded");
}

struct LegacyRun {
  LegacyRun() {
    exe = InstallFindOrbStandin(folder.path(), "find_o64", 131075);
    // ra dec mag speed pa distance, then sun phase pabl pabb alt az
    std::ofstream(folder.path() / "standin_positions.txt")
        << "K24A00B 150.5 -20.25 18.5 1.5 275 0.3 1.2 45 140 -3 35 210\n";
    job.executable = exe.string();
    job.object.packedDesignation = "K24A00B";
    job.julianDate = 2460300.25;
    job.observatory = &site;
    job.limitMs = 5'000;
  }
  void Steer(const char* file, const std::string& text) const {
    std::ofstream(folder.path() / file) << text << "\n";
  }
  TempDir folder;
  std::filesystem::path exe;
  Observatory site;
  ApplyObjectLegacyJob job;
};

TEST(ApplyObjectTest, LegacyRunGivesThePanelValuesOfItsRecord) {
  LegacyRun run;
  const ApplyObjectOutcome outcome = RunApplyObjectLegacy(run.job);
  ASSERT_TRUE(outcome.values) << outcome.error;
  const EphemerisValues& v = *outcome.values;
  const double got[] = {v.objectRa,      v.objectDec,   v.speed,  v.positionAngle,
                        v.earthDistance, v.sunDistance, v.phase,  v.pabl,
                        v.pabb,          v.altitude,    v.azimuth};
  const double want[] = {150.5, -20.25, 1.5, 275, 0.3, 1.2, 45, 140, -3, 35, 210};
  for (std::size_t k = 0; k < std::size(want); ++k) EXPECT_EQ(got[k], want[k]) << k;

  std::ifstream args(run.folder.path() / "standin_args.txt");
  std::string cwd, a1, a2;
  std::getline(args, cwd), std::getline(args, a1), std::getline(args, a2);
  EXPECT_EQ(a1 + " " + a2, "zobs.txt 106");
  std::ifstream times(run.folder.path() / "requested_jd.txt");
  std::string line;
  std::getline(times, line);
  EXPECT_EQ(line, "2460300.250000\r");
  const auto elements = ReadFileBytes(run.folder.path() / "requested_orb_pos.txt");
  ASSERT_EQ(elements.size(), 16u + 312u);
  double reference = -1.0;
  std::memcpy(&reference, elements.data() + 4, sizeof reference);
  EXPECT_EQ(reference, 0.0);
  EXPECT_EQ(elements[12], 1);
}

TEST(ApplyObjectTest, LegacyRunFailures) {
  const struct {
    const char* what;
    const char* file;
    const char* text;
    const char* error;
  } cases[] = {
      {"keeps running", "standin_hang", "", "ApplyObject: Unable to invoke Find_Orb"},
      {"exit code 3", "standin_exit.txt", "3", "ApplyObject: Unable to invoke Find_Orb"},
      {"count 0", "standin_count.txt", "0", "ApplyObject: Failed to load Find_Orb results"},
      {"short record", "standin_cut.txt", "200", "ApplyObject: Failed to load Find_Orb results"},
      {"no record", "standin_cut.txt", "8", "ApplyObject: Failed to load Find_Orb results"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LegacyRun run;
    run.job.limitMs = 500;
    run.Steer(c.file, c.text);
    const ApplyObjectOutcome outcome = RunApplyObjectLegacy(run.job);
    EXPECT_FALSE(outcome.values);
    EXPECT_EQ(outcome.error, c.error);
  }
}

TEST(ApplyObjectTest, FirstPointOfAnInstanceAnswer) {
  TempDir folder;
  const auto file = folder.path() / "000_ephem.txt";
  const auto line = [](double jd, int add) {
    std::ostringstream out;
    out.precision(12);
    out << jd;
    for (int column = 1; column < 18; ++column) out << " " << 10 * column + add;
    return out.str();
  };
  std::ofstream(file) << line(2460300.5, 0) << "\n" << line(2460300.6, 1) << "\n";
  ApplyObjectOutcome outcome = ReadApplyObjectEphemerisFile(file.string());
  ASSERT_TRUE(outcome.values) << outcome.error;
  const EphemerisValues& v = *outcome.values;
  const double got[] = {v.objectRa, v.objectDec, v.earthDistance, v.sunDistance, v.phase,  v.pabl,
                        v.pabb,     v.speed,     v.positionAngle, v.altitude,    v.azimuth};
  const double want[] = {10, 20, 30, 40, 60, 70, 80, 100, 110, 120, 130};
  for (std::size_t k = 0; k < std::size(want); ++k) EXPECT_EQ(got[k], want[k]) << k;

  const std::string shortLine = line(2460300.5, 0);
  std::ofstream(file) << shortLine.substr(0, shortLine.rfind(' ')) << "\n";
  outcome = ReadApplyObjectEphemerisFile(file.string());
  EXPECT_FALSE(outcome.values);
  EXPECT_EQ(outcome.error,
            "ApplyObject: Zero records returned from Find_Orb ephemeris calculation");
  std::ofstream(file).close();
  EXPECT_EQ(ReadApplyObjectEphemerisFile(file.string()).error,
            "ApplyObject: Zero records returned from Find_Orb ephemeris calculation");
  EXPECT_EQ(ReadApplyObjectEphemerisFile((folder.path() / "none.txt").string()).error,
            "ApplyObject: Unable to load ephemeris data from Find_Orb instance");
}

}  // namespace
