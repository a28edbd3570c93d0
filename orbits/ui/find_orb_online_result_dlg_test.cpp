// The Orbit Computation window on result files written where it reads them, with its links
// replaced by recorders of what it asks for.

#include "orbits/ui/find_orb_online_result_dlg.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "foundation/ops_path.h"
#include "orbits/orbit_result_fixture.h"
#include "orbits/result_file_reader.h"
#include "platform/ui/choosers.h"
#include "platform/ui/menu.h"
#include "platform/ui/shell_open.h"
#include "reports/obs_codes_path.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"
#include "tests/window_shot.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using varnu::test::ResidualRow;

// Menu command ids, sent through SendCommand so that the tests run the registered handlers and not
// only the methods behind them.
constexpr int kAttachDataset = 33093, kAttachPlanner = 33833, kAttachViewer = 33839,
              kAttachPhotometry = 33834, kEnable = 33837, kDisable = 33838, kToggle = 33836,
              kRecompute = 33835, kSaveElements = 33843, kViewElements = 34114;

// Values picked for their edge cases: a right ascension just below zero, a declination between 0
// and -1 degree, one observation marked unused by the final false, residuals of both signs and
// sizes on either side of 1. The rows are in time order, and the tests refer to them by index 0 to
// 3.
const std::vector<ResidualRow> kRows = {
    {2460400.25, "G96", -0.001, -0.5, 0.456, -1.25},
    {2460400.30, "F51", 150.0, 20.25, 0.1, 0.2, false},
    {2460400.35, "G96", 150.01, 20.26, 0.3, -0.2},
    {2460400.75, "703", 150.02, 20.27, -2.0, 0.04},
};

// Cuts at each line feed and drops a carriage return before it, so the expected lines need not say
// which line ending a box uses. A line break at the very end adds no empty line, and empty text
// gives no lines at all.
Lines SplitLines(const std::string& text) {
  std::istringstream in(text);
  Lines lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Everything the window asked of its links.
struct Recorded {
  std::vector<OrbitRecomputeRequest> orbits;
  std::vector<EphemerisRequest> ephemerides;
  std::vector<std::string> elementsViewed;
  // The defaults let each attach command succeed, so a test case has to change only the one
  // condition it is about.
  std::size_t images = 3;
  bool planner = true, viewer = true, photometry = true;
  std::optional<PlannerTimeRange> range = PlannerTimeRange{1.7e9, 1.7e9 + 7200, 10};
  int photometrySets = 2;
  bool autoRunWaiting = false;
};

// The links keep a reference to r and read it when they are called. A test may therefore change r
// after the window has opened, but r has to outlive the window.
OrbitWindowLinks RecordingLinks(Recorded& r) {
  OrbitWindowLinks links;
  links.startOrbit = [&r](OrbitRecomputeRequest q) { r.orbits.push_back(std::move(q)); };
  links.viewElements = [&r](const OrbitSolution& s) { r.elementsViewed.push_back(s.name); };
  // The exchange returns the flag and clears it in one step, so a waiting run is claimed once and
  // a second call gets false.
  links.claimAutoRunOrbit = [&r] { return std::exchange(r.autoRunWaiting, false); };
  EphemerisLinks& e = links.ephemeris;
  e.startEphemeris = [&r](EphemerisRequest q) { r.ephemerides.push_back(std::move(q)); };
  e.imageCount = [&r] { return r.images; };
  e.hasSessionPlanner = [&r] { return r.planner; };
  e.plannerRange = [&r] { return r.range; };
  e.hasImageViewer = [&r] { return r.viewer; };
  e.hasPhotometry = [&r] { return r.photometry; };
  e.selectPhotometrySets = [&r] { return r.photometrySets; };
  return links;
}

// Writing the result file and opening the window are separate steps, because the window reads its
// files while it opens. A test changes files, the stored path or rec between the constructor and
// Open.
struct Window {
  explicit Window(bool withResult = true) {
    if (withResult) varnu::test::WriteOrbitResultFile("K24A01B", kRows);
  }
  // A failed ASSERT_TRUE in here leaves only Open, not the test that called it.
  void Open() {
    dlg = std::make_unique<CFindOrbOnlineResultDlg>(OrbitRequestOrigin{"/obs/k24a01b.txt", 7},
                                                    RecordingLinks(rec), nullptr);
    ASSERT_TRUE(dlg->Create());
    dlg->ShowWindow(platform::ui::SW_SHOW);
  }
  Lines Column(int column) const {
    Lines cells;
    for (int row = 0; row < dlg->List().GetItemCount(); ++row)
      cells.push_back(dlg->List().GetItemText(row, column));
    return cells;
  }
  // Makes the selection exactly the given rows by clearing each row first. LVIS_SELECTED as the
  // mask keeps other item states, such as focus, unchanged. The summary box does not follow by
  // itself in these tests, so they call OnTimer afterwards.
  void Select(std::initializer_list<int> rows) {
    auto& list = dlg->List();
    for (int row = 0; row < list.GetItemCount(); ++row)
      list.SetItemState(row, 0, platform::ui::LVIS_SELECTED);
    for (int row : rows)
      list.SetItemState(row, platform::ui::LVIS_SELECTED, platform::ui::LVIS_SELECTED);
  }
  Lines Box(int id) const { return SplitLines(dlg->GetDlgItemText(id)); }

  // Member order matters: data is made first, so the constructor body already writes into the
  // test's own folder. dlg comes last and is destroyed first, while the recorder and the links'
  // target rec still exist.
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  Recorded rec;
  std::unique_ptr<CFindOrbOnlineResultDlg> dlg;
};

TEST(FindOrbOnlineResultUiTest, TemplateTextsFit) {
  varnu::test::ScopedDataDir data;
  varnu::test::ExpectTemplateTextsFit(kFindOrbOnlineResultTemplate);
}

TEST(FindOrbOnlineResultUiTest, ShowsTheOrbitAndOneRowPerObservation) {
  Window w;
  w.Open();
  EXPECT_EQ(w.dlg->GetWindowText(), "Orbit: K24A01B");
  const Lines orbit = w.Box(CFindOrbOnlineResultDlg::kOrbitBox);
  ASSERT_GT(orbit.size(), 4u);
  EXPECT_EQ(orbit[0], "[K24A01B]");
  // The row with the false flag counts as an observation but not as a used one, hence 4 and 3.
  EXPECT_EQ(orbit[1], "From 4 observations (used=3)");
  // Last minus first date is 2460400.75 - 2460400.25 = 0.5 day, which is 12 hours.
  EXPECT_EQ(orbit[4], "  Timespan=[12.00 hours]");
  EXPECT_NE(std::find(orbit.begin(), orbit.end(), "a=[2.25000000] (0.00000000)"), orbit.end());
  EXPECT_EQ(std::find(orbit.begin(), orbit.end(), "M=[12.50000000] (0.00000000)"), orbit.end());
  EXPECT_EQ(w.Column(0), (Lines{"1", "2", "3", "4"}));
  // Julian dates change at noon, so 2460400.5 is midnight at the start of 2024-03-31 and
  // 2460400.25 lies a quarter of a day earlier, at 30.75 March.
  EXPECT_EQ(w.Column(1)[0], "2024-03-30.750000");
  // An X before the station code marks an observation left out of the orbit.
  EXPECT_EQ(w.Column(2), (Lines{"G96", "X F51", "G96", "703"}));
  // -0.001 degree is -0.24 second of time, and wrapping it into 0 to 24 hours gives 23 59 59.760.
  EXPECT_EQ(w.Column(3)[0], "23 59 59.760");
  // -0.5 degree has zero whole degrees, so the sign must be kept apart from the degree number or
  // it would be lost.
  EXPECT_EQ(w.Column(4)[0], "-00 30 00.00");
  // The sign follows the number. Sizes below 1 get two decimals and larger ones get one: 0.456
  // becomes 0.46+ and -2.0 becomes 2.0-.
  EXPECT_EQ(w.Column(5), (Lines{"0.46+", "0.10+", "0.30+", "2.0-"}));
  // -1.25 is an exact tie at one decimal. The expected 1.3- needs rounding away from zero, where
  // rounding to even would give 1.2-.
  EXPECT_EQ(w.Column(6), (Lines{"1.3-", "0.20+", "0.20-", "0.04+"}));
  EXPECT_EQ(w.Box(CFindOrbOnlineResultDlg::kSelectionBox), Lines{"No observation selected."});
  // The menu resource's TLE item is never offered.
  platform::ui::CMenu* menu = w.dlg->GetMenu();
  // An assertion rather than an expectation, because the next lines use the pointer.
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->GetMenuStringById(33840), "");
  EXPECT_EQ(menu->GetMenuStringById(kAttachDataset), "Attach to Dataset");
  // Without a stored ObsCodes path the window says so once.
  ASSERT_EQ(w.boxes.boxes().size(), 1u);
  EXPECT_EQ(w.boxes.boxes()[0].text,
            "ObsCodes.htm not configured\r\nNavigate to Settings->ObsCodes");
  EXPECT_EQ(w.boxes.boxes()[0].caption, "Info");
  EXPECT_EQ(w.boxes.boxes()[0].owner, w.dlg->GetSafeHwnd());
  EXPECT_TRUE(varnu::test::SaveWindowShot(*w.dlg->GetWidget(), "orbit_computation"));
}

TEST(FindOrbOnlineResultUiTest, AMissingResultLeavesAnEmptyWindow) {
  Window w(false);
  // Removing a file that is not there is no error, so this holds whether or not the folder already
  // has a result.
  fs::remove(GetOpsPath(kResultFileName));
  w.Open();
  EXPECT_EQ(w.Box(CFindOrbOnlineResultDlg::kOrbitBox), Lines{"Failed to load orbit file."});
  EXPECT_EQ(w.dlg->List().GetItemCount(), 0);
  // With no observations loaded the command still sends a request, but its toggle list is empty
  // because the list has one entry per row.
  w.dlg->SendCommand(kRecompute);
  ASSERT_EQ(w.rec.orbits.size(), 1u);
  EXPECT_TRUE(w.rec.orbits[0].toggles.empty());
}

TEST(FindOrbOnlineResultUiTest, StationNamesComeFromTheStoredObsCodes) {
  Window w;
  const fs::path codes = w.data.path() / "ObsCodes.html";
  // The code list has fixed columns. In the G96 line the longitude and the cosine touch (249.21128
  // and 0.845111), so splitting at blanks would not read it.
  std::ofstream(codes) << "Code  Long.   cos      sin    Name\n"
                       << "G96 249.211280.845111+0.533614Mt. Lemmon Survey\n";
  // The path has to be stored before Open, since the window loads the codes as it opens. With a
  // usable path the Info box about ObsCodes does not appear.
  ASSERT_TRUE(SaveObsCodesPath(codes.string()));
  w.Open();
  EXPECT_TRUE(w.boxes.boxes().empty());
  w.Select({0});
  // Calling the handler directly shows the summary at once, without waiting for the real timer.
  w.dlg->OnTimer(CFindOrbOnlineResultDlg::kTimerSelection);
  EXPECT_EQ(w.Box(CFindOrbOnlineResultDlg::kSelectionBox).back(), "[Mt. Lemmon Survey]");
  // Row 3 is from station 703, which the file written above does not list, so the last line
  // becomes the notice in place of a name.
  w.Select({3});
  w.dlg->OnTimer(CFindOrbOnlineResultDlg::kTimerSelection);
  EXPECT_EQ(w.Box(CFindOrbOnlineResultDlg::kSelectionBox).back(),
            "Unrecognized observatory code; ObsCodes.htm may need updating.");
}

TEST(FindOrbOnlineResultUiTest, SelectingRowsShowsTheirSummary) {
  Window w;
  w.Open();
  // Rows 1 and 2 are given in reverse to show that the order does not matter. Row 1 is marked
  // unused and still counts in the summary.
  w.Select({2, 1});
  w.dlg->OnTimer(CFindOrbOnlineResultDlg::kTimerSelection);
  const Lines text = w.Box(CFindOrbOnlineResultDlg::kSelectionBox);
  ASSERT_EQ(text.size(), 5u);
  // The dates .30 and .35 are 0.05 day apart, or 1.20 hours. The maximum is the largest single
  // component, the 0.3 in right ascension of row 2, and not the combined length, which would be
  // about 0.361.
  EXPECT_EQ(text[2], "Timespan=1.20 hours; max residual = [0.300]");
  // Residuals 0.1 and 0.3 have the mean 0.2. The spread divides by the number of rows: sqrt((0.01
  // + 0.01) / 2) = 0.1, where dividing by one less would give 0.141.
  EXPECT_EQ(text[3], "Mean RA residual =  0.200 +/- 0.100");
  // An empty selection has to bring the first text back, not leave the last summary standing.
  w.Select({});
  w.dlg->OnTimer(CFindOrbOnlineResultDlg::kTimerSelection);
  EXPECT_EQ(w.Box(CFindOrbOnlineResultDlg::kSelectionBox), Lines{"No observation selected."});
}

TEST(FindOrbOnlineResultUiTest, UsedFlagsChangeOnlyTheSelectedRows) {
  Window w;
  w.Open();
  // Row 1 is unused from the start and not selected, so its X must survive the command.
  w.Select({0, 2});
  w.dlg->SendCommand(kDisable);
  EXPECT_EQ(w.Column(2), (Lines{"X G96", "X F51", "X G96", "703"}));
  // Toggle flips each selected row by its own state: rows 1 and 2 come back into use while row 3
  // is left out.
  w.Select({1, 2, 3});
  w.dlg->SendCommand(kToggle);
  EXPECT_EQ(w.Column(2), (Lines{"X G96", "F51", "G96", "X 703"}));
  // Row 1 is already in use here, so this also shows that enabling twice changes nothing.
  w.Select({0, 1});
  w.dlg->SendCommand(kEnable);
  EXPECT_EQ(w.Column(2), (Lines{"G96", "F51", "G96", "X 703"}));
  EXPECT_TRUE(w.rec.orbits.empty());  // nothing is recomputed by itself
}

TEST(FindOrbOnlineResultUiTest, RecomputeSendsOneToggleForEachObservation) {
  Window w;
  w.Open();
  w.Select({0, 3});
  w.dlg->SendCommand(kDisable);
  w.dlg->SendCommand(kRecompute);
  ASSERT_EQ(w.rec.orbits.size(), 1u);
  const OrbitRecomputeRequest& r = w.rec.orbits[0];
  EXPECT_EQ(r.observationFile, "/obs/k24a01b.txt");
  EXPECT_EQ(r.sequenceNumber, 7);
  // Despite the name, each entry is the row's present state and not a change: 1 for used, 0 for
  // left out. Rows 0 and 3 were just disabled and row 1 began unused, so only row 2 has a 1.
  EXPECT_EQ(r.toggles, (std::vector<std::int32_t>{0, 0, 1, 0}));
  EXPECT_TRUE(w.dlg->IsWindow());  // this window stays
}

TEST(FindOrbOnlineResultUiTest, AttachCommandsCheckTheirWindowFirst) {
  // One row per situation: setup spoils at most one condition, box is the error expected, and kind
  // is the request expected. The planner without a range has neither, because that command ends
  // without a message.
  const struct {
    const char* name;
    int command;
    std::function<void(Recorded&)> setup;
    const char* box;  // nullptr: no box
    std::optional<std::int32_t> kind;
  } cases[] = {
      {"empty image set", kAttachDataset, [](Recorded& r) { r.images = 0; },
       "No images in the dataset.", std::nullopt},
      {"image set", kAttachDataset, [](Recorded&) {}, nullptr, kEphemerisImageSet},
      {"no planner", kAttachPlanner, [](Recorded& r) { r.planner = false; },
       "Session planner not opened.\r\nGo to Tools->Session Planner", std::nullopt},
      {"planner without a range", kAttachPlanner, [](Recorded& r) { r.range.reset(); }, nullptr,
       std::nullopt},
      {"planner", kAttachPlanner, [](Recorded&) {}, nullptr, kEphemerisPlanner},
      {"no viewer", kAttachViewer, [](Recorded& r) { r.viewer = false; },
       "Image Viewer is not open.", std::nullopt},
      {"viewer", kAttachViewer, [](Recorded&) {}, nullptr, kEphemerisViewer},
      {"no photometry", kAttachPhotometry, [](Recorded& r) { r.photometry = false; },
       "Photometry window is not open.", std::nullopt},
      {"no photometry sets", kAttachPhotometry, [](Recorded& r) { r.photometrySets = 0; },
       "No photometry sets have been selected.\r\nPlease select at least one photometry set in "
       "the Photometry window.",
       std::nullopt},
      {"photometry", kAttachPhotometry, [](Recorded&) {}, nullptr, kEphemerisPhotometry},
  };
  // All cases share one window, so each pass through the loop must reset what the links report and
  // what was recorded.
  Window w;
  w.data.path();
  const fs::path codes = w.data.path() / "codes.html";
  std::ofstream(codes) << "G96 249.211280.845111+0.533614Mt. Lemmon Survey\n";
  ASSERT_TRUE(SaveObsCodesPath(codes.string()));
  w.Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // This assigns into the same object the links refer to, so they see the fresh defaults. It has
    // to come before setup, which would otherwise be undone.
    w.rec = Recorded{};
    w.boxes.clear();
    c.setup(w.rec);
    w.dlg->SendCommand(c.command);
    if (c.box) {
      ASSERT_EQ(w.boxes.boxes().size(), 1u);
      EXPECT_EQ(w.boxes.boxes()[0].text, c.box);
      EXPECT_EQ(w.boxes.boxes()[0].caption, "Error");
      // These error boxes have no owner window, unlike the Info box at opening, which belongs to
      // the dialog.
      EXPECT_FALSE(w.boxes.boxes()[0].owner);
    } else {
      EXPECT_TRUE(w.boxes.boxes().empty());
    }
    // The size is asserted because the code below reads element 0. A case with an error must send
    // no request at all.
    ASSERT_EQ(w.rec.ephemerides.size(), c.kind ? 1u : 0u);
    if (!c.kind) continue;
    const EphemerisRequest& r = w.rec.ephemerides[0];
    EXPECT_EQ(r.kind, *c.kind);
    EXPECT_EQ(r.orbit.name, "K24A01B");
    EXPECT_EQ(r.orbit.values[kElementA], 2.25);
    // Only the planner request carries a time range, so the range is compared for that kind alone.
    if (r.kind == kEphemerisPlanner) {
      EXPECT_EQ(r.range.start, 1.7e9);
      EXPECT_EQ(r.range.stop, 1.7e9 + 7200);
      EXPECT_EQ(r.range.step, 10);
    }
  }
}

TEST(FindOrbOnlineResultUiTest, AnAutomaticRunAttachesTheOrbitToTheDatasetAtOnce) {
  Window w;
  // The flag must be set before Open, because the window claims the run while it opens. No command
  // is sent in this test, so the one request can come only from that claim.
  w.rec.autoRunWaiting = true;
  w.Open();
  ASSERT_EQ(w.rec.ephemerides.size(), 1u);
  EXPECT_EQ(w.rec.ephemerides[0].kind, kEphemerisImageSet);
  EXPECT_FALSE(w.rec.autoRunWaiting);
}

TEST(FindOrbOnlineResultUiTest, ViewElementsHandsOnTheOrbit) {
  Window w;
  w.Open();
  w.dlg->SendCommand(kViewElements);
  EXPECT_EQ(w.rec.elementsViewed, Lines{"K24A01B"});
}

TEST(FindOrbOnlineResultUiTest, SaveElementsCopiesTheReceivedText) {
  Window w;
  // Writes the result again, this time with a received text, which the save command has to copy
  // unchanged.
  varnu::test::WriteOrbitResultFile("K24A01B", kRows, "a=2.25 e=0.125\n");
  w.Open();
  varnu::test::TempDir out;
  std::vector<std::string> opened;
  // Both handlers are global to the platform layer, so the earlier ones are kept and put back at
  // the end. They capture this test's locals by reference.
  const auto previousOpen = platform::ui::SetShellOpenHandler([&](const std::string& path) {
    opened.push_back(path);
    return true;
  });
  // The chooser handler reads answer when it is called, so each step below picks the file name by
  // assigning it.
  std::string answer;
  const auto previousChooser = platform::ui::SetChooserHandler(
      [&](const platform::ui::ChooserRequest& r) -> std::optional<std::string> {
        EXPECT_EQ(r.kind, platform::ui::ChooserRequest::Kind::SaveFile);
        EXPECT_EQ(r.filter, "Text files (*.txt)|*.txt|All Files (*.*)|*.*||");
        return answer;
      });
  // The extension is added unless the name ends in exactly .txt. The comparison heeds case, so
  // orbit.TXT becomes orbit.TXT.txt while kept.txt stays as it is.
  const struct {
    const char* chosen;
    const char* saved;
    int button;
  } cases[] = {{"orbit", "orbit.txt", platform::IDYES},
               {"orbit.TXT", "orbit.TXT.txt", platform::IDNO},
               {"kept.txt", "kept.txt", platform::IDNO}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen);
    answer = (out.path() / c.chosen).string();
    w.boxes.clear();
    // The reply has to be set before the command, since the question is asked and answered inside
    // SendCommand.
    w.boxes.AnswerWith(c.button);
    opened.clear();
    w.dlg->SendCommand(kSaveElements);
    // If the file were missing, the stream would read as an empty string and the comparison below
    // would fail, so no separate check for existence is needed.
    std::ifstream in(out.path() / c.saved);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "a=2.25 e=0.125\n");
    ASSERT_EQ(w.boxes.boxes().size(), 1u);
    EXPECT_EQ(w.boxes.boxes()[0].text, "File saved OK\r\nWould you like to open it?");
    // The saved file is opened only after Yes; No still leaves it saved.
    EXPECT_EQ(opened.size(), c.button == platform::IDYES ? 1u : 0u);
  }
  EXPECT_FALSE(fs::exists(out.path() / "orbit.TXT"));

  w.boxes.clear();
  // The folder no_folder is never made, so the target cannot be opened for writing.
  answer = (out.path() / "no_folder" / "x.txt").string();
  w.dlg->SendCommand(kSaveElements);
  ASSERT_EQ(w.boxes.boxes().size(), 1u);
  EXPECT_EQ(w.boxes.boxes()[0].text, "Unable to open output file for writing");
  EXPECT_FALSE(w.boxes.boxes()[0].owner);

  // With the source gone, the command must report the input file and leave no empty later.txt
  // behind.
  fs::remove(w.data.path() / "received_elements.txt");
  w.boxes.clear();
  answer = (out.path() / "later.txt").string();
  w.dlg->SendCommand(kSaveElements);
  ASSERT_EQ(w.boxes.boxes().size(), 1u);
  EXPECT_EQ(w.boxes.boxes()[0].text,
            "Unable to open input file for reading (possibly no elements are available)");
  EXPECT_FALSE(fs::exists(out.path() / "later.txt"));
  platform::ui::SetChooserHandler(previousChooser);
  platform::ui::SetShellOpenHandler(previousOpen);
}

}  // namespace
