#include "review/ui/batch_mode_dlg.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTreeWidget>
#include <chrono>
#include <filesystem>
#include <thread>

#include "astrometry/plate_solve_password_handoff.h"
#include "foundation/paths.h"
#include "platform/ui/choosers.h"
#include "platform/ui/controls.h"
#include "platform/ui/shell_open.h"
#include "review/batch_mode_settings.h"
#include "review/batch_test_nights.h"
#include "review/launcher_test_double.h"
#include "review/ui/settings_batch_mode_dlg.h"
#include "tests/list_columns.h"
#include "tests/menu_choice.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"
#include "tests/track_job_standin.h"
#include "tests/unattended_run_standin.h"
#include "tests/window_shot.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::ui;
using varnu::test::MessageBoxRecorder;
using varnu::test::RecordingLauncher;
using varnu::test::ScopedDataDir;
using Args = std::vector<std::string>;

// These ids repeat constants that the dialog's source keeps in its unnamed namespace, so both
// places have to change together.
constexpr int kRemove = 1050, kBegin = 1534, kAddDirectories = 1535, kAddPrevious = 1969;
constexpr int kSkipDoneEarlier = 1970;

// Answers every folder chooser with the folders, one a line.
class FolderAnswer {
 public:
  // The handler is global state: it is swapped in here and the previous one is put back by the
  // destructor, so nested answers must end in reverse order.
  explicit FolderAnswer(std::string answer) {
    previous_ = SetChooserHandler([answer](const ChooserRequest& r) -> std::optional<std::string> {
      // Requests of another kind get no answer, as if the user had cancelled.
      if (r.kind != ChooserRequest::Kind::Folders) return std::nullopt;
      return answer;
    });
  }
  ~FolderAnswer() { SetChooserHandler(std::move(previous_)); }

 private:
  ChooserHandler previous_;
};

// The dialog owns the launcher; the raw pointer is a view of it for the test and stays null when a
// test passes its own launcher. Such tests must not use launcher->Args or launcher->End.
struct BatchWindow {
  ScopedDataDir data;
  MessageBoxRecorder boxes;
  RecordingLauncher* launcher = nullptr;
  std::unique_ptr<CBatchModeDlg> dlg;

  explicit BatchWindow(std::unique_ptr<review::DatasetLauncher> own = nullptr) {
    if (!own) {
      auto recording = std::make_unique<RecordingLauncher>();
      launcher = recording.get();
      own = std::move(recording);
    }
    dlg = std::make_unique<CBatchModeDlg>(nullptr, std::move(own));
    EXPECT_TRUE(dlg->Create());
    dlg->ShowWindow(SW_SHOW);
  }
  ~BatchWindow() {
    // A test may have closed the window already, hence the check. Destroying it here, in the
    // destructor's body, happens while the data folder and the box recorder still exist.
    if (dlg && dlg->IsWindow()) dlg->DestroyWindow();
  }
  bool Enabled(int id) const { return dlg->GetDlgItem(id)->IsWindowEnabled(); }
  void AddFolders(const std::string& lines) {
    // The answer lasts for this one command, which returns after the rows have been added.
    FolderAnswer answer(lines);
    dlg->SendCommand(kAddDirectories);
  }
  std::vector<std::string> Column(int column) const {
    std::vector<std::string> texts;
    for (int row = 0; row < dlg->List().GetItemCount(); ++row)
      texts.push_back(dlg->List().GetItemText(row, column));
    return texts;
  }
  void SelectRows(std::initializer_list<int> rows) {
    // Adds to the selection; rows selected before stay selected.
    for (int row : rows) dlg->List().SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
  }
};

TEST(BatchModeUiTest, TextsFitTheirControls) {
  ScopedDataDir data;
  varnu::test::ExpectTemplateTextsFit(502);
  varnu::test::ExpectTemplateTextsFit(877);
}

TEST(BatchModeUiTest, BeginIsEnabledOnlyWhileTheListHasRows) {
  BatchWindow w;
  EXPECT_FALSE(w.Enabled(kBegin));
  EXPECT_FALSE(w.Enabled(kRemove));
  w.AddFolders("/n/a\n/n/b\n/n/c");
  EXPECT_TRUE(w.Enabled(kBegin));
  EXPECT_EQ(w.Column(0), (Args{"1", "2", "3"}));
  w.SelectRows({1});
  // The timer handler is called by hand, so the test needs no event loop to see the Remove button
  // change.
  w.dlg->OnTimer(CBatchModeDlg::kTimerSelection);
  EXPECT_TRUE(w.Enabled(kRemove));
  w.dlg->SendCommand(kRemove);
  EXPECT_EQ(w.Column(1), (Args{"/n/a", "/n/c"}));
  EXPECT_EQ(w.Column(0), (Args{"1", "2"}));
  w.SelectRows({0, 1});
  w.dlg->SendCommand(kRemove);
  EXPECT_EQ(w.dlg->List().GetItemCount(), 0);
  EXPECT_FALSE(w.Enabled(kBegin));
  // Removing rows updates the button directly, so no timer call is needed here.
  EXPECT_FALSE(w.Enabled(kRemove));
}

TEST(BatchModeUiTest, BeginRunsTheFoldersOneAfterTheOther) {
  BatchWindow w;
  w.AddFolders("/n/night one\n/n/b");
  w.dlg->SendCommand(kBegin);
  // The first folder starts within Begin, before any poll.
  ASSERT_EQ(w.launcher->Count(), 1u);
  // The space in the folder name does not split it: the path stays one argument.
  EXPECT_EQ(w.launcher->Args(0), (Args{"1", "/n/night one"}));
  EXPECT_EQ(w.Column(2), (Args{"Running", "Waiting"}));
  // A poll while the first run goes on must not start the second.
  w.dlg->PollRuns();
  EXPECT_EQ(w.launcher->Count(), 1u);

  w.launcher->End(0);
  w.dlg->PollRuns();
  ASSERT_EQ(w.launcher->Count(), 2u);
  EXPECT_EQ(w.launcher->Args(1), (Args{"1", "/n/b"}));
  EXPECT_EQ(w.Column(2), (Args{"Done", "Running"}));
  // A non-zero exit code shows in the row, without a message box, and the batch still comes to its
  // end.
  w.launcher->End(1, 2);
  w.dlg->PollRuns();
  EXPECT_EQ(w.Column(2), (Args{"Done", "Failed (exit code 2)"}));
  EXPECT_FALSE(w.dlg->RunsActive());
  EXPECT_TRUE(w.dlg->IsWindowVisible());
  EXPECT_TRUE(w.boxes.boxes().empty());
  const auto saved =
      varnu::test::ReadFileBytes(DataFolderFile("/settings_batch_mode_saved_directories.txt"));
  // The saved list has one folder a line, with CR LF after the last one too.
  EXPECT_EQ(std::string(saved.begin(), saved.end()), "/n/night one\r\n/n/b\r\n");
}

TEST(BatchModeUiTest, TheLuaModeOfTheSavedSettingsIsUsedAtBegin) {
  for (bool background : {true, false}) {
    BatchWindow w;
    // Saved after the window was created, so the expected arguments prove that Begin reads the
    // settings afresh.
    review::SaveBatchModeSettings({"/s/run.lua", 1, background});
    w.AddFolders("/n/a");
    w.dlg->SendCommand(kBegin);
    ASSERT_EQ(w.launcher->Count(), 1u);
    EXPECT_EQ(w.launcher->Args(0), (Args{"17", background ? "1" : "0", "/s/run.lua", "/n/a"}));
  }
}

TEST(BatchModeUiTest, AddPreviousListsTheFoldersOfTheLastBeginAgain) {
  BatchWindow w;
  // The data folder is new and holds no saved list yet, so the box appears and the list stays
  // empty.
  w.dlg->SendCommand(kAddPrevious);
  ASSERT_EQ(w.boxes.boxes().size(), 1u);
  EXPECT_EQ(w.boxes.boxes()[0].text, "No previous directories found.");
  EXPECT_EQ(w.boxes.boxes()[0].caption, "Error");
  EXPECT_EQ(w.dlg->List().GetItemCount(), 0);

  w.AddFolders("/n/a\n/n/b");
  w.dlg->SendCommand(kBegin);
  // Begin has just saved the two folders. They are appended behind the listed ones: duplicates are
  // kept and the numbering goes on at 3.
  w.dlg->SendCommand(kAddPrevious);
  EXPECT_EQ(w.Column(1), (Args{"/n/a", "/n/b", "/n/a", "/n/b"}));
  EXPECT_EQ(w.Column(0), (Args{"1", "2", "3", "4"}));
}

// After a crash "Add Previous" and "Begin" run only the nights not finished since their last
// frame; the box is the user's to clear, and folders added by hand run whole unless it is set.
TEST(BatchModeUiTest, ARerunOfThePreviousFoldersSkipsTheNightsDoneEarlier) {
  varnu::test::TempDir dir;
  using varnu::test::NightOutput;
  const std::string done = dir.str() + "/done", cut = dir.str() + "/cut",
                    late = dir.str() + "/late";
  varnu::test::WriteNight(done, NightOutput::kFinished);
  varnu::test::WriteNight(cut, NightOutput::kUnfinished);
  // This night has a finished output too, but newer frames, so being finished once is not enough
  // to be skipped.
  varnu::test::WriteNight(late, NightOutput::kFramesAfterDone);
  // In the first case "done" is left out when the batch begins, so "cut" is the first to run and
  // "late" waits. Clearing the box, or adding the same folders by hand, runs all three.
  const struct {
    bool addPrevious;
    bool clearTheBox;
    Args runs;
    Args states;
  } cases[] = {
      {true, false, {cut, late}, {"Done earlier", "Running", "Waiting"}},
      {true, true, {done, cut, late}, {"Running", "Waiting", "Waiting"}},
      {false, false, {done, cut, late}, {"Running", "Waiting", "Waiting"}},
  };
  for (const auto& c : cases) {
    BatchWindow w;
    // Written in the third case as well, where the box must stay clear: a saved list alone does
    // not check it.
    ASSERT_TRUE(review::SaveBatchFolders(Args{done, cut, late}));
    EXPECT_EQ(w.dlg->IsDlgButtonChecked(kSkipDoneEarlier), BST_UNCHECKED);
    if (c.addPrevious)
      w.dlg->SendCommand(kAddPrevious);
    else
      w.AddFolders(done + "\n" + cut + "\n" + late);
    EXPECT_EQ(w.dlg->IsDlgButtonChecked(kSkipDoneEarlier),
              c.addPrevious ? BST_CHECKED : BST_UNCHECKED);
    // The box is checked at this point, so pressing it clears it.
    if (c.clearTheBox) varnu::test::PressButton(*w.dlg, "Skip folders done earlier");
    varnu::test::PressButton(*w.dlg, "Begin");
    EXPECT_EQ(w.Column(2), c.states);
    Args runs;
    // Run i is the i-th program started. Ending it and polling starts the next, until no run is
    // left; argument 1 is the folder, behind the mode argument.
    for (std::size_t i = 0; w.dlg->RunsActive(); ++i) {
      runs.push_back(w.launcher->Args(i)[1]);
      w.launcher->End(i);
      w.dlg->PollRuns();
    }
    EXPECT_EQ(runs, c.runs);
  }
}

TEST(BatchModeUiTest, FolderNamesReachTheProgramAsTheyAreWithNoShell) {
  varnu::test::TempDir dir;
  const fs::path program = varnu::test::InstallTrackJobStandin(dir.path());
  BatchWindow w(std::make_unique<review::ProgramLauncher>(program));
  // Both names hold text that a shell would execute: a command substitution here, and a closing
  // quote followed by a command in the next. Either would create a file.
  const std::string odd = dir.str() + "/a$(touch pwned)";
  const std::string quoted = dir.str() + "/b\" & touch pwned2 & \"";
  w.AddFolders(odd + "\n" + quoted);
  w.dlg->SendCommand(kBegin);
  // Gives up after 2000 rounds of 10 ms, about 20 seconds, so a stuck run fails the test instead
  // of hanging it.
  for (int i = 0; i < 2000 && w.dlg->RunsActive(); ++i) {
    w.dlg->PollRuns();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_FALSE(w.dlg->RunsActive());
  EXPECT_EQ(varnu::test::TrackJobRuns(dir.path()), (Args{"1|" + odd, "1|" + quoted}));
  EXPECT_EQ(w.Column(2), (Args{"Done", "Done"}));
  // A relative touch would write to the working directory of the shell, so both likely places are
  // checked.
  for (const char* name : {"pwned", "pwned2"}) {
    EXPECT_FALSE(fs::exists(dir.path() / name));
    EXPECT_FALSE(fs::exists(fs::current_path() / name));
  }
}

std::unique_ptr<review::DatasetLauncher> Standin(review::RunInputSource input = nullptr) {
  return std::make_unique<review::ProgramLauncher>(varnu::test::UnattendedRunStandin(),
                                                   std::move(input));
}

// Destroying the window ends its run, the run's own children with it.
TEST(BatchModeUiTest, TheWindowsEndEndsItsRun) {
  varnu::test::TempDir dir;
  const fs::path night = dir.path() / "night";
  varnu::test::SetStandinBehaviour(night, "hang");
  BatchWindow w(Standin());
  w.AddFolders(night.string());
  w.dlg->SendCommand(kBegin);
  // The processes must be running before the window goes; otherwise the list of pids would be
  // empty and the loop below would check nothing.
  ASSERT_TRUE(varnu::test::Eventually([&] { return !varnu::test::HangingPids(night).empty(); }));
  const std::vector<int> pids = varnu::test::HangingPids(night);
  w.dlg->DestroyWindow();
  // A process may take a moment to disappear after it is ended, so its absence is awaited.
  for (int pid : pids)
    EXPECT_TRUE(varnu::test::Eventually([&] { return varnu::test::ProcessGone(pid); })) << pid;
}

// A run past the limit of the settings file is ended; a failed run's row gives its reason.
TEST(BatchModeUiTest, ARunPastTheTimeLimitIsEndedAndTheNextFolderRuns) {
  varnu::test::TempDir dir;
  const fs::path hangs = dir.path() / "hangs", fails = dir.path() / "fails";
  varnu::test::SetStandinBehaviour(hangs, "hang");
  varnu::test::SetStandinBehaviour(fails, "fail HandleCmdLine: Specified path is invalid");
  BatchWindow w(Standin());
  // The temporary stream closes at the end of this statement, so the limit is on disk before Begin
  // reads it.
  std::ofstream(DataFolderFile("/unattended_runs.txt")) << "run_time_limit_seconds=1\n";
  w.AddFolders(hangs.string() + "\n" + fails.string());
  w.dlg->SendCommand(kBegin);
  // Polling inside the condition moves the batch on: it notices the end of the first run and
  // starts the second folder.
  ASSERT_TRUE(varnu::test::Eventually([&] {
    w.dlg->PollRuns();
    return !w.dlg->RunsActive();
  }));
  // The first row names the signal and the limit that ended the run; the second gives the
  // program's own exit code and message.
  EXPECT_EQ(w.Column(2), (Args{"Failed (signal 9): ended at the time limit of 1 s",
                               "Failed (exit code 1): HandleCmdLine: Specified path is invalid"}));
  for (int pid : varnu::test::HangingPids(hangs))
    EXPECT_TRUE(varnu::test::Eventually([&] { return varnu::test::ProcessGone(pid); })) << pid;
}

// The automatic run ends with a message of two lines after its log line: the row keeps the whole
// message, readable in the cell and in its tooltip.
TEST(BatchModeUiTest, AFailedRunsRowGivesItsWholeLastMessage) {
  varnu::test::TempDir dir;
  const fs::path night = dir.path() / "night";
  // The output is one log line followed by a message of two lines. The row is expected to drop the
  // log line and to join the message's lines with a single space in place of CR LF.
  varnu::test::SetStandinBehaviour(
      night,
      "fail BeginProcessing: Please specify Auto Run settings.  Go to Settings -> Auto Run\n"
      "Error: Please specify Auto Run settings\r\nSettings -> Auto Run");
  BatchWindow w(Standin());
  w.AddFolders(night.string());
  w.dlg->SendCommand(kBegin);
  ASSERT_TRUE(varnu::test::Eventually([&] {
    w.dlg->PollRuns();
    return !w.dlg->RunsActive();
  }));
  const std::string whole =
      "Failed (exit code 1): Error: Please specify Auto Run settings Settings -> Auto Run";
  EXPECT_EQ(w.Column(2), (Args{whole}));
  EXPECT_EQ(w.dlg->List().GetItemToolTip(0, 2), whole);
  const auto* tree = qobject_cast<const QTreeWidget*>(w.dlg->List().GetWidget());
  ASSERT_NE(tree, nullptr);
  // An empty result means that no cell of the state column is cut short on screen.
  EXPECT_EQ(varnu::test::ElidedCells(*tree, 2), std::vector<std::string>{});
}

// The password given this session reaches the run on its standard input, not in its arguments.
TEST(BatchModeUiTest, TheRunGetsTheSessionPasswordOnItsStandardInput) {
  varnu::test::TempDir dir;
  const fs::path night = dir.path() / "night";
  varnu::test::SetStandinBehaviour(night, "password");
  // The launcher's callback below holds this by reference. It is declared before the window, so it
  // outlives it.
  std::optional<SessionPassword> session = SessionPassword{"observer", "s3cret pw"};
  BatchWindow w(Standin([&] {
    review::RunInput input;
    // Without a handoff the run gets an empty input. With one, the environment entry and the
    // standard input must be passed on together.
    if (auto handoff = HandOffSessionPassword(session)) {
      input.environment.push_back(handoff->environmentEntry);
      input.standardInput = handoff->standardInput;
    }
    return input;
  }));
  w.AddFolders(night.string());
  w.dlg->SendCommand(kBegin);
  ASSERT_TRUE(varnu::test::Eventually([&] {
    w.dlg->PollRuns();
    return !w.dlg->RunsActive();
  }));
  EXPECT_EQ(varnu::test::StandinFile(night, "standin_input.txt"), "1\nobserver\ns3cret pw\n");
  EXPECT_EQ(w.Column(2), (Args{"Done"}));
}

TEST(BatchModeUiTest, ClosingWhileRunsRemainHidesTheWindow) {
  BatchWindow w;
  w.AddFolders("/n/a");
  w.dlg->SendCommand(kBegin);
  // Lets pending events, such as painting, take place before the picture is saved.
  QCoreApplication::processEvents();
  varnu::test::SaveWindowShot(*w.dlg->GetWidget(), "batch_mode");
  // The same Cancel command is sent twice in this test: with a run active it hides the window, and
  // once the batch is over it destroys it.
  w.dlg->SendCommand(1041);
  EXPECT_TRUE(w.dlg->IsWindow());
  EXPECT_FALSE(w.dlg->IsWindowVisible());
  w.launcher->End(0);
  // Polling works on a hidden window too, which is how a batch finishes after the user has closed
  // it.
  w.dlg->PollRuns();
  EXPECT_FALSE(w.dlg->RunsActive());
  w.dlg->SendCommand(1041);
  EXPECT_FALSE(w.dlg->IsWindow());
}

TEST(BatchModeUiTest, ViewLogOpensTheAutomaticRunLog) {
  BatchWindow w;
  std::string opened;
  ShellOpenHandler previous = SetShellOpenHandler([&](const std::string& path) {
    opened = path;
    // Reports success, as a desktop that opened the log would. The handler refers to a local
    // variable, so the previous one is restored before the test ends.
    return true;
  });
  w.dlg->SendCommand(1415);
  SetShellOpenHandler(std::move(previous));
  EXPECT_EQ(opened, DataFolder() + "/auto_run/log_varnu.txt");
  // The folder exists afterwards although this test has started no run.
  EXPECT_TRUE(fs::is_directory(DataFolder() + "/auto_run"));
}

struct SettingsWindow {
  ScopedDataDir data;
  MessageBoxRecorder boxes;
  std::unique_ptr<CSettingsBatchModeDlg> dlg;
  int autoRunOpened = 0;

  // Opening is a step of its own, so a test can save settings first for the window to load. A
  // failed ASSERT here leaves Open but not the calling test.
  void Open() {
    dlg = std::make_unique<CSettingsBatchModeDlg>(nullptr);
    dlg->openAutoRunSettings = [this] { ++autoRunOpened; };
    ASSERT_TRUE(dlg->Create());
    dlg->ShowWindow(SW_SHOW);
  }
  ~SettingsWindow() {
    if (dlg && dlg->IsWindow()) dlg->DestroyWindow();
  }
  bool Enabled(int id) const { return dlg->GetDlgItem(id)->IsWindowEnabled(); }
  std::string FilePath() const { return DataFolderFile("/settings_batch_mode.dat"); }
};

TEST(SettingsBatchModeUiTest, ControlsFollowTheMode) {
  SettingsWindow w;
  w.Open();
  // With no settings file the window starts in the automatic-run mode, where the button for the
  // automatic-run settings is enabled and the Lua controls are not.
  EXPECT_EQ(w.dlg->IsDlgButtonChecked(1646), BST_CHECKED);
  EXPECT_TRUE(w.Enabled(1972));
  for (int id : {1184, 1973, 1867}) EXPECT_FALSE(w.Enabled(id)) << id;
  w.dlg->SendCommand(1972);
  EXPECT_EQ(w.autoRunOpened, 1);
  // Choosing the Lua mode must clear the other choice and swap which controls are enabled.
  w.dlg->SendCommand(1647);
  EXPECT_EQ(w.dlg->IsDlgButtonChecked(1647), BST_CHECKED);
  EXPECT_EQ(w.dlg->IsDlgButtonChecked(1646), BST_UNCHECKED);
  EXPECT_FALSE(w.Enabled(1972));
  for (int id : {1184, 1973, 1867}) EXPECT_TRUE(w.Enabled(id)) << id;
}

TEST(SettingsBatchModeUiTest, TheLuaModeNeedsAScriptPath) {
  SettingsWindow w;
  w.Open();
  w.dlg->SendCommand(1647);
  // Accepting without a script path shows the box, keeps the window open and writes no file.
  w.dlg->SendCommand(1002);
  ASSERT_EQ(w.boxes.boxes().size(), 1u);
  EXPECT_EQ(w.boxes.boxes()[0].text, "Please specify a path to a Lua script");
  EXPECT_EQ(w.boxes.boxes()[0].caption, "Error");
  EXPECT_TRUE(w.dlg->IsWindowVisible());
  EXPECT_FALSE(fs::exists(w.FilePath()));

  w.dlg->SetDlgItemText(1184, "/s/run.lua");
  // Toggles the background option, which was off, so it is expected to be on in the loaded
  // settings.
  w.dlg->SendCommand(1867);
  w.dlg->SendCommand(1002);
  EXPECT_FALSE(w.dlg->IsWindow());
  review::BatchModeSettings s;
  ASSERT_TRUE(review::LoadBatchModeSettings(s));
  EXPECT_EQ(s.luaScript, "/s/run.lua");
  EXPECT_EQ(s.mode, 1);
  EXPECT_TRUE(s.background);
}

TEST(SettingsBatchModeUiTest, CancelLeavesTheFileAsItWas) {
  SettingsWindow w;
  review::SaveBatchModeSettings({"/s/old.lua", 1, false});
  const auto before = varnu::test::ReadFileBytes(w.FilePath());
  w.Open();
  EXPECT_EQ(w.dlg->GetDlgItemText(1184), "/s/old.lua");
  EXPECT_EQ(w.dlg->IsDlgButtonChecked(1647), BST_CHECKED);
  // Both the mode and the path are changed before Cancel, so a save by mistake would alter the
  // bytes compared below.
  w.dlg->SendCommand(1646);
  w.dlg->SetDlgItemText(1184, "");
  w.dlg->SendCommand(1041);
  EXPECT_FALSE(w.dlg->IsWindow());
  EXPECT_EQ(varnu::test::ReadFileBytes(w.FilePath()), before);
}

}  // namespace
