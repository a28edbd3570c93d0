#include "orbits/find_orb_elements_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "orbits/find_orb_config.h"
#include "tests/find_orb_standin.h"
#include "tests/test_support.h"

namespace {

std::string Text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

const std::string kObservations =
    "     K24A01A  C2024 03 05.50000 12 34 56.78 +12 34 56.7          18.5 V      G96\r\n";
const std::string kAsteroidLine =
    "K24A01A 17.5  0.15 K24AH 112.21934   73.29187   80.25482   10.58680  0.0785733";
const std::string kCometText =
    "Orbital elements: C/2024 A1\n"
    "q 0.5 e 1.001 Incl. 45.5 Node 10.25 Peri. 200.0 H 17 G 4.0\n";
const std::string kCometLine =
    "cmt: num=[] name=[C/2024 A1] epoch_jd=[0.000000] peri_jd=[0.000000] Peri=[200.000000] "
    "Node=[10.250000] e=[1.001000] Incl=[45.500000] H=[0.000000] G=[4.000000] q=[0.500000]";

struct ElementsStand {
  explicit ElementsStand(std::int32_t mode) {
    exe = varnu::test::InstallFindOrbStandin(program.path(), "find_o64", 131075);
    std::ofstream(data.path() / "submit_findorb.txt", std::ios::binary) << kObservations;
    FindOrbConfig config;
    config.mode = mode;
    (mode == kFindOrbLegacy ? config.legacyPath : config.localPath) = exe.string();
    EXPECT_TRUE(SaveFindOrbConfig(config));
  }
  // The stand-in copies these answers to mpc_fmt.txt and elements.txt.
  void Answer(bool asteroid, bool comet) const {
    std::ofstream table(program.path() / "standin_compute.txt");
    if (asteroid) {
      std::ofstream(program.path() / "answer_mpc_fmt.txt", std::ios::binary)
          << kAsteroidLine << "\r\nsecond line\r\n";
      table << "mpc_fmt answer_mpc_fmt.txt\n";
    }
    if (comet) {
      std::ofstream(program.path() / "answer_elements.txt", std::ios::binary) << kCometText;
      table << "elements answer_elements.txt\n";
    }
  }
  std::vector<std::string> RecordedArgs() const {
    std::ifstream in(program.path() / "standin_args.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : boxes.boxes()) texts.push_back(box.caption + ": " + box.text);
    return texts;
  }
  varnu::test::ScopedDataDir data;
  varnu::test::TempDir program;
  varnu::test::MessageBoxRecorder boxes;
  std::filesystem::path exe;
};

TEST(FindOrbElementsRunTest, OutputFilesOfTheRunGiveTheElements) {
  const struct {
    const char* name;
    std::int32_t mode;
    bool asteroid, comet, quiet;
    bool ok;
    std::string elements;
    bool isComet;
    std::vector<std::string> boxes;
  } cases[] = {
      {"local asteroid", kFindOrbLocal, true, true, false, true, kAsteroidLine, false, {}},
      {"online mode runs the local one",
       kFindOrbOnline,
       true,
       false,
       false,
       true,
       kAsteroidLine,
       false,
       {}},
      {"local comet", kFindOrbLocal, false, true, false, true, kCometLine, true, {}},
      {"legacy asteroid", kFindOrbLegacy, true, false, false, true, kAsteroidLine, false, {}},
      {"legacy comet", kFindOrbLegacy, false, true, false, true, kCometLine, true, {}},
      {"no output",
       kFindOrbLocal,
       false,
       false,
       false,
       false,
       "",
       true,
       {"Error: Failed to open 'elements.txt' output file"}},
      {"no output, quiet", kFindOrbLegacy, false, false, true, false, "", true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ElementsStand s(c.mode);
    s.Answer(c.asteroid, c.comet);
    // Outputs of an earlier run must not be taken for this one's.
    std::ofstream(s.program.path() / "mpc_fmt.txt") << "stale\r\n";
    std::ofstream(s.program.path() / "elements.txt") << "Orbital elements: stale\n";
    std::ofstream(s.program.path() / "zobs.txt") << "old observations\r\n";
    std::string elements;
    bool comet = !c.isComet;
    EXPECT_EQ(RunFindOrbForElements({}, std::nullopt, elements, c.quiet, comet), c.ok);
    if (c.ok) {
      EXPECT_EQ(elements, c.elements);
    }
    EXPECT_EQ(comet, c.isComet);
    EXPECT_EQ(s.BoxTexts(), c.boxes);
    EXPECT_EQ(Text(s.program.path() / "zobs.txt"), kObservations);
    const std::string folder = s.program.path().string();
    const std::vector<std::string> expected =
        c.mode == kFindOrbLegacy ? std::vector<std::string>{folder, "zobs.txt", "102"}
                                 : std::vector<std::string>{folder, "400", "0", "1", folder};
    EXPECT_EQ(s.RecordedArgs(), expected);
  }
}

TEST(FindOrbElementsRunTest, GivenObservationFileIsTheOneCopied) {
  ElementsStand s(kFindOrbLocal);
  s.Answer(true, false);
  const auto given = s.data.path() / "other_obs.txt";
  std::ofstream(given, std::ios::binary) << "given observations\r\n";
  std::string elements;
  bool comet = true;
  ASSERT_TRUE(RunFindOrbForElements({}, given.string(), elements, false, comet));
  EXPECT_EQ(Text(s.program.path() / "zobs.txt"), "given observations\r\n");
  EXPECT_EQ(Text(given), "given observations\r\n");
  EXPECT_FALSE(comet);
}

TEST(FindOrbElementsRunTest, FailuresBeforeTheRunAreShownEvenWhenQuiet) {
  const struct {
    const char* name;
    FindOrbConfig config;
    bool observations;
    std::string box;
  } cases[] = {
      {"legacy path not set",
       {"/x/find_o64", "", kFindOrbLegacy},
       true,
       "Please specify path to Find_Orb executable in Settings->Find_Orb"},
      {"local path not set",
       {"", "/x/find_o64", kFindOrbLocal},
       true,
       "Please specify path to Find_Orb executable in Settings->Find_Orb"},
      {"no observation file",
       {},
       false,
       "RunFindOrbForElements(...):\r\nUnable to copy observations to FindOrb directory\r\n"
       "Verify FindOrb path in Settings->FindOrb"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ElementsStand s(kFindOrbLocal);
    if (c.config.mode != kFindOrbOnline) {
      EXPECT_TRUE(SaveFindOrbConfig(c.config));
    }
    if (!c.observations) std::filesystem::remove(s.data.path() / "submit_findorb.txt");
    std::string elements = "kept";
    bool comet = false;
    EXPECT_FALSE(RunFindOrbForElements({}, std::nullopt, elements, true, comet));
    EXPECT_EQ(elements, "kept");
    ASSERT_EQ(s.boxes.boxes().size(), 1u);
    EXPECT_EQ(s.boxes.boxes()[0].text, c.box);
    EXPECT_EQ(s.boxes.boxes()[0].caption, "Error");
    EXPECT_FALSE(std::filesystem::exists(s.program.path() / "standin_args.txt"));
  }
}

TEST(FindOrbElementsRunTest, RunLongerThanTheLimitIsEndedAndTimeoutExceededIsShown) {
  ElementsStand s(kFindOrbLocal);
  s.Answer(true, true);
  std::ofstream(s.program.path() / "standin_hang") << "";
  std::string elements;
  bool comet = false;
  EXPECT_FALSE(RunFindOrbForElements({}, std::nullopt, elements, true, comet, 300));
  EXPECT_EQ(s.BoxTexts(), std::vector<std::string>{"Error: Timeout exceeded"});
  EXPECT_TRUE(elements.empty());
}

}  // namespace
