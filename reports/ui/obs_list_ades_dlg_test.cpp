/*
 * Drives the observation list window the way the program does. Records go in as MSG_OBS_LIST_ADD
 * messages, MSG_OBS_LIST_REFILL sorts them and builds the rows, command ids start the actions, and
 * the checks read list cells, records, files in a scoped data folder and the boxes and choosers
 * caught on the way. Window joins the dialog to fake callbacks that read its fields when they are
 * called, so a test can change the context, the run or the link results after construction.
 * TextFormWindow, QualityWindow and DuplicatesWindow add a query service, an orbit program or
 * prepared positions. Adding a record makes no row, so tests that work on rows send the refill
 * first.
 */
#include "reports/ui/obs_list_ades_dlg.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTreeWidget>

#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <tuple>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "astrometry/star_catalog.h"
#include "foundation/paths.h"
#include "foundation/sexagesimal_text.h"
#include "foundation/time_conversions.h"
#include "orbits/compute_request.h"
#include "orbits/find_orb_config.h"
#include "orbits/object_repositories.h"
#include "orbits/ui/object_repositories_dlg.h"
#include "platform/message_box.h"
#include "platform/ui/choosers.h"
#include "platform/ui/menu.h"
#include "platform/ui/shell_open.h"
#include "reports/existing_observations.h"
#include "reports/obs_file.h"
#include "reports/obs_list_auto_save.h"
#include "reports/obs_list_csv.h"
#include "reports/obs_record_list.h"
#include "reports/ui/existing_observations_dlg.h"
#include "reports/ui/identify_duplicates_dlg.h"
#include "reports/ui/label_ades_dlg.h"
#include "reports/ui/quality_analysis_dlg.h"
#include "tests/ades_psv_checker.h"
#include "tests/find_orb_standin.h"
#include "tests/full_disk.h"
#include "tests/iod_checker.h"
#include "tests/list_columns.h"
#include "tests/modal_answer.h"
#include "tests/mpc80_checker.h"
#include "tests/mpc_existing_obs_standin.h"
#include "tests/obs_record_fixtures.h"
#include "tests/report_context_fixture.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"
#include "tests/window_shot.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::ui;

// The commands that write the ADES, the 80-column and the IOD report. Tests send them through
// SendCommand rather than call the writers, so the routing of the command is covered as well.
constexpr int kAdesReport = 32894, kMpcReport = 32895, kIodReport = 33918;

// A record of 14 January 2024 at the given full hour UTC. The position texts are the same for all
// records, so two of them differ in trkSub, time and magnitude. The numeric ra and dec stay as the
// fixture gives them; a test that depends on their exact values sets them itself.
ObsRecord Record(std::string_view trkSub, int hour, double mag) {
  ObsRecord r = varnu::test::FittedObsRecord(
      trkSub, static_cast<double>(MakeTime64Utc(2024, 1, 14, hour, 0, 0)), mag);
  SetFieldText(r.raText, "00 41 00.00");
  SetFieldText(r.decText, "+05 30 00.0");
  r.lastIndex = 4;
  return r;
}

// Answers the file choosers with chosen (nothing = Cancel) and records what was shown.
struct Desktop {
  // Installing a handler returns the one it replaces, which is kept for the destructor. Both
  // lambdas hold this, so the object has to stay where it was built while they are installed.
  Desktop()
      : previousChooser(SetChooserHandler([this](const ChooserRequest& r) {
          requests.push_back(r);
          return chosen;
        })),
        previousOpen(SetShellOpenHandler([this](const std::string& path) {
          opened.push_back(path);
          return true;
        })) {}
  // Puts the earlier handlers back, because the installed ones point into this object and must not
  // be called after it is gone.
  ~Desktop() {
    SetChooserHandler(previousChooser);
    SetShellOpenHandler(previousOpen);
  }
  std::optional<std::string> chosen;
  std::vector<ChooserRequest> requests;
  std::vector<std::string> opened;
  // The saved handlers are declared after chosen, requests and opened. Members are built in that
  // order, so the state the new handlers write to exists before they are installed.
  ChooserHandler previousChooser;
  ShellOpenHandler previousOpen;
};

// Creates and shows the dialog with an empty list. Source() runs in the initializer of dlg, which
// works because dlg is the last member and the fields its callbacks refer to are built by then.
struct Window {
  Window() : dlg(nullptr, Source()) {
    EXPECT_TRUE(dlg.Create());
    dlg.ShowWindow(SW_SHOW);
  }
  // Callbacks that capture this and look up the fields at each call, not copies of their values.
  // endProgram, runFailure, residualsProgress and openQualityAnalysis stay unset here; a test that
  // needs one of them has to add it, as QualityWindow does for the last two.
  ObsListReportSource Source() {
    ObsListReportSource source;
    source.context = [this] { return context; };
    source.settingsCatalogName = [] { return std::string("Gaia DR3"); };
    source.showInfo = [this](std::string_view text) { info.emplace_back(text); };
    source.openIodReport = [this](std::string_view path) { iodShown.emplace_back(path); };
    source.run = [this] { return run; };
    // Counts the calls, which lets a test tell a chooser that returned a file from one that was
    // cancelled.
    source.bringToFront = [this] {
      ++raised;
      return false;
    };
    source.mainCatalog = [this] { return &catalog; };
    source.showReport = [this](ReportFormat format, std::string_view text) {
      shown.emplace_back(format, text);
      return true;
    };
    // Both this and textForm give null until a derived fixture points the fields at its own
    // objects. That may happen after the dialog was created, since the fields are read at the
    // call.
    source.existingObservations = [this] { return queries; };
    source.textForm = [this] { return textForm; };
    // Hands out the same form as textForm but counts the request, so a test can see which of the
    // two ways a command took.
    source.hiddenTextForm = [this] {
      ++hiddenAsked;
      return textForm;
    };
    source.linkObservations = [this] { return linked; };
    source.progressLog = [this](std::string_view text) { logged.emplace_back(text); };
    return source;
  }
  // Sends lParam 0: the record goes to the window's list alone and is not marked as a known
  // object.
  void Add(const ObsRecord& record) { Send(MSG_OBS_LIST_ADD, &record); }
  // SendMessage returns after the message was handled and the window copies the record, so a
  // pointer to a local or a temporary is enough.
  void Send(unsigned id, const ObsRecord* record = nullptr, platform::LPARAM lParam = 0) {
    platform::SendMessage(
        dlg.GetSafeHwnd(),
        platform::MakeMessage(id, reinterpret_cast<platform::WPARAM>(record), lParam));
  }
  // Joins the cells of one column from top to bottom, with a space after each. An empty cell still
  // adds its space: two rows with 12345 followed by two empty ones give "12345 12345" and three
  // spaces.
  std::string Column(int column) {
    std::string texts;
    for (int row = 0; row < dlg.ListCtrl().GetItemCount(); ++row)
      texts += dlg.ListCtrl().GetItemText(row, column) + " ";
    return texts;
  }
  // Asks for the data folder at each call, so the path follows the scoped data folder in force at
  // that moment. It needs one to be in place, which a live Window provides.
  static fs::path DataFile(std::string_view name) {
    std::string folder;
    EXPECT_TRUE(GetDataFolder(folder));
    return fs::path(folder) / name;
  }

  // The first member, so the scoped data folder is in force before the dialog is built and stays
  // until after it is destroyed. Moving it below dlg would let the window start with another data
  // folder.
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  AdesReportContext context = varnu::test::PassingReportContext();
  std::vector<std::string> info;
  std::vector<std::string> iodShown;
  ObsListRunContext run;
  int raised = 0;
  StarCatalog catalog{nullptr};
  Desktop desktop;
  std::vector<std::pair<ReportFormat, std::string>> shown;
  CExistingObservations* queries = nullptr;
  CExistingObservationsDlg* textForm = nullptr;
  std::optional<ObsLineList> linked;  // the link results' observations; none: no window
  std::vector<std::string> logged;
  int hiddenAsked = 0;  // the text form asked for without showing it
  // Has to stay last: its construction calls Source(), and it is destroyed before the fields its
  // callbacks read.
  CObsListADESDlg dlg;
};

// The trkSubs in record order, taken from the list itself. Compared with Column(4), which reads
// the rows, it shows whether rows and records still agree.
std::string TrkSubs(const ObsRecordList& list) {
  std::string texts;
  for (const ObsRecord& r : list) texts += std::string(FieldText(r.trkSub)) + " ";
  return texts;
}

TEST(ObsListAdesDlgTest, TemplateTextsFit) {
  varnu::test::ExpectTemplateTextsFit(268);
  varnu::test::ExpectTemplateTextsFit(298);
}

TEST(ObsListAdesDlgTest, WorkerMessagesFillRefillAndReset) {
  Window w;
  const ObsRecord late = Record("late", 20, 15.0);
  const ObsRecord early = Record("early", 19, 16.0);
  w.Send(MSG_OBS_LIST_ADD, &late, 0);
  // 3 sets bits 0 and 1: the record is also copied to the run list and counts as known. The 2 of
  // the next message sets bit 1 alone, so the run list ends with one record while the window's
  // list has three.
  w.Send(MSG_OBS_LIST_ADD, &early, 3);
  w.Send(MSG_OBS_LIST_ADD, &late, 2);
  ASSERT_EQ(w.dlg.Records().size(), 3u);
  EXPECT_EQ(w.dlg.Records()[0].known, 0);
  EXPECT_EQ(w.dlg.Records()[1].known, 1);
  ASSERT_EQ(w.dlg.RunRecords().size(), 1u);
  EXPECT_EQ(FieldText(w.dlg.RunRecords()[0].trkSub), "early");
  // Adding leaves the rows alone. A worker can send many records and pay for the sorting and the
  // rebuilding once, with the refill message.
  EXPECT_EQ(w.dlg.ListCtrl().GetItemCount(), 0);

  w.Send(MSG_OBS_LIST_REFILL);
  EXPECT_EQ(w.Column(0), "1 2 3 ");
  // Column 1 numbers objects, not records: early at 19 h is object 1, and the two late records
  // share their trkSub and so the number 2.
  EXPECT_EQ(w.Column(1), "1 2 2 ");
  EXPECT_EQ(w.Column(4), "early late late ");
  EXPECT_EQ(w.Column(8), "16.00 15.00 15.00 ");
  // The Qt tree behind the control is needed to look for cells whose text was cut short; with
  // these records no column may be too narrow for its contents.
  const auto* tree = qobject_cast<const QTreeWidget*>(w.dlg.ListCtrl().GetWidget());
  ASSERT_NE(tree, nullptr);
  for (int column = 0; column < tree->columnCount(); ++column)
    EXPECT_EQ(varnu::test::ElidedCells(*tree, column), std::vector<std::string>{});

  // The reset message clears the list without a question, hence the check for no box at the end.
  // The run list is left as it was, because the run's reports still need it.
  w.Send(MSG_OBS_LIST_RESET);
  EXPECT_TRUE(w.dlg.Records().empty());
  EXPECT_EQ(w.dlg.RunRecords().size(), 1u);
  EXPECT_EQ(w.dlg.ListCtrl().GetItemCount(), 0);
  EXPECT_TRUE(w.boxes.boxes().empty());
}

TEST(ObsListAdesDlgTest, DeleteKeyRemovesTheSelectedRows) {
  Window w;
  // Hours 24 to 30 wrap to 0 to 6 of the same day, so t124 to t130 sort among or before the
  // earlier additions. The rows are therefore not in the order of adding, and the names to delete
  // are read from the cells.
  for (int hour = 1; hour <= 30; ++hour) {
    const ObsRecord r = Record("t" + std::to_string(100 + hour), hour % 24, 15.0);
    w.Send(MSG_OBS_LIST_ADD, &r);
  }
  w.Send(MSG_OBS_LIST_REFILL);
  // 33097 selects all 30 rows and 33098 clears the selection again, so the two rows picked next
  // are the complete selection.
  w.dlg.SendCommand(33097);
  EXPECT_EQ(w.dlg.ListCtrl().GetSelectedCount(), 30);
  w.dlg.SendCommand(33098);
  for (int row : {0, 2}) w.dlg.ListCtrl().SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
  const std::string deleted =
      w.dlg.ListCtrl().GetItemText(0, 4) + " " + w.dlg.ListCtrl().GetItemText(2, 4) + " ";
  // Starts from the top of the list, so the top index above 0 after the deletion must come from
  // the deletion itself.
  w.dlg.ListCtrl().EnsureVisible(0);

  w.dlg.ListCtrl().OnKeyUp(VK_DELETE, 1, 0);  // posts 32829 to the window
  // The key posts its command instead of carrying it out at once; without this pass through the
  // event loop nothing would be deleted yet.
  QCoreApplication::processEvents();
  EXPECT_EQ(w.dlg.Records().size(), 28u);
  EXPECT_EQ(w.dlg.ListCtrl().GetItemCount(), 28);
  EXPECT_EQ(w.dlg.ListCtrl().GetSelectedCount(), 0);
  EXPECT_GT(w.dlg.ListCtrl().GetTopIndex(), 0);
  const std::string remaining = w.Column(4);
  // The names t101 to t130 all have four characters, so the two names in deleted start at
  // positions 0 and 5.
  for (const std::string& gone : {deleted.substr(0, 4), deleted.substr(5, 4)})
    EXPECT_EQ(remaining.find(gone), std::string::npos) << gone;
}

// The report writers sort the list; a row must still lead to the record it shows.
TEST(ObsListAdesDlgTest, ReportsKeepEveryRowOnItsRecord) {
  for (const int command : {kAdesReport, kMpcReport, kIodReport}) {
    Window w;
    w.Add(Record("Blate", 3, 15.0));
    w.Send(MSG_OBS_LIST_REFILL);
    // Now Blate is record 0 with a row and Aearly is record 1 without one. The report sorts Aearly
    // to index 0, so a row that kept its old index would lead to the wrong record.
    w.Add(Record("Aearly", 1, 16.0));  // not listed yet; a report sorts it first
    w.dlg.ListCtrl().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    const std::string chosen = w.dlg.ListCtrl().GetItemText(0, 4);

    w.dlg.SendCommand(command);
    ASSERT_EQ(w.dlg.ListCtrl().GetSelectedCount(), 1) << command;
    const int row = w.dlg.ListCtrl().GetNextItem(-1, LVNI_SELECTED);
    EXPECT_EQ(w.dlg.ListCtrl().GetItemText(row, 4), chosen) << command;
    // Deleting through the selection shows which record the row really stands for: Aearly must be
    // the one left. Comparing cell texts alone would not reveal a row that shows one record and
    // leads to another.
    w.dlg.DeleteSelected();
    ASSERT_EQ(w.dlg.Records().size(), 1u) << command;
    EXPECT_NE(std::string_view(w.dlg.Records()[0].trkSub), chosen) << command;
  }
}

TEST(ObsListAdesDlgTest, AskedResetKeepsTheListOnNo) {
  for (int answer : {platform::IDNO, platform::IDYES}) {
    SCOPED_TRACE(answer);
    Window w;
    const ObsRecord record = Record("a", 20, 15.0);
    w.Send(MSG_OBS_LIST_ADD, &record);
    w.boxes.AnswerWith(answer);
    // The return value tells the caller whether the list was emptied: false after No, with the
    // record still there, and true after Yes. Both answers follow exactly one box.
    EXPECT_EQ(w.dlg.Reset(true), answer == platform::IDYES);
    EXPECT_EQ(w.dlg.Records().size(), answer == platform::IDYES ? 0u : 1u);
    ASSERT_EQ(w.boxes.boxes().size(), 1u);
    EXPECT_EQ(w.boxes.boxes()[0].text, "Reset the current list of observations?");
    EXPECT_EQ(w.boxes.boxes()[0].caption, "Warning");
  }
}

TEST(ObsListAdesDlgTest, ReportCommandsWriteCheckedFiles) {
  Window w;
  for (const ObsRecord& r : {Record("b", 20, 15.0), Record("a", 19, 16.0), Record("a", 21, 16.2)})
    w.Send(MSG_OBS_LIST_ADD, &r);

  w.dlg.SendCommand(kMpcReport);
  const fs::path mpc = Window::DataFile("observations_mpc1992.txt");
  ASSERT_TRUE(fs::exists(mpc));
  const std::vector<unsigned char> mpcBytes = varnu::test::ReadFileBytes(mpc);
  const std::string mpcText(mpcBytes.begin(), mpcBytes.end());
  const auto mpcProblems = mpc80::CheckReport(mpcText, true);
  // The text after << is evaluated only when the check fails, so front() is never called on an
  // empty list of problems. The same form is used for the other two reports.
  EXPECT_TRUE(mpcProblems.empty()) << mpcProblems.front() << "\n" << mpcText;

  w.dlg.SendCommand(kAdesReport);
  const fs::path ades = Window::DataFile(kAdesReportFile);
  ASSERT_TRUE(fs::exists(ades));
  const std::vector<unsigned char> adesBytes = varnu::test::ReadFileBytes(ades);
  const std::string adesText(adesBytes.begin(), adesBytes.end());
  const auto adesProblems = varnu::test::CheckAdesPsv(adesText);
  EXPECT_TRUE(adesProblems.empty()) << adesProblems.front() << "\n" << adesText;

  w.dlg.SendCommand(kIodReport);
  const fs::path iodPath = Window::DataFile(kIodReportFileName);
  // The IOD report goes to its own viewer by path, while the other two are handed over as text
  // through showReport. That is why it is missing from the shown list compared at the end.
  EXPECT_EQ(w.iodShown, std::vector<std::string>{iodPath.string()});
  const std::vector<unsigned char> iodBytes = varnu::test::ReadFileBytes(iodPath);
  const std::string iodText(iodBytes.begin(), iodBytes.end());
  int iodLines = 0;
  std::istringstream lines(iodText);
  for (std::string line; std::getline(lines, line);) {
    if (line.size() != 74) continue;  // 73 columns and the CR
    ++iodLines;
    const auto problems = iod::CheckLine(line);
    EXPECT_TRUE(problems.empty()) << problems.front() << "\n" << line;
  }
  EXPECT_EQ(iodLines, 3);
  EXPECT_TRUE(w.boxes.boxes().empty());
  using Shown = std::pair<ReportFormat, std::string>;
  // The text given to the report window must equal the file byte for byte, in the order in which
  // the commands were sent.
  EXPECT_EQ(w.shown, (std::vector<Shown>{{ReportFormat::kMpc1992, mpcText},
                                         {ReportFormat::kAdes, adesText}}));
  // Called without show, the writer still writes its file and returns true but opens no report
  // window, so the count of shown reports stays at 2.
  EXPECT_TRUE(w.dlg.WriteMpc1992Report());
  EXPECT_EQ(w.shown.size(), 2u);
}

TEST(ObsListAdesDlgTest, RefusedReportsWriteNothing) {
  struct Case {
    int command;
    const char* file;
  };
  for (const Case c :
       {Case{kMpcReport, "observations_mpc1992.txt"}, Case{kAdesReport, kAdesReportFile},
        Case{kIodReport, "observations_iod_format.txt"}}) {
    SCOPED_TRACE(c.file);
    Window w;
    const ObsRecord record = Record("a", 20, 15.0);
    w.Send(MSG_OBS_LIST_ADD, &record);
    // The first of two refusals: catalog settings that are not valid give a line in the main
    // window and no box. A missing observatory, tested after it, gives an error box. Neither may
    // leave a file behind.
    w.context.catalogSettingsValid = false;
    w.dlg.SendCommand(c.command);
    EXPECT_FALSE(fs::exists(Window::DataFile(c.file)));
    ASSERT_EQ(w.info.size(), 1u);
    EXPECT_EQ(w.info[0],
              "Star catalog settings need to be updated\r\nPlease go to Settings->Star Catalog");

    w.context.catalogSettingsValid = true;
    // The catalog settings are valid again here, so the refusal that follows can be put down to
    // the missing observatory alone.
    w.context.observatory.reset();
    w.dlg.SendCommand(c.command);
    EXPECT_FALSE(fs::exists(Window::DataFile(c.file)));
    ASSERT_EQ(w.boxes.boxes().size(), 1u);
    EXPECT_EQ(w.boxes.boxes()[0].caption, "Error");
  }
}

TEST(ObsListAdesDlgTest, MenuCarriesTheFileAndSettingCommands) {
  Window w;
  CMenu* menu = w.dlg.GetMenu();
  ASSERT_NE(menu, nullptr);
  // The ampersands belong to the compared texts, so a changed shortcut letter fails the test just
  // as a changed word does.
  const std::pair<int, const char*> items[] = {
      {32897, "&Save observations to .obs file"},
      {32898, "Load observations from .obs file"},
      {33261, "Load observations from Auto Save"},
      {33076, "Save observations to .csv file"},
      {33304, "Keep open during resets"},
      {34043, "Auto reset on submit"},
      {33303, "Export to repository (.txt format)"},
      {32903, "Identify &Duplicates"},
      {33770, "Identify &Single Obs"},
      {33062, "Apply Confirmed Links"},
      {33063, "Remove Unconfirmed"},
  };
  for (const auto& [id, text] : items) EXPECT_EQ(menu->GetMenuStringById(id), text) << id;
}

TEST(ObsListAdesDlgTest, SettingCommandsToggleTheirBytesAndChecks) {
  varnu::test::ScopedDataDir data;
  const fs::path file = data.path() / "settings_obs_list_ades.dat";
  // A settings file of the right size with another version in its first four bytes. The other
  // bytes are 1, so both settings would come out as set if the window took the file; the check for
  // the defaults shows that it does not.
  std::vector<unsigned char> otherVersion(60, 1);
  varnu::test::Put(otherVersion, 0, std::int32_t{0x20000});
  varnu::test::WriteFileBytes(file, otherVersion);
  CObsListADESDlg dlg(nullptr, {});
  ASSERT_TRUE(dlg.Create());
  CMenu* menu = dlg.GetMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(dlg.Settings(), ObsListAdesSettings{});
  struct Step {
    int command;
    bool keepOpen, autoReset;
  };
  // Each command flips its own setting and leaves the other alone. From 0,0 the bytes 4 and 5 go
  // to 1,0, then 1,1, then 0,1 and back to 0,0, and the file is read after each step because it is
  // written at the toggle.
  for (const Step step : {Step{33304, true, false}, Step{34043, true, true},
                          Step{33304, false, true}, Step{34043, false, false}}) {
    SCOPED_TRACE(step.command);
    dlg.SendCommand(step.command);
    EXPECT_EQ(menu->IsMenuItemChecked(33304), step.keepOpen);
    EXPECT_EQ(menu->IsMenuItemChecked(34043), step.autoReset);
    const auto bytes = varnu::test::ReadFileBytes(file);
    ASSERT_EQ(bytes.size(), 60u);
    EXPECT_EQ(bytes[4], step.keepOpen ? 1 : 0);
    EXPECT_EQ(bytes[5], step.autoReset ? 1 : 0);
  }
  // Leaves a value other than the default in the file for the second window. The first window is
  // still open, so its closing cannot have been what saved the setting.
  dlg.SendCommand(34043);
  CObsListADESDlg reopened(nullptr, {});
  ASSERT_TRUE(reopened.Create());
  EXPECT_TRUE(reopened.Settings().autoResetOnSubmit);
  EXPECT_TRUE(reopened.GetMenu()->IsMenuItemChecked(34043));
  EXPECT_FALSE(reopened.GetMenu()->IsMenuItemChecked(33304));
}

TEST(ObsListAdesDlgTest, AutoSaveTimerSkipsAnEmptyListAndRuns) {
  Window w;
  // KillTimer succeeds only for a timer that exists, which proves that initialisation started it.
  // It also stops it, so the save happens only when the test calls OnTimer.
  EXPECT_TRUE(w.dlg.KillTimer(CObsListADESDlg::kTimerAutoSave));  // set at initialisation
  const fs::path path = GetAutoSavePath(false);
  w.dlg.OnTimer(CObsListADESDlg::kTimerAutoSave);
  EXPECT_FALSE(fs::exists(path));
  w.Add(Record("a", 20, 15.0));
  w.Add(Record("b", 21, 15.0));
  // Takes the two kinds of run one at a time and clears the flag again, which shows that either
  // alone holds the save back while the list has records.
  for (bool* active : {&w.run.autoRunActive, &w.run.scriptRunActive}) {
    *active = true;
    w.dlg.OnTimer(CObsListADESDlg::kTimerAutoSave);
    EXPECT_FALSE(fs::exists(path));
    *active = false;
  }
  w.dlg.OnTimer(CObsListADESDlg::kTimerAutoSave);
  ObsRecordList saved;
  ASSERT_TRUE(ReadObsFile(path.string(), w.catalog, saved, true));
  EXPECT_EQ(TrkSubs(saved), "a b ");
}

TEST(ObsListAdesDlgTest, SaveAddsTheExtensionAndReportsAnUnwritableFile) {
  // written is the file expected in the folder, null when none may appear. box says whether the
  // save ends in an error box; Cancel gives neither.
  struct Case {
    std::optional<std::string> chosen;
    const char* written;
    bool box;
  };
  const varnu::test::TempDir dir;
  const std::string folder = dir.str() + "/";
  // The extension is added unless the name already ends in .obs. A different one is kept in front
  // of it: night3.txt becomes night3.txt.obs. The folder of the fourth case does not exist, so
  // opening the file fails there.
  for (const Case& c :
       {Case{folder + "night", "night.obs", false},
        Case{folder + "night2.obs", "night2.obs", false},
        Case{folder + "night3.txt", "night3.txt.obs", false},
        Case{folder + "missing/x.obs", nullptr, true}, Case{std::nullopt, nullptr, false}}) {
    SCOPED_TRACE(c.chosen.value_or("cancel"));
    Window w;
    w.Add(Record("a", 20, 15.0));
    w.desktop.chosen = c.chosen;
    w.dlg.SendCommand(32897);
    ASSERT_EQ(w.desktop.requests.size(), 1u);
    EXPECT_EQ(w.desktop.requests[0].kind, ChooserRequest::Kind::SaveFile);
    EXPECT_EQ(w.desktop.requests[0].filter,
              "Observation files (*.obs)|*.obs|All Files (*.*)|*.*||");
    // The window comes to the front once a file was chosen, even if the save then fails, and stays
    // where it is after Cancel.
    EXPECT_EQ(w.raised, c.chosen ? 1 : 0);
    if (c.written) {
      ObsRecordList saved;
      EXPECT_TRUE(ReadObsFile(folder + c.written, w.catalog, saved, true));
      EXPECT_EQ(TrkSubs(saved), "a ");
    }
    ASSERT_EQ(w.boxes.boxes().size(), c.box ? 1u : 0u);
    if (!c.box) continue;
    EXPECT_EQ(w.boxes.boxes()[0].text, "Unable to open file for writing");
    EXPECT_EQ(w.boxes.boxes()[0].caption, "Error");
  }
}

// A disk that fills while the list is saved: the old file stays and the box names it.
TEST(ObsListAdesDlgTest, SavesThatFailKeepTheOldFileAndNameIt) {
  const struct {
    const char* name;
    int command;
    const char* file;
  } cases[] = {{"observation file", 32897, "night.obs"}, {"CSV list", 33076, "night.csv"}};
  const std::vector<unsigned char> old = {'o', 'l', 'd'};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const varnu::test::TempDir dir;
    const fs::path file = dir.path() / c.file;
    varnu::test::WriteFileBytes(file, old);
    Window w;
    for (int i = 0; i < 20; ++i) w.Add(Record("a" + std::to_string(i), 20, 15.0));
    w.desktop.chosen = file.string();
    {
      // The full disk lasts for the command alone, so the reads that follow it see the folder
      // under normal conditions.
      varnu::test::ScopedFullDisk full;
      w.dlg.SendCommand(c.command);
    }
    // A write that fails midway names the file in its box, unlike a file that cannot be opened.
    // The old contents must be unchanged, so the new list may not be written straight over them.
    ASSERT_EQ(w.boxes.boxes().size(), 1u);
    EXPECT_EQ(w.boxes.boxes()[0].text, "Could not write '" + file.string() + "'");
    EXPECT_EQ(w.boxes.boxes()[0].caption, "Error");
    EXPECT_EQ(varnu::test::ReadFileBytes(file), old);
    EXPECT_EQ(varnu::test::FolderNames(dir.path()).size(), 1u) << "no temporary is left";
  }
}

TEST(ObsListAdesDlgTest, LoadingAfterNoAppendsAndAfterYesReplaces) {
  const varnu::test::TempDir dir;
  const std::string file = (dir.path() / "two.obs").string();
  ASSERT_TRUE(SaveObsFile(file, ObsRecordList{Record("f1", 19, 15.0), Record("f2", 21, 15.0)}));
  struct Case {
    int answer;
    const char* listed;
  };
  // The file's records lie at 19 and 21 h and k at 20 h. After No the loaded ones are sorted in
  // around it, giving f1 k f2; after Yes k is gone.
  for (const Case c : {Case{platform::IDNO, "f1 k f2 "}, Case{platform::IDYES, "f1 f2 "}}) {
    SCOPED_TRACE(c.answer);
    Window w;
    w.Add(Record("k", 20, 15.0));
    // Set before the load to show that loading turns the quality colours off: records from a file
    // have not been rated by the last analysis.
    w.dlg.SetQualityColours(true);
    w.boxes.AnswerWith(c.answer);
    w.desktop.chosen = file;
    w.dlg.SendCommand(32898);
    ASSERT_EQ(w.boxes.boxes().size(), 1u);
    EXPECT_EQ(w.boxes.boxes()[0].text, "Reset the current list of observations?");
    EXPECT_EQ(w.desktop.requests[0].kind, ChooserRequest::Kind::OpenFile);
    EXPECT_EQ(TrkSubs(w.dlg.Records()), c.listed);
    EXPECT_EQ(w.Column(4), c.listed);
    EXPECT_FALSE(w.dlg.QualityColours());
    EXPECT_EQ(w.raised, 1);
  }
  // Without a chosen file there is no reset question either, so the chooser comes before the
  // question and Cancel cannot cost the user the list.
  Window cancelled;
  cancelled.Add(Record("k", 20, 15.0));
  cancelled.dlg.SendCommand(32898);
  EXPECT_TRUE(cancelled.boxes.boxes().empty());
  EXPECT_EQ(cancelled.dlg.Records().size(), 1u);
}

// Answering No keeps the list and loads nothing here, whereas loading a chosen .obs file appends
// after No. No chooser appears, as the path is fixed.
TEST(ObsListAdesDlgTest, AutoSaveLoadsOnlyAfterTheListWasReset) {
  for (int answer : {platform::IDNO, platform::IDYES}) {
    SCOPED_TRACE(answer);
    Window w;
    // Comes after the Window, whose scoped data folder decides where the auto-save path points.
    ASSERT_TRUE(SaveObsFile(GetAutoSavePath(true), ObsRecordList{Record("saved", 19, 15.0)}));
    w.Add(Record("k", 20, 15.0));
    w.boxes.AnswerWith(answer);
    w.dlg.SendCommand(33261);
    EXPECT_TRUE(w.desktop.requests.empty());
    EXPECT_EQ(TrkSubs(w.dlg.Records()), answer == platform::IDYES ? "saved " : "k ");
  }
}

TEST(ObsListAdesDlgTest, CsvIsSavedAndOpenedOnYes) {
  const varnu::test::TempDir dir;
  for (int answer : {platform::IDNO, platform::IDYES}) {
    SCOPED_TRACE(answer);
    Window w;
    w.Add(Record("a", 20, 15.0));
    // Chosen without an extension, so the list must arrive in list.csv. The second round writes
    // over the file of the first.
    w.desktop.chosen = (dir.path() / "list").string();
    w.boxes.AnswerWith(answer);
    w.dlg.SendCommand(33076);
    EXPECT_EQ(w.desktop.requests.at(0).filter, "CSV files (*.csv)|*.csv|All Files (*.*)|*.*||");
    const fs::path written = dir.path() / "list.csv";
    ASSERT_TRUE(fs::exists(written));
    const auto bytes = varnu::test::ReadFileBytes(written);
    // The file holds nothing beyond the formatted line of its one record.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
              FormatObsCsvLine(w.dlg.Records()[0], *w.context.observatory, false));
    ASSERT_EQ(w.boxes.boxes().size(), 1u);
    EXPECT_EQ(w.boxes.boxes()[0].text, "CSV file saved OK\r\nWould you like to open it?");
    EXPECT_EQ(w.boxes.boxes()[0].caption, "Info");
    EXPECT_EQ(w.desktop.opened, answer == platform::IDYES
                                    ? std::vector<std::string>{written.string()}
                                    : std::vector<std::string>{});
  }
}

// Delete, Perform Link and Edit Designation act on the list itself; each other command is
// greyed until a command is installed for its kind.
TEST(ObsListAdesDlgTest, ContextMenuCommandsActOrReachTheListCommandHook) {
  Window w;
  CMyObsADESListCtrl& list = w.dlg.ListCtrl();
  CMenu* popup = list.ContextMenu();
  ASSERT_NE(popup, nullptr);
  // id is the menu command and kind the number that OnListCommand receives for it. The two follow
  // no common order, so this table is where a swapped pair would show.
  struct Item {
    int id;
    const char* text;
    int kind;
    bool here;  // carried out by the window itself
  };
  const std::vector<Item> items = {
      {32872, "Check Residuals", 0, false},
      {32859, "Check Residuals with Published Observations", 1, false},
      {32876, "View", 2, false},
      {32874, "View with Published Observations", 3, false},
      {32890, "Delete", 4, true},
      {32907, "Check for Possible Link", 5, false},
      {32908, "Perform Link", 6, true},
      {34641, "Check with Sat ID", 11, false},
      {32917, "Edit Designation", 7, true},
      {32918, "Find in Track Navigator", 8, false},
      {32955, "Modify Observation", 10, false},
      {33079, "Copy to Photometry (create new set)", 12, false},
      {33080, "Copy to Photometry (add to existing)", 13, false},
      {33233, "View with Published Observations (NEOCP)", 14, false},
      {33235, "Check Residuals with Published Observations (NEOCP)", 15, false},
  };
  // Sets which items are greyed. It has to run again after a command is installed, or the popup
  // keeps its earlier state.
  list.UpdateContextMenu();
  for (const Item& item : items) {
    EXPECT_EQ(popup->GetMenuStringById(item.id), item.text);
    EXPECT_EQ(popup->IsMenuItemEnabled(item.id), item.here) << item.text;
  }
  w.dlg.OnListCommand(0);  // nothing installed: nothing happens

  std::vector<int> kinds;
  // Two kinds without a handler in the window itself. Installing these alone shows that a hook
  // enables its own item and no other, and that each command arrives with its own kind.
  const std::vector<int> installed = {8, 10};
  for (int kind : installed)
    w.dlg.SetListCommand(kind, [&kinds, kind](CObsListADESDlg&) { kinds.push_back(kind); });
  list.UpdateContextMenu();
  for (const Item& item : items) {
    const bool wired = std::count(installed.begin(), installed.end(), item.kind) > 0;
    EXPECT_EQ(popup->IsMenuItemEnabled(item.id), item.here || wired) << item.text;
    if (wired) list.SendCommand(item.id);
  }
  EXPECT_EQ(kinds, installed);
}

// The window's text form and the query engine it asks, against the loopback service.
struct TextFormWindow : Window {
  // Points the query engine at the local service before anything can ask it, then hands engine and
  // form to the window through the fields its callbacks read. Three objects are listed, and only
  // the first has a provID.
  TextFormWindow() : form(nullptr), engine({}) {
    EXPECT_TRUE(form.Create());
    engine.SetHosts(mpc.Hosts());
    queries = &engine;
    textForm = &form;
    // Old text in the form, so the tests can tell that a command replaces the contents and does
    // not add to them.
    form.SetDlgItemText(CExistingObservationsDlg::kTextControl, "left from before\r\n");
    ObsRecord numbered = Record("aa", 19, 15.0);
    SetFieldText(numbered.provID, "2024 AB1");
    Add(numbered);
    Add(Record("bb", 20, 15.1));
    Add(Record("cc", 21, 15.2));
    Send(MSG_OBS_LIST_REFILL);
  }
  void Select(std::initializer_list<int> rows) {
    for (int row : rows) dlg.ListCtrl().SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
  }
  // Runs a context-menu command and waits for the query's answer to reach the window.
  void Run(int command) {
    dlg.ListCtrl().UpdateContextMenu();
    dlg.ListCtrl().SendCommand(command);
    // A box of the query is shown on this thread.
    platform::WaitUntil([&] { return !engine.IsBusy(); });
    engine.Wait();
    // Handles what is still queued for the window. Without it a test could look at the form before
    // the answer has reached it.
    QCoreApplication::processEvents();
  }
  // The form's lines, each cut at a carriage return if it has one. A line end at the close of the
  // text adds no empty entry, so the number of entries is the number of observation lines.
  std::vector<std::string> FormLines() {
    std::vector<std::string> lines;
    std::istringstream in(form.Text());
    for (std::string line; std::getline(in, line);)
      lines.push_back(line.substr(0, line.find('\r')));
    return lines;
  }

  // Declared before the engine, so the service is there for as long as the engine exists.
  varnu::test::MpcStandIn mpc;
  CExistingObservationsDlg form;
  CExistingObservations engine;
};

constexpr int kViewCommand = 32876, kViewPublishedCommand = 32874, kViewNeocpCommand = 33233;

TEST(ObsListAdesDlgTest, ViewPutsTheSelectedObservationsAloneIntoTheTextForm) {
  TextFormWindow w;
  w.Select({0, 1, 2});
  w.Run(kViewCommand);
  const std::vector<std::string> lines = w.FormLines();
  // Three lines for three selected rows also means that the text left in the form earlier is gone.
  ASSERT_EQ(lines.size(), 3u) << w.form.Text();
  for (const std::string& line : lines) EXPECT_EQ(line.size(), 80u) << line;
  // 2024 AB1 in its packed form: K24 for the year, A for the half-month, 01 for the number and B
  // for the second letter. The other two records have no such designation and show their trkSub.
  EXPECT_NE(lines[0].find("K24A01B"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("bb"), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find("cc"), std::string::npos) << lines[2];
  // View asks for the form that is shown and sends nothing to the service; the hidden form is for
  // the commands that go on to an orbit fit.
  EXPECT_EQ(w.hiddenAsked, 0);
  EXPECT_TRUE(w.mpc.asked.empty());
  const auto file = varnu::test::ReadFileBytes(Window::DataFile("obs_selected_mpc1992.txt"));
  std::string written(file.begin(), file.end());
  // The file has carriage returns and the form's text comes back without them, so they are dropped
  // before comparing.
  std::erase(written, '\r');
  EXPECT_EQ(written, w.form.Text());

  // With the selection cleared the same command ends in a box. back() reads the latest one, in
  // case an earlier step has shown another.
  for (int row = 0; row < w.dlg.ListCtrl().GetItemCount(); ++row)
    w.dlg.ListCtrl().SetItemState(row, 0, LVIS_SELECTED);
  w.Run(kViewCommand);
  ASSERT_FALSE(w.boxes.boxes().empty());
  EXPECT_EQ(w.boxes.boxes().back().text, "No items selected");
  EXPECT_EQ(w.boxes.boxes().back().caption, "Error");
}

TEST(ObsListAdesDlgTest, ViewWithPublishedObservationsPutsThemBeforeTheSelection) {
  struct Case {
    int command;
    int row;
    const char* firstAsked;  // provID first, then the permID or (NEOCP) the trkSub
    const char* trkSub;
  };
  // Row 0 has a provID, which both commands ask for first. Row 1 has only its trkSub, and the
  // NEOCP command then asks for that.
  for (const Case& c : {Case{kViewPublishedCommand, 0, "find 2024 AB1", "K24A01B"},
                        Case{kViewNeocpCommand, 0, "find 2024 AB1", "K24A01B"},
                        Case{kViewNeocpCommand, 1, "find bb", "bb"}}) {
    TextFormWindow w;
    w.Select({c.row});
    w.Run(c.command);
    ASSERT_FALSE(w.mpc.asked.empty()) << c.command;
    EXPECT_EQ(w.mpc.asked.front(), c.firstAsked);
    // The stand-in's response has no line end of its own: the selected line follows at once.
    const std::vector<std::string> lines = w.FormLines();
    ASSERT_EQ(lines.size(), 1u) << w.form.Text();
    // The response "observations of 433" has 19 characters and the selected observation 80, so one
    // line of 99 holds both, the published part first.
    ASSERT_EQ(lines[0].size(), 19u + 80u) << lines[0];
    EXPECT_EQ(lines[0].substr(0, 19), "observations of 433");
    // The search starts behind the 19 characters of the response, so a match can come only from
    // the selected observation.
    EXPECT_NE(lines[0].find(c.trkSub, 19), std::string::npos) << lines[0];
    EXPECT_TRUE(w.boxes.boxes().empty());
  }
}

TEST(ObsListAdesDlgTest, AFailedQueryLeavesTheTextFormEmptyAndSaysSo) {
  TextFormWindow w;
  w.mpc.observationsServed = false;
  w.Select({0});
  w.Run(kViewPublishedCommand);
  // Neither the earlier text nor the selected observation may remain: a form with the selection
  // alone would look like an answer that found nothing published.
  EXPECT_EQ(w.form.Text(), "");
  ASSERT_EQ(w.boxes.boxes().size(), 1u);
  EXPECT_EQ(w.boxes.boxes()[0].text, "Unable to download observations for the selected object(s)");
  EXPECT_EQ(w.boxes.boxes()[0].caption, "Error");
}

TEST(ObsListAdesDlgTest, PerformLinkGivesTheSelectedRowsTheFirstOnesDesignations) {
  Window w;
  ObsRecord first = Record("aa", 19, 15.0);
  SetFieldText(first.provID, "2024 AB1");
  SetFieldText(first.permID, "12345");
  w.Add(first);
  w.Add(Record("aa", 20, 15.1));
  w.Add(Record("bb", 21, 15.2));
  w.Add(Record("cc", 22, 15.3));
  w.Send(MSG_OBS_LIST_REFILL);
  // Rows 0 and 1 share the trkSub aa but are two objects, since the first has a permID and a
  // provID that the second lacks. This keeps row 1 out of the link made below.
  EXPECT_EQ(w.Column(1), "1 2 3 4 ");
  CMyObsADESListCtrl& list = w.dlg.ListCtrl();
  for (int row : {0, 2}) list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);

  list.SendCommand(32908);
  // The records of rows 0 and 2 are one object now, listed first.
  EXPECT_EQ(w.Column(1), "1 1 2 3 ");
  EXPECT_EQ(w.Column(2), "12345 12345   ");
  EXPECT_EQ(w.Column(3), "2024 AB1 2024 AB1   ");
  EXPECT_EQ(w.Column(4), "aa aa aa cc ");

  // Row 3 is cc, the last one after the new order. Deleting it through the menu shows that rows
  // and records still match after the link.
  list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
  list.SendCommand(32890);  // Delete
  EXPECT_EQ(w.Column(4), "aa aa aa ");
  EXPECT_EQ(list.GetSelectedCount(), 0);
}

// The designation window opens on the first selected record; OK renames every selected one,
// Cancel none. A provID that is no provisional designation is not proposed.
TEST(ObsListAdesDlgTest, EditDesignationRenamesTheSelectedRows) {
  constexpr int kEditDesignation = 32917, kPermId = 1287, kProvId = 1288, kTrkSub = 1290;
  struct Case {
    const char* provID;
    const char* shownProvID;
    bool ok;
    const char* trkSubs;  // column 4 afterwards
  };
  // In the second case the text not-prov is held by the record but the window's field opens empty.
  // The third fills in the fields as the others do and then cancels, so all four names must stay.
  for (const Case c : {Case{"2024 AB1", "2024 AB1", true, "new new new cc "},
                       Case{"not-prov", "", true, "new new new cc "},
                       Case{"2024 AB1", "2024 AB1", false, "aa bb cc dd "}}) {
    SCOPED_TRACE(std::string(c.provID) + (c.ok ? " OK" : " Cancel"));
    Window w;
    ObsRecord first = Record("aa", 19, 15.0);
    SetFieldText(first.provID, c.provID);
    SetFieldText(first.permID, "12345");
    w.Add(first);
    for (auto [trkSub, hour] : {std::pair{"bb", 20}, {"cc", 21}, {"dd", 22}})
      w.Add(Record(trkSub, hour, 15.0));
    w.Send(MSG_OBS_LIST_REFILL);
    CMyObsADESListCtrl& list = w.dlg.ListCtrl();
    for (int row : {0, 1, 3}) list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    std::vector<std::string> shown;
    // The window is modal, so the command does not return until it is closed. The callback
    // therefore reads the fields, fills them and presses the button while the command is still
    // running.
    const int opened =
        varnu::test::AnswerModal<CLabelADESDlg>(list, kEditDesignation, [&](CLabelADESDlg& l) {
          for (int id : {kPermId, kProvId, kTrkSub}) shown.push_back(l.GetDlgItemText(id));
          // An emptied field counts as an answer: after OK the 12345 of the first record is gone
          // too, and column 2 is blank in all rows.
          l.SetDlgItemText(kPermId, "");
          l.SetDlgItemText(kProvId, "2024 XY9");
          l.SetDlgItemText(kTrkSub, "new");
          l.SendCommand(c.ok ? 1002 : 1041);
        });
    ASSERT_EQ(opened, 1);
    EXPECT_EQ(shown, (std::vector<std::string>{"12345", c.shownProvID, "aa"}));
    // The renamed records lie at 19, 20 and 22 h and form one object, which is listed first
    // because it starts at 19 h. cc at 21 h follows as object 2, although it is earlier than the
    // last of the three.
    EXPECT_EQ(w.Column(4), c.trkSubs);
    if (!c.ok) continue;
    EXPECT_EQ(w.Column(1), "1 1 1 2 ");  // one object, listed by its earliest record
    EXPECT_EQ(w.Column(2), "    ");
    EXPECT_EQ(w.Column(3), "2024 XY9 2024 XY9 2024 XY9  ");
  }
}

TEST(ObsListAdesDlgTest, QualityClassesColourTheRowsThatAreNotSelected) {
  Window w;
  struct Row {
    std::uint16_t flags;
    COLORREF colour;
  };
  // Several bits can be set together. 0x70 is coloured like 0x10, so that bit wins over the other
  // two, and 0x60 is coloured like 0x40, so 0x40 wins over 0x20. With none of them the row is
  // grey.
  const std::vector<Row> rows = {{0x10, RGB(205, 235, 210)}, {0x70, RGB(205, 235, 210)},
                                 {0x40, RGB(245, 200, 200)}, {0x60, RGB(245, 200, 200)},
                                 {0x20, RGB(255, 245, 180)}, {0x00, RGB(220, 220, 220)}};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // One object per hour in rising order, so row i shows rows[i] after the refill.
    ObsRecord r = Record("t" + std::to_string(i), static_cast<int>(i), 15.0);
    r.flags = rows[i].flags;
    w.Add(r);
  }
  w.Send(MSG_OBS_LIST_REFILL);
  CMyObsADESListCtrl& list = w.dlg.ListCtrl();
  // The qualified call goes past the list's own override to the base class and gives the colour a
  // row has without quality classes.
  const COLORREF plain = list.CMyListCtrlReg::OnGetCellBkColor(0, 0);
  for (std::size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(list.OnGetCellBkColor(static_cast<int>(i), 3), plain) << i;
  w.dlg.SetQualityColours(true);
  // Flag 0x70 alone would make this row green; it keeps the plain colour because it is selected.
  list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  for (std::size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(list.OnGetCellBkColor(static_cast<int>(i), 3), i == 1 ? plain : rows[i].colour) << i;
}

// The viewer shows the record of the first selected row with its neighbour of the same trkSub.
TEST(ObsListAdesDlgTest, SelectionShowsTheObservationWithItsNeighbour) {
  Window w;
  auto at = [](std::string_view trkSub, int hour, double x) {
    ObsRecord r = Record(trkSub, hour, 15.0);
    r.x = x;
    r.y = 100.0;
    return r;
  };
  // b at x 105 lies closer to the first a than the a at 110 does, but has another trkSub and must
  // not be chosen. The record with the empty trkSub has no neighbour at all.
  for (const ObsRecord& r : {at("a", 1, 100.0), at("a", 3, 110.0), at("b", 4, 105.0),
                             at("a", 5, 400.0), at("", 6, 100.0)})
    w.Add(r);
  w.Send(MSG_OBS_LIST_REFILL);
  std::vector<std::pair<double, double>> shown;  // x of the record and of its neighbour, 0 none
  w.dlg.SetObservationViewer([&](const ObsRecord& record, const ObsRecord* neighbour) {
    shown.emplace_back(record.x, neighbour ? neighbour->x : 0.0);
  });
  struct Case {
    const char* trkSub;
    int hour;
    double x, neighbourX;
  };
  for (const Case c :
       {Case{"a", 1, 100.0, 110.0}, Case{"a", 5, 400.0, 110.0}, Case{"", 6, 100.0, 0.0}}) {
    SCOPED_TRACE(c.hour);
    int row = 0;
    // Finds the row by the time of its record. The rows are grouped by object, so their order
    // cannot be taken from the order of adding.
    while (row < w.dlg.ListCtrl().GetItemCount() &&
           !(w.dlg.RecordOfRow(row)->timeFirst == Record("", c.hour, 0).timeFirst))
      ++row;
    w.dlg.SendCommand(33098);
    shown.clear();
    w.dlg.ListCtrl().SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(FieldText(w.dlg.GetSelectedRecord()->trkSub), c.trkSub);
    // Success proves that the change of selection started the timer. Stopping it here leaves the
    // direct call of OnTimer as the one that shows the record, so exactly one entry is expected.
    ASSERT_TRUE(w.dlg.KillTimer(CObsListADESDlg::kTimerShowSelected));  // started by the change
    w.dlg.OnTimer(CObsListADESDlg::kTimerShowSelected);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], std::make_pair(c.x, c.neighbourX));
  }
  w.dlg.SendCommand(33098);
  shown.clear();
  // A timer that fires after the selection was cleared must find no record and leave the viewer
  // alone.
  w.dlg.OnTimer(CObsListADESDlg::kTimerShowSelected);
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(w.dlg.GetSelectedRecord(), nullptr);
}

}  // namespace

namespace {

constexpr int kQualityCommand = 32923;

// Two objects, the published observations from the loopback service and the residual run of
// the stand-in orbit program in its local mode.
struct QualityWindow : Window {
  // mode says how the orbit program is set up. The default is the local one; the refusal test
  // passes the online mode and otherwise gets the same records and files.
  explicit QualityWindow(int mode = kFindOrbLocal) : form(nullptr), engine({}) {
    EXPECT_TRUE(form.Create());
    engine.SetHosts(mpc.Hosts());
    queries = &engine;
    textForm = &form;
    exe = varnu::test::InstallFindOrbStandin(program.path(), "find_o64", 131075);
    FindOrbConfig config;
    config.mode = mode;
    config.localPath = exe.string();
    EXPECT_TRUE(SaveFindOrbConfig(config));
    std::ofstream(program.path() / "standin_resids.txt")
        << "K24A01A 2024 1 14.79167 0 C51 00:41:00.00 +05:30:00.0 0.3 -0.2 a b\n"
           "K24A01A 2024 1 10.5 0 703 00:40:00.00 +05:20:00.0 -1.25 0.5 a b\n"
           "K24B02B 2024 1 14.83333 0 C51 00:42:00.00 +05:31:00.0 -2.0 0.5 a b\n";
    for (const auto& [trkSub, provID, hour] :
         {std::tuple{"aa", "2024 AA1", 19}, {"aa", "2024 AA1", 19}, {"bb", "2024 BB2", 20}}) {
      ObsRecord r = Record(trkSub, hour, 15.0);
      SetFieldText(r.provID, provID);
      Add(r);
    }
    Send(MSG_OBS_LIST_REFILL);
    // The analysis asks before it starts; a test about declining sets its own answer after
    // construction.
    boxes.AnswerWith(platform::IDYES);
  }
  // Source() with the callbacks of the analysis added. progressLog is replaced, so its lines land
  // in log and not in logged.
  ObsListReportSource Hooks() {
    ObsListReportSource source = Source();
    // Records whether the window was to be opened or closed and returns null, so the analysis has
    // to get along without a progress window.
    source.residualsProgress = [this](bool open) -> CProgressResidualsDlg* {
      progress.push_back(open);
      return nullptr;
    };
    source.openQualityAnalysis = [this] { ++resultWindows; };
    source.progressLog = [this](std::string_view text) { log.emplace_back(text); };
    return source;
  }
  varnu::test::MpcStandIn mpc;
  varnu::test::TempDir program;
  fs::path exe;
  CExistingObservationsDlg form;
  CExistingObservations engine;
  std::vector<bool> progress;
  std::vector<std::string> log;
  int resultWindows = 0;
  // A second list dialog, because the one in Window was given its callbacks before the members
  // here existed. It is last so that progress, log and resultWindows are built first, and the
  // tests create it and fill its list themselves.
  CObsListADESDlg qualityDlg{nullptr, Hooks()};
};

std::string FileString(const fs::path& path) {
  const auto bytes = varnu::test::ReadFileBytes(path);
  return {bytes.begin(), bytes.end()};
}

}  // namespace

TEST(ObsListAdesDlgTest, QualityAnalysisAppendsTheResidualsOfEveryObject) {
  QualityWindow w;
  // No published observation: each object's text holds only its own lines.
  w.mpc.observations = "\r\n";
  ASSERT_TRUE(w.qualityDlg.Create());
  // The records were added to the base fixture's dialog, so they are copied to the one under test,
  // and the refill sorts and numbers them there.
  for (const ObsRecord& r : w.dlg.Records()) w.qualityDlg.Records().push_back(r);
  w.qualityDlg.RefillList();
  // Residuals of an earlier analysis. They are absent from the expected file, so a new analysis
  // starts it afresh and then appends object by object.
  std::ofstream(Window::DataFile("qa_resids.txt")) << "left from before\r\n";
  w.qualityDlg.SendCommand(kQualityCommand);
  // A limit for the wait: an analysis that stalls ends in a failed check and not in a test that
  // never returns.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  platform::WaitUntil(
      [&] { return w.resultWindows > 0 || std::chrono::steady_clock::now() > end; });
  ASSERT_EQ(w.resultWindows, 1) << (w.log.empty() ? "" : w.log.back());
  // The requests for the first object are all made before the first one for the second, which
  // shows that the objects are handled one after the other.
  EXPECT_EQ(w.mpc.asked, (std::vector<std::string>{"find 2024 AA1", "find 433", "obs 433",
                                                   "find 2024 BB2", "find 433", "obs 433"}));
  // The first field is 1 for the C51 lines and 0 for the 703 line. The designations have become
  // trkSubs, K24A01A turning into aa, and the day 10.5 is written as 10.50000.
  EXPECT_EQ(FileString(Window::DataFile("qa_resids.txt")),
            "1,aa,2024 01 14.79167,00:41:00.00,+05:30:00.0,0.300000,-0.200000,C51\r\n"
            "0,aa,2024 01 10.50000,00:40:00.00,+05:20:00.0,-1.250000,0.500000,703\r\n"
            "1,bb,2024 01 14.83333,00:42:00.00,+05:31:00.0,-2.000000,0.500000,C51\r\n");
  EXPECT_TRUE(w.qualityDlg.QualityColours());
  EXPECT_EQ(w.progress, (std::vector<bool>{true, true, true, false}));
  // The question before the start is the one box of a run that succeeds; an error along the way
  // would add another.
  ASSERT_EQ(w.boxes.boxes().size(), 1u) << w.boxes.boxes().back().text;
  EXPECT_EQ(w.boxes.boxes()[0].caption, "Info");
  EXPECT_TRUE(w.log.empty());
}

TEST(ObsListAdesDlgTest, QualityAnalysisNeedsALocalOrbitProgram) {
  QualityWindow w(kFindOrbOnline);
  ASSERT_TRUE(w.qualityDlg.Create());
  w.qualityDlg.Records() = w.dlg.Records();
  w.qualityDlg.SendCommand(kQualityCommand);
  // One box with the error means the orbit program is checked before the question is asked. No
  // progress window, request or residual file may follow.
  ASSERT_EQ(w.boxes.boxes().size(), 1u);
  EXPECT_EQ(w.boxes.boxes()[0].text,
            "This features requires a local Find_Orb binary to be installed.\r\nGo to "
            "Settings->Find_Orb");
  EXPECT_EQ(w.boxes.boxes()[0].caption, "Error");
  EXPECT_TRUE(w.progress.empty());
  EXPECT_TRUE(w.mpc.asked.empty());
  EXPECT_FALSE(fs::exists(Window::DataFile("qa_resids.txt")));
}

TEST(ObsListAdesDlgTest, DeclinedQualityAnalysisStartsNothing) {
  QualityWindow w;
  w.boxes.AnswerWith(platform::IDNO);
  ASSERT_TRUE(w.qualityDlg.Create());
  w.qualityDlg.Records() = w.dlg.Records();
  w.qualityDlg.SendCommand(kQualityCommand);
  ASSERT_EQ(w.boxes.boxes().size(), 1u);
  EXPECT_EQ(w.boxes.boxes()[0].caption, "Info");
  // The question comes before the progress window is opened and before the first request, so No
  // leaves nothing to undo.
  EXPECT_TRUE(w.progress.empty());
  EXPECT_TRUE(w.mpc.asked.empty());
}

namespace {

// One line of the residual file with a fixed time and position; own flag, track, residuals and
// station vary. std::to_string writes six decimals, the form in which the window writes the file
// back, so whole files can be compared with these lines.
std::string QaLine(const char* self, const char* trk, double ra, double dec, const char* stn) {
  return std::string(self) + "," + trk + ",2024 01 14.79167,00 41 00.00,+05 30 00.0," +
         std::to_string(ra) + "," + std::to_string(dec) + "," + stn + "\r\n";
}

}  // namespace

TEST(ObsListAdesDlgTest, ResidualWindowRatesEveryRecordOnOpening) {
  Window w;
  std::string file;
  // Three lines of another station for each of six tracks, with residuals of 9.0. good is still
  // rated good, so the size of the other stations' residuals does not count.
  for (const char* trk : {"fair", "bad", "good", "own", "none", "neg"})
    for (int k = 0; k < 3; ++k) file += QaLine("0", trk, 9.0, 9.0, "703");
  // The largest absolute residual of the track's own lines decides: 1.5 is still fair although a
  // line with 0.1 follows, 1.51 is bad, 0.3 is good, and -2.0 is bad in spite of its sign.
  file += QaLine("1", "fair", 1.5, 0.2, "C51") + QaLine("1", "fair", 0.1, 0.1, "C51");
  file += QaLine("1", "bad", 0.2, 1.51, "C51") + QaLine("1", "good", 0.3, -0.1, "C51");
  file += QaLine("1", "neg", -2.0, 0.5, "C51");
  // Two lines of another station are too few: the track stays unrated though its own residual is
  // 0.1. A track without lines of its own, such as none, is unrated as well.
  file += QaLine("0", "two", 1, 1, "703") + QaLine("0", "two", 1, 1, "703") +
          QaLine("1", "two", 0.1, 0.1, "C51");
  std::ofstream(Window::DataFile("qa_resids.txt"), std::ios::binary) << file;
  const struct {
    const char* trkSub;
    std::uint16_t expected;
  } cases[] = {{"fair", kQualityFair},     {"bad", kQualityBad}, {"good", kQualityGood},
               {"none", kQualityUnrated},  {"neg", kQualityBad}, {"two", kQualityUnrated},
               {"absent", kQualityUnrated}};
  for (const auto& c : cases) {
    ObsRecord r = Record(c.trkSub, 19, 15.0);
    // Each record starts as good with one further bit set. The rating must replace the old class,
    // also where the new one is unrated, and keep the other bit.
    r.flags = 0x0001 | kQualityGood;
    w.Add(r);
  }
  CQualityAnalysisDlg qa(nullptr, [&] { return &w.dlg; });
  ASSERT_TRUE(qa.Create());
  EXPECT_EQ(qa.List().GetItemCount(), static_cast<int>(qa.Rows().size()));
  // Six tracks with 3 lines make 18, their own lines add 5 and the track two adds 3.
  EXPECT_EQ(qa.Rows().size(), 26u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.trkSub);
    const auto it =
        std::find_if(w.dlg.Records().begin(), w.dlg.Records().end(),
                     [&](const ObsRecord& r) { return FieldText(r.trkSub) == c.trkSub; });
    ASSERT_NE(it, w.dlg.Records().end());
    EXPECT_EQ(it->flags, 0x0001 | c.expected);
  }
  // No refill was sent in this test, so the rows can come only from the opening of the residual
  // window.
  EXPECT_EQ(w.dlg.ListCtrl().GetItemCount(), 7);
}

TEST(ObsListAdesDlgTest, ResidualWindowFiltersAndShowsStatistics) {
  Window w;
  std::ofstream(Window::DataFile("qa_resids.txt"), std::ios::binary)
      << QaLine("1", "t", 1, 0, "G96") << QaLine("1", "t", -2, 1, "G96")
      << QaLine("0", "t", 3, 0, "G96") << QaLine("1", "t", 0, 4, "703")
      << QaLine("0", "t", 5, 0, "703");
  CQualityAnalysisDlg qa(nullptr, [&] { return &w.dlg; });
  ASSERT_TRUE(qa.Create());
  // Reads four neighbouring controls that hold the smallest, the largest, the mean and the median
  // residual.
  const auto stats = [&] {
    std::string texts;
    for (int k = 0; k < 4; ++k) texts += qa.GetDlgItemText(CQualityAnalysisDlg::kMinText + k) + " ";
    return texts;
  };
  EXPECT_EQ(qa.List().GetItemCount(), 5);
  // A row counts with the larger of its two absolute residuals: -2 and 1 give 2, not the root of
  // their squares. The five rows are thus 1, 2, 3, 4 and 5, with mean and median 3.
  EXPECT_EQ(stats(), "1.000000 5.000000 3.000000 3.000000 ");
  EXPECT_EQ(qa.List().GetItemText(1, 7), "  2.000");
  // Typed in small letters to show that the station is matched without regard to case; three of
  // the rows are G96.
  qa.SetDlgItemText(CQualityAnalysisDlg::kStationText, "g96");
  qa.SendCommand(CQualityAnalysisDlg::kStationOnly);
  EXPECT_EQ(qa.List().GetItemCount(), 3);
  qa.SendCommand(CQualityAnalysisDlg::kStationOnly);
  qa.SendCommand(CQualityAnalysisDlg::kSelfOnly);
  EXPECT_EQ(qa.List().GetItemCount(), 3);
  // Own lines alone leave 1, 2 and 4: the mean is 7/3 and the median 2. The figures follow the
  // filter and not the whole file.
  EXPECT_EQ(stats(), "1.000000 4.000000 2.333333 2.000000 ");
  qa.SendCommand(CQualityAnalysisDlg::kStationOnly);
  EXPECT_EQ(qa.List().GetItemCount(), 2);

  // Opened while the first window still exists, so the settings must have been stored when they
  // changed.
  CQualityAnalysisDlg reopened(nullptr, [&] { return &w.dlg; });
  ASSERT_TRUE(reopened.Create());
  EXPECT_EQ(reopened.Settings(), (QaViewSettings{"g96", true, true}));
  EXPECT_EQ(reopened.List().GetItemCount(), 2);
  EXPECT_EQ(reopened.GetDlgItemText(CQualityAnalysisDlg::kStationText), "g96");
  EXPECT_EQ(reopened.IsDlgButtonChecked(CQualityAnalysisDlg::kSelfOnly), 1);
}

TEST(ObsListAdesDlgTest, ResidualWindowWithoutItsFilesIsEmpty) {
  CQualityAnalysisDlg qa(nullptr, [] { return nullptr; });
  // The folder is replaced after the window object was built but before Create, which is when the
  // files are read. A missing file gives an empty list and the default settings, and the
  // statistics of no rows are 0 and not a division by zero.
  varnu::test::ScopedDataDir data;
  ASSERT_TRUE(qa.Create());
  EXPECT_EQ(qa.List().GetItemCount(), 0);
  EXPECT_EQ(qa.Settings(), QaViewSettings{});
  EXPECT_EQ(qa.GetDlgItemText(CQualityAnalysisDlg::kMinText + 3), "0.000000");
}

TEST(ObsListAdesDlgTest, DeletedResidualRowsTakeTheirRecordWithinOneArcsecond) {
  Window w;
  // Two records of t are alike in name, time and place, so the test can tell whether one residual
  // row removes one record or both.
  for (const char* trk : {"t", "t", "u"}) {
    ObsRecord r = Record(trk, 19, 15.0);
    r.ra = 10.25;  // 00 41 00.00
    r.dec = 5.5;   // +05 30 00.0
    w.Add(r);
  }
  w.Send(MSG_OBS_LIST_REFILL);
  const std::string exact = "00 41 00.00,+05 30 00.0";
  // 0.08 seconds of time are 0.08 times 15, or 1.2 arcseconds; at this declination the distance on
  // the sky is still above 1.
  const std::string off = "00 41 00.08,+05 30 00.0";  // 1.2 arcseconds in RA
  std::ofstream(Window::DataFile("qa_resids.txt"), std::ios::binary)
      << "1,T,2024 01 14.79167," << off << ",0.1,0.1,C51\r\n"
      << "1,u,2024 01 14.79167," << exact << ",0.1,0.1,C51\r\n"
      << "0,t,2024 01 14.79167," << exact << ",0.2,0.2,703\r\n";
  CQualityAnalysisDlg qa(nullptr, [&] { return &w.dlg; });
  ASSERT_TRUE(qa.Create());
  // Clears the selection before picking the row, so the deletion takes that one row even if an
  // earlier step left others selected.
  const auto deleteRow = [&](int row) {
    for (int k = 0; k < qa.List().GetItemCount(); ++k) qa.List().SetItemState(k, 0, LVIS_SELECTED);
    qa.List().SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    platform::SendMessage(qa.GetSafeHwnd(), platform::MakeMessage(MSG_LIST_DELETE_KEY, 0, 0));
  };
  deleteRow(0);  // the 1.2 arcsecond row, its TrkID in another case: no record goes
  EXPECT_EQ(TrkSubs(w.dlg.Records()), "t t u ");
  EXPECT_EQ(qa.List().GetItemCount(), 2);
  // After the first deletion the rows are u and t, so row 1 is t. Its position matches both t
  // records exactly, and one of them goes with it.
  deleteRow(1);
  EXPECT_EQ(TrkSubs(w.dlg.Records()), "t u ");
  EXPECT_EQ(w.dlg.ListCtrl().GetItemCount(), 2);
  // The file is rewritten from the rows that remain, which is why 0.1 comes back with six
  // decimals.
  EXPECT_EQ(FileString(Window::DataFile("qa_resids.txt")),
            "1,u,2024 01 14.79167," + exact + ",0.100000,0.100000,C51\r\n");

  // Without a list window there are no records to match, and the row is kept: deletion does
  // nothing there, so the count stays 1.
  CQualityAnalysisDlg orphan(nullptr, [] { return nullptr; });
  ASSERT_TRUE(orphan.Create());
  orphan.List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  orphan.DeleteSelectedRows();
  EXPECT_EQ(orphan.List().GetItemCount(), 1);
}

TEST(ObsListAdesDlgTest, ResidualWindowCopiesItsFileAsCsvAndOpensTheCopy) {
  Window w;
  varnu::test::TempDir out;
  const std::string line = QaLine("1", "t", 0.5, 0.25, "C51");
  std::ofstream(Window::DataFile("qa_resids.txt"), std::ios::binary) << line;
  CQualityAnalysisDlg qa(nullptr, [&] { return &w.dlg; });
  ASSERT_TRUE(qa.Create());
  constexpr int kCopy = 1131, kView = 1364;
  EXPECT_FALSE(qa.GetDlgItem(kView)->IsWindowEnabled());
  w.desktop.chosen = (out.path() / "report.txt").string();
  qa.SendCommand(kCopy);
  ASSERT_EQ(w.desktop.requests.size(), 1u);
  EXPECT_EQ(w.desktop.requests[0].filter, "CSV files (*.csv)|*.csv|All Files (*.*)|*.*||");
  // The extension is replaced here, so report.txt becomes report.csv, unlike saving the list,
  // where .obs is added behind another extension. The copy is byte for byte.
  EXPECT_EQ(FileString(out.path() / "report.csv"), line);
  EXPECT_FALSE(fs::exists(out.path() / "report.txt"));
  EXPECT_TRUE(qa.GetDlgItem(kView)->IsWindowEnabled());
  qa.SendCommand(kView);
  EXPECT_EQ(w.desktop.opened, (std::vector<std::string>{(out.path() / "report.csv").string()}));

  // The folder does not exist. The failed copy also withdraws the earlier one, so the button
  // cannot open an older file as if it were the new copy.
  w.desktop.chosen = (out.path() / "missing" / "x.csv").string();
  qa.SendCommand(kCopy);
  EXPECT_FALSE(qa.GetDlgItem(kView)->IsWindowEnabled());
  EXPECT_EQ(qa.CsvPath(), "");
}

TEST(ObsListAdesDlgTest, DeletingATrackTakesAllItsResidualsAndRecords) {
  Window w;
  for (const char* trk : {"t", "T", "t", "u"}) w.Add(Record(trk, 19, 15.0));
  w.Send(MSG_OBS_LIST_REFILL);
  std::ofstream(Window::DataFile("qa_resids.txt"), std::ios::binary)
      << QaLine("1", "t", 1, 1, "C51") << QaLine("0", "T", 1, 1, "703")
      << QaLine("1", "u", 1, 1, "C51");
  CQualityAnalysisDlg qa(nullptr, [&] { return &w.dlg; });
  ASSERT_TRUE(qa.Create());
  qa.List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  // Acts on the whole track of the selected row: both records named t go, where deleting a single
  // row takes one.
  qa.DeleteTrackOfSelection();
  // Residuals go without regard to case, records only with the exact trkSub.
  EXPECT_EQ(TrkSubs(w.dlg.Records()), "T u ");
  EXPECT_EQ(FileString(Window::DataFile("qa_resids.txt")), QaLine("1", "u", 1, 1, "C51"));
  EXPECT_EQ(qa.List().GetItemCount(), 1);
}

// The residual checks write the selection like View, then fit an orbit to the text form's
// observations; only the published kinds download first.
TEST(ObsListAdesDlgTest, ResidualChecksFitTheSelectionAfterTheirQuery) {
  // designations are the first 12 columns of each line in the file handed to the orbit program, in
  // order, so they show both what was fitted and under which name.
  struct Case {
    int command;
    std::vector<int> rows;
    const char* asked;  // "" for no download
    std::vector<std::string> designations;
  };
  const std::vector<Case> cases = {
      {32872, {0, 1, 2}, "", {"     K24A01B", "     bb     ", "     cc     "}},
      // Check for Possible Link: every line under the first selected record's designation.
      {32907, {1, 2}, "", {"     bb     ", "     bb     "}},
      {33235, {1}, "find bb", {"00433       ", "     bb     "}},
      {32859, {0}, "find 2024 AB1", {"00433       ", "     K24A01B"}},
  };
  // A published observation of 433, a month earlier, column by column.
  std::string published = "00433         C2023 12 14.12500 00 41 00.00 +05 30 00.0 ";
  // Padding sets the columns: the magnitude starts in column 66 and the station code in column 78,
  // which makes the line exactly 80 wide.
  published.resize(65, ' ');
  published += "15.0 V";
  published.resize(77, ' ');
  published += "C51\r\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    TextFormWindow w;
    w.mpc.observations = published;
    std::vector<std::string> submitted;
    int shownResults = 0;
    // Stands in for the start of the orbit computation. The observation file is read during the
    // call, while the request that names it still exists, and true reports the computation as
    // started.
    w.form.SetOrbitLinks({[&](std::unique_ptr<ComputeRequest> request) {
                            shownResults += request->openResult ? 1 : 0;
                            submitted.push_back(FileString(request->observationFile));
                            return true;
                          },
                          {}});
    for (int row : c.rows) w.dlg.ListCtrl().SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    w.Run(c.command);
    if (*c.asked == '\0') {
      EXPECT_TRUE(w.mpc.asked.empty());
    } else {
      ASSERT_FALSE(w.mpc.asked.empty());
      EXPECT_EQ(w.mpc.asked.front(), c.asked);
    }
    ASSERT_EQ(submitted.size(), 1u);
    EXPECT_EQ(shownResults, 1);
    std::vector<std::string> designations;
    std::istringstream in(submitted[0]);
    for (std::string line; std::getline(in, line);)
      if (line.size() >= 80) designations.push_back(line.substr(0, 12));
    EXPECT_EQ(designations, c.designations);
    EXPECT_TRUE(w.boxes.boxes().empty());
    // These commands ask for the form without showing it, once per run, since the user wants the
    // fit and not the text.
    EXPECT_EQ(w.hiddenAsked, 1);
  }
}

// Records at one time and place; the distances in arcseconds east of the first.
struct DuplicatesWindow : Window {
  explicit DuplicatesWindow(std::initializer_list<std::pair<const char*, double>> records) {
    for (auto [trkSub, east] : records) {
      ObsRecord r = Record(trkSub, 19, 15.0);
      // East is a distance on the sky. A step in right ascension covers less sky away from the
      // equator, so it is divided by the cosine of the declination to get a separation of exactly
      // that many arcseconds.
      r.ra += east / 3600.0 / std::cos(r.dec * M_PI / 180.0);
      const std::string ra = FormatSexagesimal(r.ra, true, false, false);
      SetFieldText(r.raText, ra);
      Add(r);
    }
    Send(MSG_OBS_LIST_REFILL);
  }
  // The pairs as first-second:distance, read from the rows of the duplicates window, or a plain
  // text when that window is not open.
  std::string Pairs() {
    CIdentifyDuplicatesDlg* d = dlg.Duplicates();
    if (!d) return "no window";
    std::string text;
    for (int row = 0; row < d->List().GetItemCount(); ++row)
      text += d->List().GetItemText(row, 1) + "-" + d->List().GetItemText(row, 2) + ":" +
              d->List().GetItemText(row, 10) + " ";
    return text;
  }
};

TEST(ObsListAdesDlgTest, DuplicatesPairTheFirstWithEachCopyAndDeleteTheSecond) {
  DuplicatesWindow w({{"aa", 0.0}, {"bb", 0.0}, {"cc", 0.0}, {"dd", 5.0}});
  w.dlg.SendCommand(32903);
  ASSERT_NE(w.dlg.Duplicates(), nullptr);
  CIdentifyDuplicatesDlg& d = *w.dlg.Duplicates();
  EXPECT_EQ(d.GetDlgItemText(1324), "0.000");
  EXPECT_EQ(d.GetDlgItemText(1325), "1.000");
  // bb and cc lie on the same spot as aa and are both paired with it, but not with each other; a
  // copy that is already in a pair starts none of its own. dd is 5 arcseconds away, beyond the
  // limit of 1.
  EXPECT_EQ(w.Pairs(), "aa-bb:0.000 aa-cc:0.000 ");
  EXPECT_EQ(d.List().GetItemText(0, 0), "1");
  EXPECT_EQ(d.List().GetItemText(0, 5), "0.00");
  EXPECT_TRUE(varnu::test::SaveWindowShot(*d.GetWidget(), "identify_duplicates"));

  d.List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  // Deletes the second record of the pair, bb, from the list and keeps aa, so the pair with cc
  // remains.
  d.SendCommand(1159);  // Delete Selected
  EXPECT_EQ(TrkSubs(w.dlg.Records()), "aa cc dd ");
  EXPECT_EQ(w.dlg.ListCtrl().GetItemCount(), 3);
  EXPECT_EQ(d.List().GetItemCount(), 1);

  // A wider distance takes in dd; a time limit that is no number is stored as 0.
  d.SetDlgItemText(1324, "soon");
  d.SetDlgItemText(1325, "6");
  d.SendCommand(1124);
  EXPECT_EQ(w.Pairs(), "aa-cc:0.000 aa-dd:5.000 ");
  const auto conf = varnu::test::ReadFileBytes(Window::DataFile("obs_duplicate_conf.dat"));
  // Two doubles, the time limit first and the distance second. memcpy reads them without relying
  // on the alignment of the byte buffer.
  ASSERT_EQ(conf.size(), 16u);
  double stored[2] = {};
  std::memcpy(stored, conf.data(), 16);
  EXPECT_EQ(stored[0], 0.0);
  EXPECT_EQ(stored[1], 6.0);

  // Reopened, the window reads the stored limits.
  w.dlg.SendCommand(32903);
  // Asks for the window anew, because the command has opened another one and the reference taken
  // earlier no longer stands for it.
  EXPECT_EQ(w.dlg.Duplicates()->GetDlgItemText(1325), "6.000");
  EXPECT_EQ(w.Pairs(), "aa-cc:0.000 aa-dd:5.000 ");
}

TEST(ObsListAdesDlgTest, HalfAnArcsecondApartIsADuplicateOneSecondLaterIsNot) {
  DuplicatesWindow w({{"aa", 0.0}, {"bb", 0.5}});
  ObsRecord later = Record("cc", 19, 15.0);
  // Same place and a different time. With a time limit of 0 a difference of 1 is enough to rule
  // out a pair, however close the positions are.
  later.timeFirst = later.timeLast = later.timeFirst + 1;
  w.Add(later);
  w.Send(MSG_OBS_LIST_REFILL);
  w.dlg.SendCommand(32903);
  EXPECT_EQ(w.Pairs(), "aa-bb:0.500 ");
}

TEST(ObsListAdesDlgTest, SingleObservationsAreSelected) {
  Window w;
  // Three records at the same moment count as a single observation: what matters is the number of
  // different times and not of records. bb has two times and is left out.
  for (const char* trkSub : {"aa", "aa", "aa"}) w.Add(Record(trkSub, 19, 15.0));
  w.Add(Record("bb", 19, 15.0));
  w.Add(Record("bb", 20, 15.0));
  w.Send(MSG_OBS_LIST_REFILL);
  // Row 4 belongs to bb. It must lose its selection, since the command sets the selection and does
  // not add to it.
  w.dlg.ListCtrl().SetItemState(4, LVIS_SELECTED, LVIS_SELECTED);
  w.dlg.SendCommand(33770);
  std::string selected;
  for (int row = 0; row < w.dlg.ListCtrl().GetItemCount(); ++row)
    if (w.dlg.ListCtrl().GetItemState(row, LVIS_SELECTED))
      selected += std::string(FieldText(w.dlg.RecordOfRow(row)->trkSub)) + " ";
  EXPECT_EQ(selected, "aa aa aa ");
}

// Records at 19, 20 and 21 h; the linked observations lie at their mid-exposure times.
TEST(ObsListAdesDlgTest, ConfirmedLinksRenameAndUnconfirmedRecordsGo) {
  Window w;
  ObsRecord first = Record("aa", 19, 15.0);
  SetFieldText(first.provID, "2024 AB1");
  w.Add(first);
  w.Add(Record("bb", 20, 15.0));
  w.Add(Record("cc", 21, 15.0));
  w.Send(MSG_OBS_LIST_REFILL);

  // No link results window exists yet, as linked holds nothing, and the command ends in a box. An
  // empty list of links would be a different case.
  w.dlg.SendCommand(33062);
  ASSERT_EQ(w.boxes.boxes().size(), 1u);
  EXPECT_EQ(w.boxes.boxes()[0].text,
            "No link results available.\r\nYou may generate links by going to "
            "Tools->Identify Linkages");
  EXPECT_EQ(w.boxes.boxes()[0].caption, "Error");

  const int link = 0;
  w.linked = ObsLineList{};
  for (int hour : {19, 20}) {
    ObsLine line;
    // The address serves as the tag of the link. Both lines carry the same one and so belong to a
    // single link.
    line.owner = &link;
    line.time = MakeTime64Utc(2024, 1, 14, hour, 0, 30);
    line.ra = 10.25;
    line.dec = 5.5;
    w.linked->push_back(line);
  }
  // The link joins the records at 19 and 20 h, so bb takes the trkSub and the provID of aa. cc
  // matches no linked observation and keeps its name.
  w.dlg.SendCommand(33062);
  EXPECT_EQ(w.Column(1), "1 1 2 ");  // one object of two records
  EXPECT_EQ(TrkSubs(w.dlg.Records()), "aa aa cc ");
  EXPECT_EQ(FieldText(w.dlg.Records()[1].provID), "2024 AB1");
  // Removes the records found in no link. The two at 19 and 20 h are still recognised after their
  // renaming; cc goes.
  w.dlg.SendCommand(33063);
  EXPECT_EQ(TrkSubs(w.dlg.Records()), "aa aa ");
  EXPECT_EQ(w.dlg.ListCtrl().GetItemCount(), 2);
}

TEST(ObsListAdesDlgTest, ExportAsksBeforeAppendingAndNeverLeavesTheRepository) {
  Window w;
  w.Add(Record("aa", 19, 15.0));
  // As a file name this trkSub would lead out of the chosen folder. The record is to be skipped
  // with a line in the log, while the two aa records are exported.
  w.Add(Record("../a", 20, 15.0));
  w.Add(Record("aa", 21, 15.0));
  w.Send(MSG_OBS_LIST_REFILL);
  const fs::path folder = w.data.path() / "repos" / "mine";
  fs::create_directories(folder);
  // An earlier observation without a line end, so the export has to close that line before it adds
  // its own.
  const std::string old =
      "     ab12  C2024 01 10.10000 10 02 00.30 -12 15 15.0          18.5 V      C51";
  std::ofstream(folder / "aa.txt", std::ios::binary) << old;
  // The call returns a failure if there is one, so false means the repository was saved and the
  // window can list it.
  ASSERT_FALSE(SaveRepositories((w.data.path() / "repositories_conf.dat").string(),
                                std::vector<RepositoryEntry>{{"mine", folder.string()}}));
  // No to the question about overwriting means append; the export still goes ahead.
  w.boxes.AnswerWith(platform::IDNO);
  const int opened =
      varnu::test::AnswerModal<CObjectRepositoriesDlg>(w.dlg, 33303, [](CObjectRepositoriesDlg& d) {
        d.List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        d.SendCommand(1002);
      });
  ASSERT_EQ(opened, 1);
  ASSERT_EQ(w.boxes.boxes().size(), 1u);
  EXPECT_EQ(w.boxes.boxes()[0].text, "Overwrite existing observations?\r\n");
  EXPECT_EQ(w.boxes.boxes()[0].caption, "Existing Observations");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"aa.txt"});
  EXPECT_FALSE(fs::exists(folder.parent_path() / "a.txt"));
  EXPECT_FALSE(fs::exists(folder.parent_path() / ".txt"));
  const std::string text = FileString(folder / "aa.txt");
  EXPECT_EQ(text.substr(0, old.size() + 2), old + "\r\n");
  // One line end closes the old observation and two belong to the new ones, so both aa records
  // went into the same file.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
  ASSERT_EQ(w.logged.size(), 1u);
  EXPECT_NE(w.logged[0].find("../a"), std::string::npos);
}
