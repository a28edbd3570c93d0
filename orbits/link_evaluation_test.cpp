#include "orbits/link_evaluation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "orbits/find_orb_config.h"
#include "orbits/find_orb_sandbox.h"
#include "tests/link_fixtures.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using varnu::test::ScopedDataDir;
using varnu::test::TempDir;

constexpr std::int64_t kT = 1710036000;  // 2024-03-10 02:00:00 UTC

ObsLine At(std::int64_t time, const char* station) {
  ObsLine o;
  o.time = time;
  o.station = station;
  return o;
}

ResidualEntry Entry(std::int64_t time, const char* station, double ra, double dec) {
  ResidualEntry e;
  e.time = time;
  e.stationCode = station;
  e.raResidual = ra;
  e.decResidual = dec;
  return e;
}

TEST(LinkResidualsTest, MatchWithinFiveSecondsAtTheSameStation) {
  // Tries both edges of the 5 s window from either side. The larger residual goes by absolute
  // value, so 0.4 and -0.7 give 0.7, and a miss keeps the -1 set by the reset.
  const struct {
    const char* what;
    ResidualEntry entry;
    bool matched;
    double larger;
  } cases[] = {
      {"5 s later", Entry(kT + 5, "C51", 0.4, -0.7), true, 0.7},
      {"5 s earlier", Entry(kT - 5, "C51", -1.2, 0.3), true, 1.2},
      {"6 s later", Entry(kT + 6, "C51", 0.4, 0.4), false, -1.0},
      {"6 s earlier", Entry(kT - 6, "C51", 0.4, 0.4), false, -1.0},
      {"station in small letters", Entry(kT, "c51", 0.2, 0.1), true, 0.2},
      {"another station", Entry(kT, "G96", 0.2, 0.1), false, -1.0},
  };
  for (const auto& c : cases) {
    ObsLineList obs = {At(kT, "C51")};
    ResetLinkResiduals(obs);
    const std::vector<ResidualEntry> entries = {c.entry};
    // Each matching case has a residual other than 0, so here the count and the flag agree.
    EXPECT_EQ(ApplyLinkResiduals(obs, entries), c.matched ? 1 : 0) << c.what;
    EXPECT_EQ(obs[0].residualMatched, c.matched) << c.what;
    EXPECT_DOUBLE_EQ(obs[0].largerResidual, c.larger) << c.what;
  }
}

TEST(LinkResidualsTest, FirstEntryWinsAndZeroResidualsDoNotCount) {
  ObsLineList obs = {At(kT, "C51"), At(kT + 600, "C51")};
  ResetLinkResiduals(obs);
  // The first entry is 3 s off with zeros, the second exact with 2.0. Had the nearest one won, the
  // count would be 1 and the summary 2.0.
  const std::vector<ResidualEntry> entries = {Entry(kT + 3, "C51", 0.0, 0.0),
                                              Entry(kT, "C51", 2.0, 2.0),
                                              Entry(kT + 600, "C51", 0.0, -0.0)};
  EXPECT_EQ(ApplyLinkResiduals(obs, entries), 0);
  EXPECT_TRUE(obs[0].residualMatched);
  EXPECT_EQ(obs[0].largerResidual, 0.0);
  const LinkResidualSummary s = SummarizeLinkResiduals(obs);
  EXPECT_EQ(s.median, 0.0);
  EXPECT_EQ(s.max, 0.0);
}

TEST(LinkResidualsTest, SummaryOverMatchedObservationsOnly) {
  // The fourth observation stays unmatched with its -1. Were it included, the median of 0.5, 3.0
  // and 1.0 would no longer be 1.0.
  ObsLineList obs(4);
  ResetLinkResiduals(obs);
  const double larger[] = {0.5, 3.0, 1.0};
  for (int k = 0; k < 3; ++k) {
    obs[k].residualMatched = true;
    obs[k].largerResidual = larger[k];
  }
  const LinkResidualSummary s = SummarizeLinkResiduals(obs);
  EXPECT_DOUBLE_EQ(s.median, 1.0);
  EXPECT_DOUBLE_EQ(s.max, 3.0);
  // With nothing matched the summary must not look for a maximum in an empty list.
  const LinkResidualSummary none = SummarizeLinkResiduals(ObsLineList(2));
  EXPECT_EQ(none.median, 0.0);
  EXPECT_EQ(none.max, 0.0);
}

TEST(LinkResidualsTest, PerihelionDistanceFromTheLastQLine) {
  TempDir dir;
  const struct {
    const char* text;
    double q;
  } cases[] = {
      {"a 2.5\r\nq 1.25\r\ne 0.1\r\n", 1.25},
      {"q 1.0\nq   0.75 AU\n", 0.75},
      {"qq 3.0\nQ 2.0\nq\n", 0.0},
      {"", 0.0},
  };
  for (const auto& c : cases) {
    const std::string path = (dir.path() / "elements.txt").string();
    // The temporary stream closes at the end of this statement, so the text is on disk before it
    // is read, and each case replaces the one before.
    std::ofstream(path, std::ios::binary) << c.text;
    EXPECT_DOUBLE_EQ(ReadPerihelionDistance(path), c.q) << c.text;
  }
  EXPECT_EQ(ReadPerihelionDistance((dir.path() / "none.txt").string()), 0.0);
}

TEST(LinkRunTest, LocalBuildIsToldTheSandboxLegacyRunsInIt) {
  FindOrbConfig config;
  config.localPath = "/opt/fo/fo_modified";
  config.legacyPath = "/opt/legacy/find_o64";
  const LinkSandbox sandbox{"/data/findorb_thread_002", "find_o64"};
  // The local build runs in its own folder and learns of the sandbox through its last argument.
  config.mode = kFindOrbLocal;
  FindOrbRun run = MakeLinkRun(config, sandbox, 35000);
  EXPECT_EQ(run.executable, "/opt/fo/fo_modified");
  EXPECT_EQ(run.folder, "/opt/fo");
  EXPECT_EQ(run.args, (std::vector<std::string>{"600", "0", "1", sandbox.folder}));
  EXPECT_EQ(run.limitMs, 35000);
  config.mode = kFindOrbLegacy;
  run = MakeLinkRun(config, sandbox, 7000);
  // The path comes from the sandbox and its executableName, not from legacyPath, so each sandbox
  // runs its own copy.
  EXPECT_EQ(run.executable, "/data/findorb_thread_002/find_o64");
  EXPECT_EQ(run.folder, sandbox.folder);
  EXPECT_EQ(run.args, (std::vector<std::string>{"zobs.txt", "102"}));
  EXPECT_EQ(run.limitMs, 7000);
}

struct PairFixture {
  // Declared first, so the data folder is set up before the constructor body asks for a sandbox
  // folder, and is torn down last.
  ScopedDataDir data;
  TempDir dir;
  LinkObjectList setA, setB;
  LinkSandbox sandbox;

  PairFixture() {
    varnu::test::WriteLinkRepositories(dir.path() / "a", dir.path() / "b");
    LoadLinkObjects((dir.path() / "a").string(), setA);
    LoadLinkObjects((dir.path() / "b").string(), setB);
    sandbox = {GetFindOrbSandboxFolder(0), "fo_modified"};
  }
  // Searches for part of the name because stored names are padded with blanks. After a failure it
  // still returns the first object, so the set must not be empty.
  LinkObject& Named(LinkObjectList& set, const std::string& name) {
    for (auto& o : set)
      if (o.name.find(name) != std::string::npos) return o;
    ADD_FAILURE() << name;
    return set.front();
  }
};

TEST(LinkPairTest, TheSameObjectFitsAndAnotherDoesNot) {
  PairFixture f;
  varnu::test::InstallLinkingStandin(f.dir.path() / "fo");
  ASSERT_EQ(f.setA.size(), 3u);
  ASSERT_EQ(f.setB.size(), 3u);
  // What an earlier pair left in the sandbox must not be taken for this pair's fit.
  fs::create_directories(f.sandbox.folder);
  // The 9.5 is a trap: if EvalLink didn't delete the old file, it could come back as this pair's
  // q.
  std::ofstream(f.sandbox.folder + "/elements.txt") << "q 9.5\n";

  // These are copies, as the evaluation writes residuals into its objects; the fixture's sets stay
  // unchanged for the second pair.
  LinkObject a = f.Named(f.setA, "LNKA002"), b = f.Named(f.setB, "LNKB002");
  const auto same = EvaluateLinkPair(a, b, f.sandbox, 30000);
  ASSERT_TRUE(same);
  EXPECT_EQ(same->partnerName, "     LNKA002");
  EXPECT_EQ(same->partnerPath, a.path);
  EXPECT_LT(same->median, 1.0);
  EXPECT_LT(same->max, 1.5);
  EXPECT_GT(same->max, 0.0);
  EXPECT_GT(same->q, 1.0);
  EXPECT_NE(same->q, 9.5);
  for (const ObsLine& o : b.observations) EXPECT_TRUE(o.residualMatched);

  LinkObject other = f.Named(f.setA, "LNKA001"), b2 = f.Named(f.setB, "LNKB002");
  const auto wrong = EvaluateLinkPair(other, b2, f.sandbox, 30000);
  // A bad pair still yields a candidate. EvaluateLinkPair only reports the size of the residuals
  // and sets no limit on them.
  ASSERT_TRUE(wrong);
  EXPECT_GT(wrong->median, 10.0);
  EXPECT_GT(wrong->max, wrong->median);
}

TEST(LinkPairTest, NoCandidateWithoutResidualsForBothSides) {
  PairFixture f;
  const fs::path fo = f.dir.path() / "fo";
  varnu::test::InstallLinkingStandin(fo);
  // A build that only knows B's residuals: the merged fit covers one side alone.
  fs::remove(fo / "standin_fit");
  LinkObject a = f.Named(f.setA, "LNKA001"), b = f.Named(f.setB, "LNKB001");
  // The stream below doesn't create folders, and EvaluateLinkPair would make this one too late.
  fs::create_directories(f.sandbox.folder);
  std::ofstream(f.sandbox.folder + "/standin_resids.txt")
      << "00001 2024 3 10.33333 1 C51 x y +0.5 +0.5 - -\n";
  EXPECT_FALSE(EvaluateLinkPair(a, b, f.sandbox, 30000));
}

TEST(LinkPairTest, AnOverrunYieldsNoCandidate) {
  PairFixture f;
  const fs::path fo = f.dir.path() / "fo";
  varnu::test::InstallLinkingStandin(fo);
  std::ofstream(fo / "standin_hang") << "\n";
  LinkObject a = f.Named(f.setA, "LNKA001"), b = f.Named(f.setB, "LNKB001");
  // The limit of 1000 ms is followed by the pause after an overrun, so this test takes at least
  // two seconds.
  EXPECT_FALSE(EvaluateLinkPair(a, b, f.sandbox, 1000));
}

TEST(LinkPairTest, LegacyBuildFitsInItsOwnSandbox) {
  PairFixture f;
  const fs::path fo = f.dir.path() / "legacy";
  fs::create_directories(fo);
  const auto exe = varnu::test::InstallFindOrbStandin(fo, "find_o64_modified", kFindOrbIdentifier);
  FindOrbConfig config;
  config.mode = kFindOrbLegacy;
  config.legacyPath = exe.string();
  // EvalLink loads the settings itself, so the legacy mode has to be saved, not just set on this
  // object.
  ASSERT_TRUE(SaveFindOrbConfig(config));
  ASSERT_TRUE(PrepareFindOrbSandbox(true, exe.string(), 0));
  std::ofstream(f.sandbox.folder + "/standin_fit") << "\n";
  // Replaces the name given by the fixture, because a legacy run starts the file of this name
  // inside the sandbox.
  f.sandbox.executableName = "find_o64_modified";
  LinkObject a = f.Named(f.setA, "LNKA003"), b = f.Named(f.setB, "LNKB003");
  const auto same = EvaluateLinkPair(a, b, f.sandbox, 30000);
  ASSERT_TRUE(same);
  EXPECT_LT(same->median, 1.0);
  std::ifstream args(f.sandbox.folder + "/standin_args.txt");
  std::string folder, first, second;
  std::getline(args, folder);
  std::getline(args, first);
  std::getline(args, second);
  EXPECT_EQ(fs::path(folder), fs::path(f.sandbox.folder));
  EXPECT_EQ(first + " " + second, "zobs.txt 102");
}

}  // namespace
