#include "satellites/ui/report_iod_dlg.h"

#include <gtest/gtest.h>

#include <QTest>
#include <array>
#include <filesystem>
#include <memory>
#include <thread>

#include "foundation/paths.h"
#include "platform/ui/menu.h"
#include "reports/iod_report.h"
#include "reports/obs_record.h"
#include "satellites/iod_known_pass.h"
#include "satellites/iod_observations.h"
#include "satellites/iod_report_edits.h"
#include "satellites/iod_test_text.h"
#include "tests/iod_checker.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::ui;
using iod_test::At;
using iod_test::Line;
using varnu::test::MessageBoxRecorder;
using varnu::test::ScopedDataDir;

constexpr int kText = 1808, kUpdate = 1913, kExit = 32771;

std::string ReportPath() {
  return DataFolderFile("/" + std::string(kIodReportFileName));
}

std::string ReadText(const std::string& path) {
  const auto bytes = varnu::test::ReadFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

void WriteText(const std::string& path, const std::string& text) {
  varnu::test::WriteFileBytes(path, std::vector<unsigned char>(text.begin(), text.end()));
}

std::string Unix(std::string text) {
  std::erase(text, '\r');
  return text;
}

struct StorePort : TlePropagatorPort {
  std::vector<std::array<std::string, 3>> added;  // the lines of each stored entry
  void AddTLE(const SatEntry* source) override {
    if (source)
      added.push_back(
          {TleBlockLine(*source, 0), TleBlockLine(*source, 1), TleBlockLine(*source, 2)});
  }
  bool WriteRequestTle(const SatEntry&) override { return false; }
  void StartPropagation(int, bool) override {}
  void RedrawList() override {}
};

struct Window {
  ScopedDataDir data;
  MessageBoxRecorder boxes;
  StorePort store;
  std::unique_ptr<CReportIODDlg> dlg;

  void Open() {
    ReportIodLinks links;
    links.openPropagator = [this]() -> TlePropagatorPort* { return &store; };
    dlg = std::make_unique<CReportIODDlg>(nullptr, std::move(links));
    ASSERT_TRUE(dlg->Create());
    dlg->ShowWindow(SW_SHOW);
  }
  ~Window() {
    if (dlg) dlg->DestroyWindow();
  }
  std::string Text() const { return dlg->GetDlgItemText(kText); }
  CComboBox* Combo(int id) const { return dlg->Item<CComboBox>(id); }
};

const std::string kStation = iod_test::StationLine("0001", 28.5, -81.25, 12);

std::string SampleReport() {
  return iod_test::Report({kStation},
                          {Line(At(1, 0, 0.0), 100.0, 20.0), Line(At(1, 1, 0.0), 101.0, 21.0)});
}

TEST(ReportIodUiTest, TextsFitTheirControls) {
  ScopedDataDir data;
  varnu::test::ExpectTemplateTextsFit(796);
  varnu::test::ExpectTemplateTextsFit(822);
}

TEST(ReportIodUiTest, OpensWithTheStoredSettings) {
  Window w;
  IodReportSettings stored = iod_test::DefaultSettings();
  SetFieldText(stored.objectNumber, "25544");
  stored.behaviourIndex = 13;
  stored.positionUncertaintyIndex = 9;
  stored.overrideDesignation = 1;
  stored.overrideBehaviour = 1;
  stored.Save();
  w.Open();
  EXPECT_EQ(w.dlg->GetWindowText(), "IOD Report");
  EXPECT_EQ(w.dlg->GetDlgItemText(1324), "25544");
  EXPECT_EQ(w.dlg->GetDlgItemText(1326), "0001");
  EXPECT_EQ(w.dlg->Item<CEdit>(1325)->GetCueBanner(), "Example: 98 067A");
  const struct {
    int id, count, selected;
    const char* first;
  } combos[] = {{1831, 8, 1, "E = Excellent"},
                {1832, 14, 13, "E = Unusually Faint"},
                {1532, 10, 1, "15 = 0.001 sec"},
                {1533, 10, 9, "34 = 0.0003"}};
  for (const auto& c : combos) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(w.Combo(c.id)->GetCount(), c.count);
    EXPECT_EQ(w.Combo(c.id)->GetCurSel(), c.selected);
    EXPECT_EQ(w.Combo(c.id)->GetLBText(0), c.first);
  }
  EXPECT_EQ(w.Combo(1832)->GetLBText(13), "V = Use averted Vision");
  const struct {
    int check, field;
    bool on;
  } rows[] = {{1867, 1324, false}, {1868, 1325, true},  {1869, 1326, false}, {1870, 1831, false},
              {1871, 1832, true},  {1872, 1532, false}, {1873, 1533, false}};
  for (const auto& r : rows) {
    EXPECT_EQ(w.dlg->IsDlgButtonChecked(r.check), r.on ? BST_CHECKED : BST_UNCHECKED);
    EXPECT_EQ(w.dlg->GetDlgItem(r.field)->IsWindowEnabled(), r.on);
  }
  EXPECT_EQ(w.Text(), "");
  CMenu* menu = w.dlg->GetMenu();
  ASSERT_NE(menu, nullptr);
  for (int id : {33975, 33064, 34012, 34015, 34085, 34009, 34086, 34010, 34035})
    EXPECT_FALSE(menu->IsMenuItemEnabled(id)) << id;
  for (int id : {33985, 33994, 32771}) EXPECT_TRUE(menu->IsMenuItemEnabled(id)) << id;
}

TEST(ReportIodUiTest, ChecksAndCombosChangeOnlyTheWindowsSettings) {
  Window w;
  w.Open();
  w.dlg->SendCommand(1870);
  EXPECT_EQ(w.dlg->Settings().overrideCondition, 1);
  EXPECT_EQ(w.dlg->IsDlgButtonChecked(1870), BST_CHECKED);
  EXPECT_TRUE(w.dlg->GetDlgItem(1831)->IsWindowEnabled());
  w.Combo(1831)->SetCurSel(6);
  w.dlg->SendCommand(1831, CBN_SELCHANGE);
  EXPECT_EQ(w.dlg->Settings().conditionIndex, 6);
  w.dlg->SendCommand(1870);
  EXPECT_EQ(w.dlg->Settings().overrideCondition, 0);
  EXPECT_FALSE(w.dlg->GetDlgItem(1831)->IsWindowEnabled());
  EXPECT_FALSE(fs::exists(DataFolderFile("/settings_report_iod.dat")));
}

TEST(ReportIodUiTest, UpdateReportRewritesTheLinesWithTheOverrides) {
  Window w;
  w.Open();
  WriteText(ReportPath(), SampleReport());
  w.dlg->LoadReportFile(ReportPath());
  ASSERT_EQ(Unix(w.Text()), Unix(SampleReport()));

  // A click on the check box enables the edit the user then types into.
  QWidget* check = w.dlg->GetDlgItem(1867)->GetWidget();
  QTest::mouseClick(check, Qt::LeftButton, {}, check->rect().center());
  QTest::keyClicks(w.dlg->GetDlgItem(1324)->GetWidget(), "123");
  w.dlg->SendCommand(1872);
  w.Combo(1532)->SetCurSel(9);
  w.dlg->SendCommand(1532, CBN_SELCHANGE);
  w.dlg->SendCommand(kUpdate);
  EXPECT_TRUE(w.boxes.boxes().empty());

  const std::string file = ReadText(ReportPath());
  const std::vector<IodObservation> lines = ParseIodObservations(file);
  ASSERT_EQ(lines.size(), 2u);
  for (const IodObservation& o : lines) {
    EXPECT_EQ(o.line.substr(0, 6), "123   ");
    EXPECT_EQ(o.line.substr(41, 2), "99");
    EXPECT_TRUE(iod::CheckLine(o.line).empty());
  }
  EXPECT_NE(file.find(kStation + "\r\n"), std::string::npos);
  EXPECT_EQ(Unix(w.Text()), Unix(file));
  EXPECT_EQ(w.dlg->LoadedText(), file);
  EXPECT_TRUE(fs::exists(DataFolderFile("/observations_iod_temp.txt")));

  IodReportSettings saved;
  ASSERT_TRUE(saved.Load());
  EXPECT_EQ(FieldText(saved.objectNumber), "123");
  EXPECT_EQ(saved.overrideObjectNumber, 1);
  EXPECT_EQ(saved.overrideTimeUncertainty, 1);
  EXPECT_EQ(saved.timeUncertaintyIndex, 9);
}

TEST(ReportIodUiTest, UpdateReportWithoutFlagsSavesTheEditedText) {
  Window w;
  w.Open();
  const std::string edited = SampleReport() + "pasted note\r\n";
  w.dlg->SetDlgItemText(kText, edited);
  w.dlg->SetDlgItemText(1326, "4321");
  w.dlg->SendCommand(kUpdate);
  EXPECT_TRUE(w.boxes.boxes().empty());
  EXPECT_EQ(ReadText(ReportPath()), edited);
  EXPECT_EQ(Unix(w.Text()), Unix(edited));
  IodReportSettings saved;
  ASSERT_TRUE(saved.Load());
  EXPECT_EQ(FieldText(saved.station), "4321");
  EXPECT_EQ(saved.overrideStation, 0);
}

TEST(ReportIodUiTest, UpdateReportStopsAtAFileItCannotWrite) {
  Window w;
  w.Open();
  fs::create_directory(ReportPath());
  w.dlg->SetDlgItemText(kText, SampleReport());
  w.dlg->SendCommand(1867);
  w.dlg->SendCommand(kUpdate);
  ASSERT_EQ(w.boxes.boxes().size(), 2u);
  EXPECT_EQ(w.boxes.boxes()[0].text, "Unable to open IOD observations file for writing.");
  EXPECT_EQ(w.boxes.boxes()[1].text, "Unable to open IOD report file");
  EXPECT_EQ(w.boxes.boxes()[1].caption, "Error");
  EXPECT_EQ(w.boxes.boxes()[1].owner, w.dlg->GetSafeHwnd());
  EXPECT_EQ(Unix(w.Text()), Unix(SampleReport()));
}

TEST(ReportIodUiTest, LoadingAMissingFileShowsTheTextLoadedBefore) {
  Window w;
  w.Open();
  WriteText(ReportPath(), SampleReport());
  w.dlg->LoadReportFile(ReportPath());
  w.dlg->SetDlgItemText(kText, "edited");
  w.dlg->LoadReportFile(ReportPath() + ".missing");
  EXPECT_EQ(Unix(w.Text()), Unix(SampleReport()));
}

TEST(ReportIodUiTest, SimulationCommandsMoveTheLines) {
  Window w;
  w.Open();
  w.dlg->SetDlgItemText(kText, SampleReport());
  const std::vector<IodObservation> before = ParseIodObservations(SampleReport());
  w.dlg->SendCommand(33987);  // 0.5 s
  std::vector<IodObservation> after = ParseIodObservations(w.Text());
  ASSERT_EQ(after.size(), 2u);
  EXPECT_NEAR(after[0].time - before[0].time, 0.5, 1e-6);
  EXPECT_NEAR(after[1].time - before[1].time, 0.5, 1e-6);
  w.dlg->SendCommand(33993);  // 10 arcsec
  after = ParseIodObservations(w.Text());
  EXPECT_NEAR(after[0].declination - before[0].declination, 10.0 / 3600.0, 2e-4);
  EXPECT_NEAR(after[1].declination - before[1].declination, -10.0 / 3600.0, 2e-4);
  EXPECT_NE(w.Text().find(kStation), std::string::npos);
}

TEST(ReportIodUiTest, InitialTleSingleRangeStoresTheTleOfTheText) {
  Window w;
  w.Open();
  const iod_test::KnownPass pass = iod_test::ObserveKnownPass(3, 40);
  w.dlg->SetDlgItemText(kText, pass.Text());
  w.dlg->SendCommand(34008);
  EXPECT_TRUE(w.boxes.boxes().empty());
  ASSERT_EQ(w.store.added.size(), 1u);
  Sgp4Satellite made;
  EXPECT_EQ(w.store.added[0][0], "0 USER_TLE");
  ASSERT_GE(ParseTLELines(w.store.added[0][1], w.store.added[0][2], made), 0);
  EXPECT_NEAR((made.epoch - pass.observations[1].jd) * 86400.0, 0.0, 0.01);

  w.dlg->SetDlgItemText(kText, "");
  w.dlg->SendCommand(34008);
  ASSERT_EQ(w.boxes.boxes().size(), 1u);
  EXPECT_EQ(w.boxes.boxes()[0].text, "Two observations are required.");
  EXPECT_EQ(w.store.added.size(), 1u);
}

TEST(ReportIodUiTest, TextReachesAWorkerThreadAndExitDestroys) {
  Window w;
  w.Open();
  w.dlg->SetDlgItemText(kText, "line one\nline two");
  std::string seen;
  bool done = false;
  std::thread worker([&] {
    seen = w.dlg->ReportText();
    done = true;
  });
  EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 60000));
  worker.join();
  EXPECT_EQ(seen, "line one\nline two");
  w.dlg->SendCommand(kExit);
  EXPECT_FALSE(w.dlg->IsWindow());
}

}  // namespace
