#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/ops_path.h"
#include "orbits/compute_request.h"
#include "orbits/compute_request_engine.h"
#include "orbits/find_orb_config.h"
#include "orbits/find_orb_handoffs.h"
#include "orbits/known_object_settings.h"
#include "orbits/orbit_result_file.h"
#include "orbits/result_file_fixture.h"
#include "orbits/result_file_reader.h"
#include "orbits/sat_id_settings.h"
#include "platform/messages.h"
#include "reports/existing_observations.h"
#include "reports/ui/existing_observations_dlg.h"
#include "tests/find_orb_standin.h"
#include "tests/sat_id_standin.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

constexpr int kAddToCustomElements = 33305, kEditCustomElements = 33306;

std::string Text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

const std::string kObservations =
    "     K24A01A  C2024 03 05.50000 12 34 56.78 +12 34 56.7          18.5 V      G96\r\n"
    "     K24A01B  C2024 03 06.50000 12 35 56.78 +12 35 56.7          18.6 V      G96\r\n";
// As the form saves it: without its last line end.
const std::string kSavedObservations = kObservations.substr(0, kObservations.size() - 2);
const std::string kAsteroidLine =
    "K24A01A 17.5  0.15 K24AH 112.21934   73.29187   80.25482   10.58680  0.0785733";
const std::string kCometText =
    "Orbital elements: C/2024 A1\n"
    "q 0.5 e 1.001 Incl. 45.5 Node 10.25 Peri. 200.0 H 17 G 4.0\n";
const std::string kCometLine =
    "cmt: num=[] name=[C/2024 A1] epoch_jd=[0.000000] peri_jd=[0.000000] Peri=[200.000000] "
    "Node=[10.250000] e=[1.001000] Incl=[45.500000] H=[0.000000] G=[4.000000] q=[0.500000]";

enum class Answer { kAsteroid, kComet, kNothing };

// The text form with the stand-in orbit program, a custom element file of the known-object
// settings that already holds a line, and links that record what the main window would do.
struct FormStand {
  explicit FormStand(std::int32_t mode) : form(nullptr) {
    exe = varnu::test::InstallFindOrbStandin(program.path(), "find_o64", 131075);
    FindOrbConfig config;
    config.mode = mode;
    (mode == kFindOrbLegacy ? config.legacyPath : config.localPath) = exe.string();
    EXPECT_TRUE(SaveFindOrbConfig(config));
    KnownObjectSettings settings;
    SetDefaultKnownObjectSettings(settings);
    const std::string custom = (files.path() / "my_custom.dat").string();
    std::fill(std::begin(settings.customElementFile), std::end(settings.customElementFile), '\0');
    custom.copy(settings.customElementFile, custom.size());
    EXPECT_TRUE(SaveKnownObjectSettings(settings));
    std::ofstream(files.path() / "my_custom.dat", std::ios::binary) << "kept line\r\n";
    EXPECT_TRUE(form.Create());
    form.SetOrbitLinks({[this](std::unique_ptr<ComputeRequest> request) {
                          requests.push_back(request->openResult);
                          PostResult(std::move(request));
                          return true;
                        },
                        [this](const ComputeRequest&) { ++resultWindows; }});
    form.SetHandoffLinks({[this](const std::string& path, int kind) {
                            shownElements.push_back(path + " " + std::to_string(kind));
                          },
                          [this](const std::string& text) { satMatches.push_back(text); }});
    form.SetDlgItemText(CExistingObservationsDlg::kTextControl, kObservations);
  }
  // What the compute-request engine leaves: the result file in the work folder, then 32839.
  void PostResult(std::unique_ptr<ComputeRequest> request) {
    std::vector<unsigned char> tail;
    varnu::test::AppendTaggedFile(tail, answer == Answer::kAsteroid ? kMpcFormatTag : 0,
                                  kAsteroidLine + "\n");
    varnu::test::AppendTaggedFile(tail, answer == Answer::kComet ? kElementsTag : 0, kCometText);
    CreateComputeWorkFolder();
    varnu::test::WriteFileBytes(
        GetOpsPath(kResultFileName),
        varnu::test::ResultFileBytes(
            {.blocks = {varnu::test::OrbitBlock(400, "K24A01A", 2, 2460000.5)}, .tail = tail}));
    platform::Message m = platform::MakeMessage(MSG_ONLINE_REQUEST_RESULT, kOrbitRequestKind);
    m.data = std::shared_ptr<ComputeRequest>(std::move(request));
    platform::PostMessage(form.GetSafeHwnd(), std::move(m));
  }
  // The stand-in's answer to an elements run.
  void StandinAnswers() const {
    std::ofstream table(program.path() / "standin_compute.txt");
    if (answer == Answer::kAsteroid) {
      std::ofstream(program.path() / "a_mpc_fmt.txt") << kAsteroidLine << "\r\n";
      table << "mpc_fmt a_mpc_fmt.txt\n";
    }
    if (answer == Answer::kComet) {
      std::ofstream(program.path() / "a_elements.txt") << kCometText;
      table << "elements a_elements.txt\n";
    }
  }
  std::string CustomFile() const { return (files.path() / "my_custom.dat").string(); }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : boxes.boxes()) texts.push_back(box.caption + ": " + box.text);
    return texts;
  }
  varnu::test::ScopedDataDir data;
  varnu::test::TempDir program;
  varnu::test::TempDir files;
  varnu::test::MessageBoxRecorder boxes;
  fs::path exe;
  Answer answer = Answer::kAsteroid;
  CExistingObservationsDlg form;
  std::vector<bool> requests;
  int resultWindows = 0;
  std::vector<std::string> shownElements;
  std::vector<std::string> satMatches;
};

void DrainMessages(const FormStand& s, std::size_t shown) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  platform::WaitUntil([&] {
    return s.shownElements.size() >= shown || !s.boxes.boxes().empty() ||
           std::chrono::steady_clock::now() > end;
  });
}

}  // namespace

TEST(ExistingObservationsOrbitTest, ElementsGoToTheCustomFileOfTheirKind) {
  const struct {
    const char* name;
    std::int32_t mode;
    Answer answer;
    bool toComet;  // COMET.CUSTOM of the data folder, else the known-object settings' file
    std::string line;
    std::vector<std::string> boxes;
  } cases[] = {
      {"online asteroid", kFindOrbOnline, Answer::kAsteroid, false, kAsteroidLine, {}},
      {"local comet", kFindOrbLocal, Answer::kComet, true, kCometLine, {}},
      {"legacy asteroid", kFindOrbLegacy, Answer::kAsteroid, false, kAsteroidLine, {}},
      {"legacy comet", kFindOrbLegacy, Answer::kComet, true, kCometLine, {}},
      {"online, no elements",
       kFindOrbOnline,
       Answer::kNothing,
       false,
       "",
       {"Error: Unable to read elements for the specified object."}},
      {"legacy, no elements",
       kFindOrbLegacy,
       Answer::kNothing,
       false,
       "",
       {"Error: Failed to open 'elements.txt' output file"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FormStand s(c.mode);
    s.answer = c.answer;
    s.StandinAnswers();
    std::ofstream(s.data.path() / "COMET.CUSTOM", std::ios::binary) << "old comet\r\n";
    s.form.SendCommand(kAddToCustomElements);
    DrainMessages(s, 1);
    EXPECT_EQ(s.BoxTexts(), c.boxes);
    const bool added = c.boxes.empty();
    const std::string comets = Text(s.data.path() / "COMET.CUSTOM");
    const std::string custom = Text(s.CustomFile());
    EXPECT_EQ(comets, "old comet\r\n" + (added && c.toComet ? c.line + "\r\n" : ""));
    EXPECT_EQ(custom, "kept line\r\n" + (added && !c.toComet ? c.line + "\r\n" : ""));
    EXPECT_EQ(s.shownElements, added ? std::vector<std::string>{s.CustomFile() + " 300"}
                                     : std::vector<std::string>{});
    // Only the modes other than the legacy one go through a request, without its result window.
    EXPECT_EQ(s.requests,
              c.mode == kFindOrbLegacy ? std::vector<bool>{} : std::vector<bool>{false});
    EXPECT_EQ(s.resultWindows, 0);
    EXPECT_EQ(Text(s.data.path() / "submit_findorb.txt"), kSavedObservations);
    // The messages of the request's end have no owner; those of the legacy run have the form.
    const platform::WindowHandle owner =
        c.mode == kFindOrbLegacy ? s.form.GetSafeHwnd() : platform::WindowHandle{};
    for (const auto& box : s.boxes.boxes()) EXPECT_EQ(box.owner, owner);
  }
}

TEST(ExistingObservationsOrbitTest, EditCustomElementsShowsTheSettingsFile) {
  FormStand s(kFindOrbLocal);
  s.form.SendCommand(kEditCustomElements);
  EXPECT_EQ(s.shownElements, std::vector<std::string>{s.CustomFile() + " 300"});
  EXPECT_TRUE(s.requests.empty());
}

TEST(ExistingObservationsOrbitTest, ComputeOrbitWithResultOpensTheResultWindow) {
  FormStand s(kFindOrbLocal);
  s.form.SendCommand(1312);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  platform::WaitUntil(
      [&] { return s.resultWindows > 0 || std::chrono::steady_clock::now() > end; });
  EXPECT_EQ(s.resultWindows, 1);
  EXPECT_EQ(s.requests, std::vector<bool>{true});
  EXPECT_TRUE(s.shownElements.empty());
}

TEST(ExistingObservationsOrbitTest, LegacyModeShowsTheObservationsInTheLegacyProgram) {
  FormStand s(kFindOrbLegacy);
  ASSERT_TRUE(s.form.ComputeOrbit(true));
  const fs::path args = s.program.path() / "standin_args.txt";
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  platform::WaitUntil([&] {
    return Text(args) == s.program.str() + "\nzobs.txt\n" || std::chrono::steady_clock::now() > end;
  });
  EXPECT_EQ(Text(args), s.program.str() + "\nzobs.txt\n");
  EXPECT_EQ(Text(s.program.path() / "zobs.txt"), kSavedObservations);
  EXPECT_TRUE(s.requests.empty());
  EXPECT_TRUE(s.boxes.boxes().empty());
}

TEST(ExistingObservationsOrbitTest, QualityAnalysisStartNeedsALocalProgram) {
  const struct {
    const char* name;
    FindOrbConfig config;
    std::string box;
  } cases[] = {
      {"online without a local path",
       {"", "", kFindOrbOnline},
       "Please specify the path to the 'Modified' executable in Settings->FindOrb"},
      {"local path missing",
       {"/nowhere/find_o64", "", kFindOrbLocal},
       "The 'modified' FindOrb executable is missing or not specified\r\nPlease go to "
       "Settings->FindOrb"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FormStand s(kFindOrbLocal);
    ASSERT_TRUE(SaveFindOrbConfig(c.config));
    CExistingObservations queries({});
    EXPECT_FALSE(s.form.StartQualityAnalysis("K24A01A", {}, 0.0, queries));
    ASSERT_EQ(s.boxes.boxes().size(), 1u);
    EXPECT_EQ(s.boxes.boxes()[0].text, c.box);
    EXPECT_EQ(s.boxes.boxes()[0].caption, "Error");
    EXPECT_FALSE(fs::exists(s.program.path() / "zobs.txt"));
  }
}

namespace {

struct Notified : platform::MessageTarget {
  platform::LRESULT HandleMessage(platform::Message& m) override {
    if (m.id == kMsgResidualRunDone) ++count;
    return 0;
  }
  int count = 0;
};

}  // namespace

TEST(ExistingObservationsOrbitTest, QualityAnalysisRunsOnTheCommonDesignation) {
  FormStand s(kFindOrbLocal);
  // One row for the designation of the first observation, one for the second's.
  std::ofstream(s.program.path() / "standin_resids.txt")
      << "K24A01A 2024 3 5.5 0 G96 12:34:56.78 +12:34:56.7 -0.42 0.31 a b\n"
         "K24A01B 2024 3 6.5 0 G96 12:35:56.78 +12:35:56.7 0.1 0.2 a b\n";
  Notified notified;
  const platform::WindowHandle notify = platform::RegisterTarget(&notified);
  CExistingObservations queries({});
  ASSERT_TRUE(s.form.StartQualityAnalysis("K24A01A", notify, 0.0, queries));
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  platform::WaitUntil([&] { return notified.count > 0 || std::chrono::steady_clock::now() > end; });
  queries.WaitQualityRun();
  platform::UnregisterTarget(notify);
  EXPECT_EQ(notified.count, 1);
  const std::string zobs = Text(s.program.path() / "zobs.txt");
  EXPECT_EQ(zobs.find("K24A01B"), std::string::npos) << zobs;
  EXPECT_EQ(Text(s.data.path() / "submit_findorb.txt"), zobs);
  const QualityAnalysisJob& job = queries.QualityJob();
  EXPECT_EQ(job.objectName, "K24A01A");
  EXPECT_EQ(job.executable, s.exe.string());
  EXPECT_EQ(job.mode, kFindOrbLocal);
  EXPECT_EQ(job.residuals.size(), 1u);
  EXPECT_TRUE(s.boxes.boxes().empty());
}

namespace {

void WriteSatIdSettings(const std::string& path, std::int32_t version) {
  std::vector<unsigned char> bytes(kSatIdSettingsBytes, 0);
  varnu::test::Put<std::int32_t>(bytes, 0, version);
  varnu::test::PutText(bytes, 4, path);
  varnu::test::Put<std::int32_t>(bytes, 4100, 7);
  varnu::test::Put(bytes, 4104, 2.5);
  varnu::test::Put(bytes, 4112, 0.02);
  varnu::test::WriteFileBytes(SatIdSettingsPath(), bytes);
}

}  // namespace

TEST(ExistingObservationsOrbitTest, SatIdWithoutAPathAsksForIt) {
  const struct {
    const char* name;
    bool file;
    std::int32_t version;
    std::string path;
  } cases[] = {
      {"no settings file", false, kSatIdSettingsVersion, ""},
      {"empty path", true, kSatIdSettingsVersion, ""},
      {"other version", true, 0x20000, "/somewhere/sat_id"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FormStand s(kFindOrbLocal);
    if (c.file) WriteSatIdSettings(c.path, c.version);
    EXPECT_FALSE(s.form.RunSatIdOnText());
    EXPECT_EQ(s.BoxTexts(),
              std::vector<std::string>{
                  "Error: Please specify the path to the sat_id executable in Settings->Sat ID"});
    EXPECT_FALSE(fs::exists(s.data.path() / "submit_sat_id.txt"));
    EXPECT_TRUE(s.satMatches.empty());
  }
}

TEST(ExistingObservationsOrbitTest, SatIdMatchesOfTheTextAreShown) {
  FormStand s(kFindOrbLocal);
  const fs::path satId = varnu::test::InstallSatIdStandin(s.program.path());
  std::ofstream(s.program.path() / "sat_id_table.txt") << "K24A01B\t2024-001A\n";
  WriteSatIdSettings(satId.string(), kSatIdSettingsVersion);
  ASSERT_TRUE(s.form.RunSatIdOnText());
  EXPECT_EQ(Text(s.data.path() / "submit_sat_id.txt"), kSavedObservations);
  ASSERT_EQ(s.satMatches.size(), 1u);
  EXPECT_EQ(s.satMatches[0], Text(s.program.path() / "sat_matches.txt"));
  EXPECT_EQ(s.satMatches[0].substr(0, s.satMatches[0].find('\n')), "q=7 r=2.500000 y=0.020000");
  EXPECT_NE(s.satMatches[0].find("2024-001A"), std::string::npos);
  EXPECT_TRUE(s.boxes.boxes().empty());
}
