// The observation list window of the main window: message 32803 and "Load Observations" open
// the one window, its reports and auto save read the main dialog's state, and a processing
// reset closes it unless it is kept open.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "astrometry/star_catalog.h"
#include "foundation/time_conversions.h"
#include "imagemodel/fits_file.h"
#include "imagemodel/img_frame.h"
#include "platform/message_box.h"
#include "platform/ui/choosers.h"
#include "platform/ui/menu.h"
#include "reports/obs_file.h"
#include "reports/obs_list_auto_save.h"
#include "reports/obs_record_list.h"
#include "reports/ui/obs_list_ades_dlg.h"
#include "reports/ui/report_dlg.h"
#include "reports/ui/send_report_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/obs_record_fixtures.h"
#include "tests/test_support.h"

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

}  // namespace
