#include "orbits/sat_id_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/sat_id_standin.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;

std::string Text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

const std::string kObs1 =
    "     K24A01A  C2024 03 05.50000 12 34 56.78 +12 34 56.7          18.5 V      G96";
const std::string kObs2 =
    "     K24A01B  C2024 03 05.60000 13 00 00.00 +10 00 00.0          19.0 V      G96";

struct SatIdStand {
  SatIdStand() {
    exe = varnu::test::InstallSatIdStandin(program.path());
    std::ofstream(program.path() / "sat_id_table.txt") << "K24A01A\t40001 STARLINK-1 0.5 arcsec\n";
    std::ofstream(data.path() / "submit_sat_id.txt", std::ios::binary) << kObs1 << "\r\n"
                                                                       << kObs2 << "\r\n";
    std::ofstream(data.path() / "outside_programs.txt") << "sat_id=" << exe.string() << "\n";
  }
  varnu::test::ScopedDataDir data;
  varnu::test::TempDir program;
  std::filesystem::path exe;
};

TEST(SatIdRunTest, MatchesOfTheStandinAndItsExitCode) {
  for (const int code : {0, 5}) {
    SCOPED_TRACE(code);
    SatIdStand s;
    if (code != 0) std::ofstream(s.program.path() / "sat_id_exit.txt") << code;
    ASSERT_EQ(SatIdExecutable(), s.exe.string());
    const SatIdRunResult r = RunSatId(SatIdExecutable(), {});
    ASSERT_TRUE(r.started) << r.error;
    EXPECT_FALSE(r.overran);
    EXPECT_EQ(r.exitCode, code);
    EXPECT_EQ(Text(s.program.path() / "sat_obs.txt"), kObs1 + "\r\n" + kObs2 + "\r\n");
    EXPECT_EQ(Text(s.program.path() / "sat_matches.txt"),
              "q=3 r=3.000000 y=0.010000\n" + kObs1 + "\n    40001 STARLINK-1 0.5 arcsec\n" +
                  kObs2 + "\n");
  }
}

TEST(SatIdRunTest, OptionsAreSentAsGiven) {
  SatIdStand s;
  const SatIdRunResult r = RunSatId(s.exe.string(), {7, 12.5, 0.25});
  ASSERT_TRUE(r.started) << r.error;
  std::ifstream matches(s.program.path() / "sat_matches.txt");
  std::string first;
  std::getline(matches, first);
  EXPECT_EQ(first, "q=7 r=12.500000 y=0.250000");
}

TEST(SatIdRunTest, FailuresStartNothingAndLeaveNoOldMatches) {
  {
    SatIdStand s;
    std::ofstream(s.data.path() / "outside_programs.txt") << "# none\n";
    const SatIdRunResult r = RunSatId(SatIdExecutable(), {});
    EXPECT_FALSE(r.started);
    EXPECT_NE(r.error.find("outside_programs.txt"), std::string::npos) << r.error;
  }
  {
    SatIdStand s;
    std::ofstream(s.program.path() / "sat_matches.txt") << "from an earlier run\n";
    std::filesystem::remove(s.data.path() / "submit_sat_id.txt");
    const SatIdRunResult r = RunSatId(s.exe.string(), {});
    EXPECT_FALSE(r.started);
    EXPECT_NE(r.error.find("submit_sat_id.txt"), std::string::npos) << r.error;
    EXPECT_FALSE(std::filesystem::exists(s.program.path() / "sat_matches.txt"));
  }
  {
    SatIdStand s;
    const SatIdRunResult r = RunSatId((s.program.path() / "gone").string(), {});
    EXPECT_FALSE(r.started);
    EXPECT_FALSE(r.error.empty());
  }
  {
    SatIdStand s;
    const bool rootCopy = fs::exists("/sat_obs.txt");
    const fs::path here = fs::current_path();
    fs::current_path(s.program.path());
    const SatIdRunResult r = RunSatId("sat_id", {});
    fs::current_path(here);
    EXPECT_FALSE(r.started);
    EXPECT_EQ(r.error, "The sat_id path must be a full path: 'sat_id'");
    EXPECT_EQ(fs::exists("/sat_obs.txt"), rootCopy);  // nothing copied to the root
    EXPECT_FALSE(fs::exists(s.program.path() / "sat_id_args.txt"));
  }
}

}  // namespace
