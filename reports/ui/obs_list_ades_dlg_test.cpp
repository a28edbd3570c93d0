#include "reports/ui/obs_list_ades_dlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/paths.h"
#include "foundation/time_conversions.h"
#include "platform/message_box.h"
#include "tests/ades_psv_checker.h"
#include "tests/iod_checker.h"
#include "tests/mpc80_checker.h"
#include "tests/obs_record_fixtures.h"
#include "tests/report_context_fixture.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::ui;

constexpr int kAdesReport = 32894, kMpcReport = 32895, kIodReport = 33918;

ObsRecord Record(std::string_view trkSub, int hour, double mag) {
  ObsRecord r = varnu::test::FittedObsRecord(
      trkSub, static_cast<double>(MakeTime64Utc(2024, 1, 14, hour, 0, 0)), mag);
  SetFieldText(r.raText, "00 41 00.00");
  SetFieldText(r.decText, "+05 30 00.0");
  r.lastIndex = 4;
  return r;
}

struct Window {
  Window() : dlg(nullptr, Source()) {
    EXPECT_TRUE(dlg.Create());
    dlg.ShowWindow(SW_SHOW);
  }
  ObsListReportSource Source() {
    ObsListReportSource source;
    source.context = [this] { return context; };
    source.settingsCatalogName = [] { return std::string("Gaia DR3"); };
    source.showInfo = [this](std::string_view text) { info.emplace_back(text); };
    source.openIodReport = [this](std::string_view path) { iodShown.emplace_back(path); };
    source.showReport = [this](ReportFormat format, std::string_view text) {
      shown.emplace_back(format, text);
      return true;
    };
    return source;
  }
  void Send(unsigned id, const ObsRecord* record = nullptr, platform::LPARAM lParam = 0) {
    platform::SendMessage(
        dlg.GetSafeHwnd(),
        platform::MakeMessage(id, reinterpret_cast<platform::WPARAM>(record), lParam));
  }
  std::string Column(int column) {
    std::string texts;
    for (int row = 0; row < dlg.ListCtrl().GetItemCount(); ++row)
      texts += dlg.ListCtrl().GetItemText(row, column) + " ";
    return texts;
  }
  static fs::path DataFile(std::string_view name) {
    std::string folder;
    EXPECT_TRUE(GetDataFolder(folder));
    return fs::path(folder) / name;
  }

  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  AdesReportContext context = varnu::test::PassingReportContext();
  std::vector<std::string> info;
  std::vector<std::string> iodShown;
  std::vector<std::pair<ReportFormat, std::string>> shown;
  CObsListADESDlg dlg;
};

TEST(ObsListAdesDlgTest, TemplateTextsFit) {
  varnu::test::ExpectTemplateTextsFit(268);
}

TEST(ObsListAdesDlgTest, WorkerMessagesFillRefillAndReset) {
  Window w;
  const ObsRecord late = Record("late", 20, 15.0);
  const ObsRecord early = Record("early", 19, 16.0);
  w.Send(MSG_OBS_LIST_ADD, &late, 0);
  w.Send(MSG_OBS_LIST_ADD, &early, 3);
  w.Send(MSG_OBS_LIST_ADD, &late, 2);
  ASSERT_EQ(w.dlg.Records().size(), 3u);
  EXPECT_EQ(w.dlg.Records()[0].known, 0);
  EXPECT_EQ(w.dlg.Records()[1].known, 1);
  ASSERT_EQ(w.dlg.RunRecords().size(), 1u);
  EXPECT_EQ(FieldText(w.dlg.RunRecords()[0].trkSub), "early");
  EXPECT_EQ(w.dlg.ListCtrl().GetItemCount(), 0);

  w.Send(MSG_OBS_LIST_REFILL);
  EXPECT_EQ(w.Column(0), "1 2 3 ");
  EXPECT_EQ(w.Column(1), "1 2 2 ");
  EXPECT_EQ(w.Column(4), "early late late ");
  EXPECT_EQ(w.Column(8), "16.00 15.00 15.00 ");

  w.Send(MSG_OBS_LIST_RESET);
  EXPECT_TRUE(w.dlg.Records().empty());
  EXPECT_EQ(w.dlg.RunRecords().size(), 1u);
  EXPECT_EQ(w.dlg.ListCtrl().GetItemCount(), 0);
  EXPECT_TRUE(w.boxes.boxes().empty());
}

TEST(ObsListAdesDlgTest, DeleteKeyRemovesTheSelectedRows) {
  Window w;
  for (int hour = 1; hour <= 30; ++hour) {
    const ObsRecord r = Record("t" + std::to_string(100 + hour), hour % 24, 15.0);
    w.Send(MSG_OBS_LIST_ADD, &r);
  }
  w.Send(MSG_OBS_LIST_REFILL);
  w.dlg.SendCommand(33097);
  EXPECT_EQ(w.dlg.ListCtrl().GetSelectedCount(), 30);
  w.dlg.SendCommand(33098);
  for (int row : {0, 2}) w.dlg.ListCtrl().SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
  const std::string deleted =
      w.dlg.ListCtrl().GetItemText(0, 4) + " " + w.dlg.ListCtrl().GetItemText(2, 4) + " ";
  w.dlg.ListCtrl().EnsureVisible(0);

  w.Send(MSG_LIST_DELETE_KEY);
  EXPECT_EQ(w.dlg.Records().size(), 28u);
  EXPECT_EQ(w.dlg.ListCtrl().GetItemCount(), 28);
  EXPECT_EQ(w.dlg.ListCtrl().GetSelectedCount(), 0);
  EXPECT_GT(w.dlg.ListCtrl().GetTopIndex(), 0);
  const std::string remaining = w.Column(4);
  for (const std::string& gone : {deleted.substr(0, 4), deleted.substr(5, 4)})
    EXPECT_EQ(remaining.find(gone), std::string::npos) << gone;
}

TEST(ObsListAdesDlgTest, AskedResetKeepsTheListOnNo) {
  for (int answer : {platform::IDNO, platform::IDYES}) {
    SCOPED_TRACE(answer);
    Window w;
    const ObsRecord record = Record("a", 20, 15.0);
    w.Send(MSG_OBS_LIST_ADD, &record);
    w.boxes.AnswerWith(answer);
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
  EXPECT_EQ(w.shown, (std::vector<Shown>{{ReportFormat::kMpc1992, mpcText},
                                         {ReportFormat::kAdes, adesText}}));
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
    w.context.catalogSettingsValid = false;
    w.dlg.SendCommand(c.command);
    EXPECT_FALSE(fs::exists(Window::DataFile(c.file)));
    ASSERT_EQ(w.info.size(), 1u);
    EXPECT_EQ(w.info[0],
              "Star catalog settings need to be updated\r\nPlease go to Settings->Star Catalog");

    w.context.catalogSettingsValid = true;
    w.context.observatory.reset();
    w.dlg.SendCommand(c.command);
    EXPECT_FALSE(fs::exists(Window::DataFile(c.file)));
    ASSERT_EQ(w.boxes.boxes().size(), 1u);
    EXPECT_EQ(w.boxes.boxes()[0].caption, "Error");
  }
}

}  // namespace
