// The Dataset Navigator in the running program: real dataset folders below a root, loaded,
// marked, selected, archived and deleted through its commands.

#include "review/ui/dataset_navigator_dlg.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QTreeWidget>
#include <QWidget>
#include <algorithm>

#include "platform/ui/menu.h"
#include "reports/active_observatory.h"
#include "reports/observatory_list.h"
#include "review/dataset_navigator_settings.h"
#include "review/dataset_navigator_state.h"
#include "review/dataset_test_folders.h"
#include "review/ui/auto_run_outputs.h"
#include "review/ui/settings_dataset_navigator_dlg.h"
#include "review/ui/track_viewer_dlg.h"
#include "shell/observatory_in_force.h"
#include "shell/ui/test_program.h"
#include "tests/list_columns.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"
#include "tests/window_shot.h"
#include "viewer/sky_coverage_plot.h"

namespace {

using dataset_test::ReadText;
using dataset_test::TrackCsv;
using dataset_test::WriteText;
using namespace platform::ui;
namespace fs = std::filesystem;

constexpr int kNavigatorCommand = 33674;
constexpr int kRootEdit = 1132, kLoad = 33675, kSettings = 32861;
constexpr int kMedium = 33677, kLow = 33678;
constexpr int kReviewedButton = 1963, kReadyButton = 1962;
constexpr int kArchive = 33922, kDelete = 33923;

std::string Rows(int confidence, int count, bool known, int firstTrack = 1) {
  std::string rows;
  for (int i = 0; i < count; ++i)
    rows += std::to_string(firstTrack + i) + ",1.0,90.0," + (known ? "433,Eros" : ",") +
            ",0.1,10,20,5," + std::to_string(confidence) + "\r\n";
  return rows;
}

struct Navigator {
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  varnu::test::TempDir root;
  Program p;
  CDatasetNavigatorDlg* nav = nullptr;

  Navigator() { Open(); }
  void Open() {
    p.window.SendCommand(kNavigatorCommand);
    nav = p.window.DatasetNavigator();
    ASSERT_NE(nav, nullptr);
  }
  fs::path Dataset(const std::string& name, const std::string& done) {
    const fs::path folder = root.path() / name;
    fs::create_directories(folder);
    if (!done.empty()) WriteText(folder / "done.txt", done);
    return folder;
  }
  void Load(const std::string& path) {
    nav->SetDlgItemText(kRootEdit, path);
    nav->SendCommand(kLoad);
  }
  void Load() { Load(root.str()); }
  int RowOf(const fs::path& folder) const {
    for (int row = 0; row < nav->List().GetItemCount(); ++row)
      if (nav->List().GetItemText(row, 1) == folder.string()) return row;
    return -1;
  }
  std::string Cell(const fs::path& folder, int column) const {
    return nav->List().GetItemText(RowOf(folder), column);
  }
  void Select(const std::vector<fs::path>& folders) {
    for (int row = 0; row < nav->List().GetItemCount(); ++row)
      nav->List().SetItemState(row, 0, LVIS_SELECTED);
    for (const fs::path& f : folders)
      nav->List().SetItemState(RowOf(f), LVIS_SELECTED, LVIS_SELECTED);
    const std::string first = folders.empty() ? "" : folders.front().string();
    for (int row = 0; row < nav->List().GetItemCount(); ++row)
      if (nav->List().GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) {
        const std::string path = nav->List().GetItemText(row, 1);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return nav->SelectedEntry() && nav->SelectedEntry()->path == path; }, 10000));
        return;
      }
  }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& b : boxes.boxes()) texts.push_back(b.caption + ": " + b.text);
    return texts;
  }
};

TEST(DatasetNavigatorUiTest, LoadShowsTheSummariesAndMinConfidenceCounts) {
  Navigator n;
  const fs::path orion =
      n.Dataset("orion_o", "DATE_OBS=1705280523\r\nPROC_TIME=90\r\nFWHM=2.5\r\nLIM_MAG=18.26\r\n");
  WriteText(orion / "tracks_ascii_only_known.csv",
            TrackCsv(Rows(4, 2, true) + Rows(3, 3, true) + Rows(2, 5, true)));
  WriteText(orion / "tracks_ascii_only_unknown.csv", TrackCsv(Rows(2, 1, false)));
  const fs::path lyra = n.Dataset("night2/lyra_o", "DATE_OBS=1705380523\r\n");
  n.Dataset("night2/lyra_o/inner_o", "");
  n.Load();
  ASSERT_EQ(n.nav->List().GetItemCount(), 2);
  EXPECT_EQ(n.RowOf(lyra), 0);  // latest first
  const std::vector<std::string> expected = {
      "2", orion.string(), "2024-01-15 01:02", "Ready", "1.50", "2.50", "18.3", "10", "1"};
  for (int column = 0; column < 9; ++column) EXPECT_EQ(n.Cell(orion, column), expected[column]);
  // Every cell reads whole, the long paths too.
  const auto* tree = qobject_cast<const QTreeWidget*>(n.nav->List().GetWidget());
  ASSERT_NE(tree, nullptr);
  for (int column = 0; column < 9; ++column)
    EXPECT_EQ(varnu::test::ElidedCells(*tree, column), std::vector<std::string>{});
  EXPECT_EQ(n.Cell(lyra, 4), "---");
  EXPECT_EQ(n.Cell(lyra, 7), "---");
  EXPECT_NE(n.p.window.SkyCoverage(), nullptr);

  n.nav->SendCommand(kMedium);
  EXPECT_EQ(n.Cell(orion, 7), "5");
  EXPECT_EQ(n.Cell(orion, 8), "0");
  EXPECT_TRUE(n.nav->GetMenu()->IsMenuItemChecked(kMedium));
  EXPECT_FALSE(n.nav->GetMenu()->IsMenuItemChecked(kLow));
  n.nav->SendCommand(kLow);
  EXPECT_EQ(n.Cell(orion, 7), "10");

  n.nav->SendCommand(kMedium);
  review::DatasetNavigatorState saved;
  ASSERT_TRUE(review::LoadDatasetNavigatorState(saved));
  EXPECT_EQ(saved.minimumConfidence, 3);
  EXPECT_EQ(saved.rootPath, n.root.str());
  n.Open();  // a new navigator in place of the old one reads the state back
  EXPECT_EQ(n.nav->GetDlgItemText(kRootEdit), n.root.str());
  EXPECT_TRUE(n.nav->GetMenu()->IsMenuItemChecked(kMedium));
  EXPECT_EQ(n.nav->List().GetItemCount(), 0);
  EXPECT_TRUE(n.boxes.boxes().empty());
}

TEST(DatasetNavigatorUiTest, RootPathErrorsKeepThePreviousEntries) {
  Navigator n;
  n.Dataset("orion_o", "");
  n.Load("");
  EXPECT_EQ(n.BoxTexts(), std::vector<std::string>{"Error: Please specify a root path"});
  n.Load();
  ASSERT_EQ(n.nav->List().GetItemCount(), 1);
  n.boxes.clear();
  const std::string missing = (n.root.path() / "missing").string();
  n.Load(missing);
  EXPECT_EQ(n.BoxTexts(), std::vector<std::string>{"Error: Unable to load the requested path"});
  EXPECT_EQ(n.nav->List().GetItemCount(), 1);
  review::DatasetNavigatorState saved;
  ASSERT_TRUE(review::LoadDatasetNavigatorState(saved));
  EXPECT_EQ(saved.rootPath, missing);
}

TEST(DatasetNavigatorUiTest, MarkAsReviewedWritesTheStatusOfEverySelectedRow) {
  Navigator n;
  const std::vector<fs::path> marked = {n.Dataset("a_o", "DATE_OBS=3\r\n"),
                                        n.Dataset("b_o", "DATE_OBS=2\r\n"), n.Dataset("c_o", "")};
  const fs::path other = n.Dataset("d_o", "DATE_OBS=1\r\n");
  n.Load();
  n.Select(marked);
  n.nav->SendCommand(kReviewedButton);
  for (const fs::path& f : marked) {
    EXPECT_EQ(ReadText(f / "status.txt"), "24\r\n");
    EXPECT_EQ(n.Cell(f, 3), "Reviewed");
    EXPECT_EQ(n.nav->List().OnGetCellBkColor(n.RowOf(f), 3), 0x7CF773u);
  }
  EXPECT_FALSE(fs::exists(other / "status.txt"));
  EXPECT_EQ(n.Cell(other, 3), "Ready");
  n.Select({other});
  n.nav->SendCommand(kReadyButton);
  EXPECT_EQ(ReadText(other / "status.txt"), "23\r\n");
}

// root/obs: the lights in night, the calibrated copies in night_c, the dataset night_c_o, and
// the user's own folders beside them; root/lyra: another night with its dataset.
struct Nights {
  fs::path obs, lyra;
  explicit Nights(const fs::path& root) : obs(root / "obs"), lyra(root / "lyra") {
    WriteText(obs / "night" / "light_001.fits", "light");
    WriteText(obs / "night_c" / "light_001.fits", "calibrated");
    WriteText(obs / "night_c_o" / "done.txt", "DATE_OBS=5\r\n");
    WriteText(obs / "night_c_o" / "tracks" / "t00000" / "z02_s00.png", "stamp");
    WriteText(obs / "night_2" / "light_100.fits", "the user's second night");
    WriteText(obs / "night_b" / "master_dark.fits", "the user's dark");
    dataset_test::MakeFolder(obs / "night_x_y");
    WriteText(lyra / "lyra" / "light_001.fits", "lyra");
    WriteText(lyra / "lyra_o" / "done.txt", "DATE_OBS=4\r\n");
  }
  static std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code error;  // a folder that is gone has no names
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
      names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  void ExpectUsersFoldersWhole() const {
    EXPECT_EQ(ReadText(obs / "night_2" / "light_100.fits"), "the user's second night");
    EXPECT_EQ(ReadText(obs / "night_b" / "master_dark.fits"), "the user's dark");
    EXPECT_TRUE(fs::is_directory(obs / "night_x_y"));
    EXPECT_EQ(ReadText(lyra / "lyra" / "light_001.fits"), "lyra");
    EXPECT_EQ(ReadText(lyra / "lyra_o" / "done.txt"), "DATE_OBS=4\r\n");
  }
  std::string Lines(std::initializer_list<const char*> names) const {
    std::string lines;
    for (const char* name : names) lines += "\r\n" + (obs / name).string();
    return lines;
  }
};

// "Include parent folder ..." switched in the settings window, as a user does.
void SetIncludeParent(Navigator& n, bool on) {
  n.nav->SendCommand(kSettings);
  CSettingsDatasetNavigatorDlg* settings = n.nav->SettingsWindow();
  ASSERT_NE(settings, nullptr);
  if ((settings->IsDlgButtonChecked(1205) == BST_CHECKED) != on) settings->SendCommand(1205);
  settings->SendCommand(1042);  // OK
}

TEST(DatasetNavigatorUiTest, DeleteAsksWithEveryFolderAndKeepsTheUsersFolders) {
  struct Case {
    const char* what;
    bool includeParent;
    bool rootIsObs;  // the night lies directly in the root searched
    std::vector<std::string> left;
    std::string stay;  // the list's last part
  };
  const Case cases[] = {
      {"only the program's folders",
       false,
       false,
       {"night", "night_2", "night_b", "night_x_y"},
       ""},
      {"with the image folder; the parent holds the user's folders",
       true,
       false,
       {"night_2", "night_b", "night_x_y"},
       " (holds 'night_2', which is not part of the dataset)"},
      {"with the image folder; the parent is the root searched",
       true,
       true,
       {"night_2", "night_b", "night_x_y"},
       " (the root searched, or a folder holding it)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Navigator n;
    Nights nights(n.root.path());
    SetIncludeParent(n, c.includeParent);
    if (c.rootIsObs)
      n.Load(nights.obs.string());
    else
      n.Load();
    n.Select({nights.obs / "night_c_o"});
    std::string question =
        "Warning: Are you sure you wish to delete the selected entries?" +
        std::string("\r\n\r\nThese folders are deleted with everything in them:") +
        (c.includeParent ? nights.Lines({"night_c_o", "night_c", "night"})
                         : nights.Lines({"night_c_o", "night_c"}));
    if (!c.stay.empty())
      question += "\r\n\r\nThese folders stay:\r\n" + nights.obs.string() + c.stay;
    n.boxes.AnswerWith(platform::IDNO);
    n.nav->SendCommand(kDelete);
    EXPECT_EQ(n.BoxTexts(), std::vector<std::string>{question});
    EXPECT_EQ(Nights::Names(nights.obs).size(), 6u);

    n.boxes.clear();
    n.boxes.AnswerWith(platform::IDYES);
    n.nav->SendCommand(kDelete);
    EXPECT_EQ(n.BoxTexts(), std::vector<std::string>{question});
    EXPECT_EQ(Nights::Names(nights.obs), c.left);
    nights.ExpectUsersFoldersWhole();
    EXPECT_EQ(n.nav->List().GetItemCount(), c.rootIsObs ? 0 : 1);  // lyra_o stays listed
    EXPECT_EQ(n.nav->SelectedEntry(), nullptr);
    ASSERT_NE(n.p.window.TrackViewer(), nullptr);
    EXPECT_EQ(n.p.window.TrackViewer()->Dataset(), nullptr);
  }
}

TEST(DatasetNavigatorUiTest, ArchiveRefusesABadPathAndDeletesNothingWhenACopyFails) {
  Navigator n;
  Nights nights(n.root.path());
  n.Load();
  n.Select({nights.obs / "night_c_o"});
  n.boxes.AnswerWith(platform::IDYES);
  const std::string refusal = "Error: Please specify a valid archive path.\r\nFiles->Settings";
  varnu::test::TempDir archive;
  WriteText(archive.path() / "file", "x");
  for (const std::string& path :
       {std::string(), (archive.path() / "file").string(), (archive.path() / "missing").string()}) {
    n.boxes.clear();
    review::DatasetNavigatorSettings s;
    s.archivePath = path;
    ASSERT_TRUE(review::SaveDatasetNavigatorSettings(s));
    n.nav->SendCommand(kArchive);
    EXPECT_EQ(n.BoxTexts(), std::vector<std::string>{refusal}) << path;
  }
  WriteText(archive.path() / "night_c", "a file where a folder must go");
  review::DatasetNavigatorSettings s;
  s.archivePath = archive.str();
  ASSERT_TRUE(review::SaveDatasetNavigatorSettings(s));
  n.boxes.clear();
  n.nav->SendCommand(kArchive);
  ASSERT_EQ(n.boxes.boxes().size(), 2u);
  EXPECT_EQ(n.boxes.boxes()[1].caption, "Error");
  EXPECT_EQ(Nights::Names(nights.obs).size(), 6u);
  EXPECT_EQ(ReadText(nights.obs / "night_c" / "light_001.fits"), "calibrated");
  EXPECT_EQ(n.nav->List().GetItemCount(), 2);
}

TEST(DatasetNavigatorUiTest, ArchiveCopiesWhatItListsThenDeletes) {
  for (const bool includeParent : {false, true}) {
    SCOPED_TRACE(includeParent ? "include parent" : "the program's folders");
    Navigator n;
    Nights nights(n.root.path());
    varnu::test::TempDir archive;
    review::DatasetNavigatorSettings s;
    s.archivePath = archive.str();
    ASSERT_TRUE(review::SaveDatasetNavigatorSettings(s));
    SetIncludeParent(n, includeParent);
    n.Load();
    n.Select({nights.obs / "night_c_o"});
    n.boxes.AnswerWith(platform::IDYES);
    n.nav->SendCommand(kArchive);
    ASSERT_EQ(n.boxes.boxes().size(), 1u);
    const std::string listed = includeParent ? nights.Lines({"night_c_o", "night_c", "night"})
                                             : nights.Lines({"night_c_o", "night_c"});
    EXPECT_TRUE(n.boxes.boxes()[0].text.starts_with(
        "Are you sure you wish to archive the selected entries?\r\n\r\nThese folders are "
        "archived, then deleted with everything in them:" +
        listed))
        << n.boxes.boxes()[0].text;
    const std::vector<std::string> archived =
        includeParent ? std::vector<std::string>{"night", "night_c", "night_c_o"}
                      : std::vector<std::string>{"night_c", "night_c_o"};
    EXPECT_EQ(Nights::Names(archive.path()), archived);
    EXPECT_EQ(ReadText(archive.path() / "night_c_o" / "tracks" / "t00000" / "z02_s00.png"),
              "stamp");
    nights.ExpectUsersFoldersWhole();
    EXPECT_EQ(fs::exists(nights.obs / "night"), !includeParent);
    EXPECT_FALSE(fs::exists(nights.obs / "night_c_o"));
  }
}

Observatory Site(int id, const char* code) {
  Observatory o;
  SetDefaultObservatory(o);
  o.uniqueId = id;
  o.mpcCode = code;
  return o;
}

TEST(DatasetNavigatorUiTest, SelectionShowsTheTracksAndTheDatasetsObservatory) {
  Navigator n;
  ObservatoryList sites;
  sites.entries = {Site(1000, "568"), Site(1042, "G96")};
  sites.activeId = 1000;
  sites.nextId = 1043;
  sites.Save();
  review::DatasetNavigatorSettings s;
  s.overrideObservatory = true;
  ASSERT_TRUE(review::SaveDatasetNavigatorSettings(s));
  const fs::path lemmon =
      n.Dataset("lemmon_o", "DATE_OBS=2\r\nT_OBS_ID=1042\r\nOBSERVER=A. Observer\r\n");
  WriteText(lemmon / "tracks_ascii_all.csv", TrackCsv(Rows(2, 2, false) + Rows(4, 1, true, 7)));
  const fs::path other = n.Dataset("other_o", "DATE_OBS=1\r\nT_OBS_ID=7\r\n");
  n.Load();

  n.Select({lemmon});
  CTrackViewerDlg* viewer = n.p.window.TrackViewer();
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->Dataset(), n.nav->SelectedEntry());
  EXPECT_EQ(viewer->ShownTrack(), 7);
  EXPECT_EQ(shell::GetDatasetObservatoryId(), 1042);
  std::string code;
  EXPECT_TRUE(shell::GetActiveObservatoryCode(code));
  EXPECT_EQ(code, "G96");
  std::string observer;
  EXPECT_TRUE(ReadDoneFileObserver(n.p.main, observer));
  EXPECT_EQ(observer, "A. Observer");
  EXPECT_TRUE(n.nav->GetDlgItem(kReadyButton)->IsWindowEnabled());
  // Min Confidence refills the open viewer's list without showing a track anew.
  n.nav->SendCommand(33676);  // High
  EXPECT_EQ(viewer->List().GetItemCount(), 1);
  n.nav->SendCommand(33679);  // None
  EXPECT_EQ(viewer->List().GetItemCount(), 3);
  EXPECT_EQ(viewer->ShownTrack(), 7);

  n.Select({other});
  EXPECT_EQ(shell::GetDatasetObservatoryId(), -1);
  EXPECT_TRUE(shell::GetActiveObservatoryCode(code));
  EXPECT_EQ(code, "568");
  EXPECT_EQ(n.p.window.TrackViewer()->ShownTrack(), 0);  // no tracks: stamps cleared

  n.Select({});
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return !n.nav->GetDlgItem(kReadyButton)->IsWindowEnabled(); }, 10000));
}

TEST(DatasetNavigatorUiTest, AClickInTheSkyPlotSelectsTheNearestCentreWithinFourDegrees) {
  Navigator n;
  const fs::path near = n.Dataset("near_o", "DATE_OBS=2\r\nCTR_RA=100.0\r\nCTR_DE=0.0\r\n");
  n.Dataset("far_o", "DATE_OBS=1\r\nCTR_RA=200.0\r\nCTR_DE=0.0\r\n");
  n.Load();
  n.nav->SelectDatasetAt(104.1, 0.0);
  QTest::qWait(50);
  EXPECT_EQ(n.nav->SelectedEntry(), nullptr);
  EXPECT_EQ(n.nav->List().GetSelectedCount(), 0);
  n.nav->SelectDatasetAt(103.9, 0.0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return n.nav->SelectedEntry() != nullptr; }, 10000));
  EXPECT_EQ(n.nav->SelectedEntry()->path, near.string());
  EXPECT_EQ(n.nav->Coverage().current, n.RowOf(near));
}

TEST(DatasetNavigatorUiTest, SettingsWindowShowsTheButtonsAtOnceAndCancelHidesThem) {
  Navigator n;
  n.nav->SendCommand(kSettings);
  CSettingsDatasetNavigatorDlg* settings = n.nav->SettingsWindow();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->IsDlgButtonChecked(1911), BST_CHECKED);
  for (int id : {1867, 1205, 1383}) EXPECT_EQ(settings->IsDlgButtonChecked(id), BST_UNCHECKED);
  EXPECT_FALSE(n.nav->GetDlgItem(kReadyButton)->IsWindowVisible());
  const int listTop = n.nav->List().GetWindowRect().top;

  settings->SendCommand(1383);
  EXPECT_TRUE(n.nav->GetDlgItem(kReadyButton)->IsWindowVisible());
  EXPECT_EQ(n.nav->List().GetWindowRect().top,
            n.nav->GetDlgItem(kReadyButton)->GetWindowRect().bottom + 11);
  settings->SendCommand(1041);
  EXPECT_FALSE(n.nav->GetDlgItem(kReadyButton)->IsWindowVisible());
  EXPECT_EQ(n.nav->List().GetWindowRect().top, listTop);

  n.nav->SendCommand(kSettings);
  settings = n.nav->SettingsWindow();
  settings->SetDlgItemText(1324, "/no/such/archive");
  settings->SendCommand(1383);
  settings->SendCommand(1205);
  settings->SendCommand(1042);
  review::DatasetNavigatorSettings saved;
  ASSERT_TRUE(review::LoadDatasetNavigatorSettings(saved));
  EXPECT_EQ(saved.archivePath, "/no/such/archive");
  EXPECT_TRUE(saved.actionButtons && saved.includeParentFolder && saved.designationFromTargetName);
  EXPECT_FALSE(saved.overrideObservatory);
  EXPECT_TRUE(n.nav->GetDlgItem(kReadyButton)->IsWindowVisible());
}

TEST(DatasetNavigatorUiTest, TemplatesFitAndAScreenshotIsTaken) {
  varnu::test::ExpectTemplateTextsFit(696);
  varnu::test::ExpectTemplateTextsFit(800);
  Navigator n;
  review::DatasetNavigatorSettings s;
  s.actionButtons = true;
  ASSERT_TRUE(review::SaveDatasetNavigatorSettings(s));
  n.Open();
  for (int i = 0; i < 3; ++i) {
    const fs::path f = n.Dataset("night" + std::to_string(i) + "_o",
                                 "DATE_OBS=170528" + std::to_string(i) +
                                     "523\r\nPROC_TIME=95\r\nFWHM=2.41\r\nLIM_MAG=19.12\r\n");
    WriteText(f / "tracks_ascii_only_known.csv", TrackCsv(Rows(4, 1, true)));
    WriteText(f / "tracks_ascii_only_unknown.csv", TrackCsv(Rows(3, i, false)));
  }
  n.Load();
  n.Select({n.root.path() / "night1_o"});
  n.nav->SendCommand(kReviewedButton);
  EXPECT_TRUE(varnu::test::SaveWindowShot(*n.nav->GetWidget(), "dataset_navigator"));
}

}  // namespace
