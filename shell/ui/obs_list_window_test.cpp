// The observation list window of the main window: message 32803 and "Load Observations" open
// the one window, its reports and auto save read the main dialog's state, and a processing
// reset closes it unless it is kept open.

#include <gtest/gtest.h>

#include <QTest>

#include <filesystem>
#include <optional>
#include <string>

#include "astrometry/star_catalog.h"
#include "compute/compute_device.h"
#include "foundation/run_messages.h"
#include "foundation/time_conversions.h"
#include "imagemodel/fits_file.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "improc/ui/shuffle_dlg.h"
#include "platform/message_box.h"
#include "platform/ui/choosers.h"
#include "platform/ui/menu.h"
#include "reports/obs_file.h"
#include "reports/obs_list_auto_save.h"
#include "reports/obs_record_list.h"
#include "reports/ui/existing_observations_dlg.h"
#include "reports/ui/modify_observation_dlg.h"
#include "reports/ui/obs_list_ades_dlg.h"
#include "reports/ui/report_dlg.h"
#include "reports/ui/send_report_dlg.h"
#include "review/ui/track_navigator_dlg.h"
#include "shell/ui/program_process.h"
#include "shell/ui/test_program.h"
#include "tests/menu_choice.h"
#include "tests/modal_answer.h"
#include "tests/obs_record_fixtures.h"
#include "tests/test_support.h"
#include "tracker/synthetic_fits_set.h"
#include "viewer/ui/img_viewer_dlg.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::ui;

constexpr int kLoadObservations = 32906, kMpcReport = 32895, kKeepOpen = 33304, kAutoReset = 34043;

ObsRecord Record(std::string_view trkSub, int hour) {
  ObsRecord r = varnu::test::FittedObsRecord(
      trkSub, static_cast<double>(MakeTime64Utc(2024, 1, 14, hour, 0, 0)));
  SetFieldText(r.raText, "00 41 00.00");
  SetFieldText(r.decText, "+05 30 00.0");
  return r;
}

void Add(CObsListADESDlg& list, const ObsRecord& record) {
  list.SendMessage(MSG_OBS_LIST_ADD, reinterpret_cast<platform::WPARAM>(&record), 0);
}

struct Fixture {
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  Program p;
};

TEST(ObsListWindowUiTest, MessageAndMenuOpenTheOneWindow) {
  Fixture f;
  EXPECT_TRUE(f.p.window.GetMenu()->IsMenuItemEnabled(kLoadObservations));
  f.p.window.SendMessage(32803);
  CObsListADESDlg* list = f.p.window.ObsList();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->IsWindowVisible());
  EXPECT_EQ(list->GetWindowText(), "Observations -- All Targets");
  Add(*list, Record("kept", 20));
  f.p.window.SendMessage(32803);
  ASSERT_EQ(f.p.window.ObsList(), list);
  EXPECT_EQ(list->Records().size(), 1u);

  const std::string file = (f.data.path() / "night.obs").string();
  ASSERT_TRUE(SaveObsFile(file, ObsRecordList{Record("read", 19)}));
  std::vector<ChooserRequest> requests;
  const ChooserHandler previous = SetChooserHandler([&](const ChooserRequest& r) {
    requests.push_back(r);
    return std::optional<std::string>(file);
  });
  f.boxes.AnswerWith(platform::IDNO);
  f.p.window.SendCommand(kLoadObservations);
  SetChooserHandler(previous);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].kind, ChooserRequest::Kind::OpenFile);
  EXPECT_EQ(f.p.window.ObsList(), list);
  ASSERT_EQ(list->Records().size(), 2u);
  EXPECT_EQ(FieldText(list->Records()[0].trkSub), "read");
}

TEST(ObsListWindowUiTest, ReportsAndAutoSaveReadTheMainDialog) {
  Fixture f;
  CObsListADESDlg* list = f.p.window.OpenObsList();
  ASSERT_NE(list, nullptr);
  Add(*list, Record("a", 20));
  f.p.main.observatory.mpcCode = "C51";
  f.p.main.activeObservatoryFlag = true;
  f.p.main.starCatalog.settings.valid = false;
  f.boxes.clear();
  list->SendCommand(kMpcReport);
  const fs::path report = f.data.path() / "observations_mpc1992.txt";
  EXPECT_FALSE(fs::exists(report));
  ASSERT_EQ(f.boxes.boxes().size(), 1u);
  EXPECT_EQ(f.boxes.boxes()[0].text,
            "Star catalog settings need to be updated\r\nPlease go to Settings->Star Catalog");

  f.p.main.starCatalog.settings.valid = true;
  f.p.main.reportPersons.observerFromFitsHeader = 1;
  auto frame = std::make_unique<ImgFrame>();
  frame->SetSize(64, 64);
  frame->header()->SetCard(FitsValue::String("J. Skywatcher"), "OBSERVER", "", true, -1);
  f.p.main.runFrames.push_back(std::move(frame));
  list->SendCommand(kMpcReport);
  const auto bytes = varnu::test::ReadFileBytes(report);
  const std::string text(bytes.begin(), bytes.end());
  EXPECT_NE(text.find("COD C51"), std::string::npos) << text;
  EXPECT_NE(text.find("OBS J. Skywatcher"), std::string::npos) << text;
  ASSERT_NE(f.p.window.ReportMpc1992(), nullptr);
  EXPECT_EQ(f.p.window.ReportMpc1992()->GetReportText(), text);

  const fs::path autoSave = GetAutoSavePath(false);
  for (bool* run : {&f.p.main.autoRunActive, &f.p.main.scriptRunActive}) {
    *run = true;
    list->OnTimer(CObsListADESDlg::kTimerAutoSave);
    *run = false;
    EXPECT_FALSE(fs::exists(autoSave));
  }
  list->OnTimer(CObsListADESDlg::kTimerAutoSave);
  EXPECT_TRUE(fs::exists(autoSave));
}

// The reports of an automatic run from the command line that cannot be written: the failure
// and the file go to standard error and the log, and the program ends with code 1.
TEST(ObsListWindowUiTest, ACommandLineRunsReportThatCannotBeWrittenSaysSoOnStandardError) {
  Fixture f;
  const fs::path blocker = f.data.path() / "not-a-folder";
  varnu::test::WriteFileBytes(blocker, {'x'});
  f.p.main.autoRunActive = true;
  f.p.main.autoRunOutputFolder = blocker.string();
  CObsListADESDlg* list = f.p.window.OpenObsList();
  ASSERT_NE(list, nullptr);
  testing::internal::CaptureStderr();
  list->SendMessage(MSG_OBS_LIST_RUN_REPORTS);
  const std::string errors = testing::internal::GetCapturedStderr();
  const std::string lines[] = {
      "HandleMsgObsListADESGenReport: Failed to generate report file",
      "HandleMsgObsListADESGenReport: Path='" + blocker.string() + "/generated_obs_all.txt'"};
  for (const std::string& line : lines) {
    EXPECT_NE(errors.find(line + "\n"), std::string::npos) << line << "\n" << errors;
    EXPECT_NE(AutoRunLogText(f.data.path()).find(line), std::string::npos) << line;
  }
  EXPECT_EQ(f.p.window.ExitCode(), 1);
  EXPECT_TRUE(f.boxes.boxes().empty());
}

TEST(ObsListWindowUiTest, ProcessingResetClosesTheListUnlessKeptOpen) {
  Fixture f;
  f.p.window.OpenObsList();
  f.p.window.SendMessage(32827);
  EXPECT_EQ(f.p.window.ObsList(), nullptr);

  CObsListADESDlg* list = f.p.window.OpenObsList();
  ASSERT_NE(list, nullptr);
  list->SendCommand(kKeepOpen);
  f.p.window.SendMessage(32827);
  EXPECT_EQ(f.p.window.ObsList(), list);
  EXPECT_TRUE(list->IsWindowVisible());
}

// The rows of the list outlive its window in interactive use: a processing run closes the list
// and File > Load Observations opens it again with them, as after the user closed it; an
// unattended run starts from an empty list.
TEST(ObsListWindowUiTest, AListARunOrItsUserClosedReopensWithItsRows) {
  Fixture f;
  const ChooserHandler previous =
      SetChooserHandler([](const ChooserRequest&) { return std::optional<std::string>(); });
  const auto reopened = [&] {
    varnu::test::ChooseMenuItem(f.p.window, "&File", "Load Observations");
    return f.p.window.ObsList();
  };
  CObsListADESDlg* list = reopened();
  ASSERT_NE(list, nullptr);
  Add(*list, Record("first", 20));
  Add(*list, Record("second", 21));

  const std::string night = (f.data.path() / "night").string();
  fs::create_directories(night);
  const std::vector<std::string> files =
      WriteFitsFrames(night, std::vector<std::uint16_t>(2 * 32 * 32, 1000), {2, 32, 120.0}, false);
  CImageManagerDlg* manager = f.p.window.ImageManager();
  ASSERT_TRUE(manager->AddFiles(manager->GetSafeHwnd(), 0, files, true));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return manager->entries().size() == files.size() && !manager->IsAdding(); }, 60000));
  EXPECT_EQ(varnu::test::AnswerModal<CShuffleDlg>(
                f.p.window, 33222, [](CShuffleDlg& d) { varnu::test::PressModalButton(d, "OK"); }),
            1);
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return !f.p.main.runActive && !f.p.main.runThread.Busy(); }, 120000));
  EXPECT_EQ(f.p.window.ObsList(), nullptr);

  list = reopened();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Records().size(), 2u);
  EXPECT_EQ(list->ListCtrl().GetItemCount(), 2);
  list->GetWidget()->close();  // the close box
  ASSERT_FALSE(list->IsWindow());
  list = reopened();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Records().size(), 2u);

  f.p.main.autoRunActive = true;
  f.p.window.SendMessage(32827);
  f.p.main.autoRunActive = false;
  list = reopened();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->Records().empty());
  SetChooserHandler(previous);
}

// A reset that arrives while the window asks its question leaves the window in place.
TEST(ObsListWindowUiTest, AResetDuringTheWindowsQuestionKeepsIt) {
  Fixture f;
  CObsListADESDlg* list = f.p.window.OpenObsList();
  ASSERT_NE(list, nullptr);
  Add(*list, Record("A0001", 1));
  bool stillThere = false;
  const auto previous = platform::SetMessageBoxHandler([&](const platform::MessageBoxRequest&) {
    f.p.window.SendMessage(32827);  // the processing reset, run inside the box's wait
    stillThere = f.p.window.ObsList() == list;
    return platform::IDNO;
  });
  list->SendCommand(32896);  // "Reset All", asking first
  platform::SetMessageBoxHandler(previous);
  EXPECT_TRUE(stillThere);
  EXPECT_EQ(f.p.window.ObsList(), list);
  EXPECT_EQ(list->Records().size(), 1u);
  f.p.window.SendMessage(32827);
  EXPECT_EQ(f.p.window.ObsList(), nullptr);
}

TEST(ObsListWindowUiTest, AnAcceptedSubmissionEmptiesTheListWhenSetTo) {
  for (bool autoReset : {false, true}) {
    SCOPED_TRACE(autoReset);
    Fixture f;
    CObsListADESDlg* list = f.p.window.OpenObsList();
    ASSERT_NE(list, nullptr);
    Add(*list, Record("a", 20));
    if (autoReset) list->SendCommand(kAutoReset);
    CSendReportDlg* send = f.p.window.OpenSendReport(ReportFormat::kMpc1992);
    ASSERT_NE(send, nullptr);
    send->SendMessage(CSendReportDlg::kFinished, 0);  // refused or in test mode
    EXPECT_EQ(list->Records().size(), 1u);
    send->SendMessage(CSendReportDlg::kFinished, 1);
    EXPECT_EQ(list->Records().size(), autoReset ? 0u : 1u);
  }
}

// Two loaded frames 600 s apart with tracks at (12, 40) and (30, 40) on the first, shown in
// the navigator, and the list with one selected record on the second frame.
struct NavigatedList {
  static constexpr int kSide = 48, kFindInNavigator = 32918, kModify = 32955;
  explicit NavigatedList(bool placeholder) {
    paths = WriteFitsFrames(dir.str(), std::vector<std::uint16_t>(2 * kSide * kSide, 700),
                            {2, kSide, 600.0}, false);
    EXPECT_TRUE(device.Init(std::uint64_t(2) * kSide * kSide * 2, 2, kSide, kSide, true));
    for (const std::string& path : paths) {
      auto frame = std::make_unique<ImgFrame>();
      frame->AttachDevice(&device);
      EXPECT_EQ(frame->LoadFits(path, 0), ImgFrame::kLoaded);
      f.p.main.runFrames.push_back(std::move(frame));
    }
    ImgFrame& first = *f.p.main.runFrames[0];
    first.placeholder = placeholder;
    for (int x : {12, 30}) {
      TrackRecord t;
      t.X = x;
      t.Y = 40;
      first.tracks.push_back(t);
    }
    list = f.p.window.OpenObsList();
    ObsRecord r = Record("mover", 20);
    r.firstIndex = r.lastIndex = 1;
    r.x = 32.0;  // 20 pixels on from x = 12 at 30 s per pixel
    r.y = 40.0;
    r.motionX = 30.0;
    Add(*list, r);
    list->RefillList();
    list->ListCtrl().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    list->KillTimer(CObsListADESDlg::kTimerShowSelected);  // no viewer opened by the selection
  }
  ~NavigatedList() { f.p.main.ResetProcessing(); }
  void ShowTracks() {
    f.p.main.runMode = 3;
    f.p.window.SendMessage(platform::MakeMessage(MSG_VIEW_TRACKS));
  }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const auto& box : f.boxes.boxes()) texts.push_back(box.text);
    return texts;
  }

  Fixture f;
  varnu::test::TempDir dir;
  std::vector<std::string> paths;
  ComputeDevice device{nullptr};
  CObsListADESDlg* list = nullptr;
};

// The navigator selects the track nearest the observation moved back to the first frame's time.
TEST(ObsListWindowUiTest, FindInTrackNavigatorSelectsTheTrackAtTheFirstFramesTime) {
  {
    NavigatedList n(false);
    ASSERT_NE(n.list, nullptr);
    n.list->ListCtrl().UpdateContextMenu();
    EXPECT_TRUE(n.list->ListCtrl().ContextMenu()->IsMenuItemEnabled(n.kFindInNavigator));
    n.list->ListCtrl().SendCommand(n.kFindInNavigator);
    EXPECT_EQ(n.Boxes(), std::vector<std::string>{"Track Navigator not loaded."});
    n.ShowTracks();
    CTrackNavigatorDlg* navigator = n.f.p.window.TrackNavigator();
    ASSERT_NE(navigator, nullptr);
    n.f.boxes.clear();
    n.list->ListCtrl().SendCommand(n.kFindInNavigator);
    EXPECT_TRUE(n.Boxes().empty());
    ASSERT_NE(navigator->GetSelectedTrack(), nullptr);
    EXPECT_EQ(navigator->GetSelectedTrack()->X, 12);
    EXPECT_EQ(navigator->List().TrackAt(0)->X, 12);
  }
  NavigatedList placeholder(true);
  placeholder.list->ListCtrl().SendCommand(placeholder.kFindInNavigator);
  EXPECT_EQ(placeholder.Boxes(),
            std::vector<std::string>{"This feature only works when the original FITS images "
                                     "are loaded"});
}

// The viewer opens its Modify Observation window at the selected record's position.
TEST(ObsListWindowUiTest, ModifyObservationOpensTheViewersWindowAtTheRecord) {
  for (bool placeholder : {false, true}) {
    SCOPED_TRACE(placeholder);
    NavigatedList n(placeholder);
    ASSERT_NE(n.list, nullptr);
    n.list->ListCtrl().SendCommand(n.kModify);
    EXPECT_EQ(n.Boxes(), std::vector<std::string>{
                             placeholder ? "FITS images must be loaded in order to modify an "
                                           "observation"
                                         : "Image viewer not available; cannot proceed"});
    CImgViewerDlg* viewer = n.f.p.window.OpenImageViewer();
    ASSERT_NE(viewer, nullptr);
    n.f.boxes.clear();
    n.list->ListCtrl().SendCommand(n.kModify);
    if (placeholder) {
      EXPECT_EQ(viewer->ModifyObservationWindow(), nullptr);
      continue;
    }
    EXPECT_TRUE(n.Boxes().empty());
    ASSERT_NE(viewer->ModifyObservationWindow(), nullptr);
    const auto at = viewer->ModifyObservationWindow()->ActivePosition();
    ASSERT_TRUE(at.has_value());
    EXPECT_EQ(*at, std::make_pair(32.0, 40.0));
  }
}

}  // namespace

TEST(ObsListWindowUiTest, ViewShowsTheSelectionInTheMainWindowsTextForm) {
  Fixture f;
  f.p.main.observatory.mpcCode = "C51";
  f.p.main.activeObservatoryFlag = true;
  f.p.main.starCatalog.settings.valid = true;
  CObsListADESDlg* list = f.p.window.OpenObsList();
  ASSERT_NE(list, nullptr);
  Add(*list, Record("shown", 20));
  Add(*list, Record("other", 21));
  list->RefillList();
  list->ListCtrl().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  list->ListCtrl().UpdateContextMenu();
  ASSERT_TRUE(list->ListCtrl().ContextMenu()->IsMenuItemEnabled(32876));
  list->ListCtrl().SendCommand(32876);
  CExistingObservationsDlg* form = f.p.window.ExistingObservations();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->IsWindowVisible());
  EXPECT_NE(form->Text().find("shown"), std::string::npos) << form->Text();
  EXPECT_EQ(form->Text().find("other"), std::string::npos) << form->Text();
}
