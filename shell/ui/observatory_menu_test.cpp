// The observatory windows from the main menu, and what an observatory change reaches.

#include <gtest/gtest.h>

#include <QTest>
#include <cstring>

#include "foundation/paths.h"
#include "foundation/ui/progress_main_dlg.h"
#include "reports/observatory_list.h"
#include "reports/report_persons.h"
#include "reports/ui/config_report_dlg.h"
#include "reports/ui/observatory_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/test_support.h"

namespace {

using namespace platform::ui;
using varnu::test::ScopedDataDir;

constexpr int kObservatoryCommand = 32866, kReportParameters = 33171, kMakeActive = 33172;
constexpr int kSubmitterEdit = 1181;

Observatory Site(int id, const char* code, std::u16string label) {
  Observatory o;
  o.uniqueId = id;
  o.mpcCode = code;
  o.label = std::move(label);
  return o;
}

void SaveTwoSites() {
  ObservatoryList list;
  list.entries = {Site(1000, "568", u"Mauna Kea"), Site(1001, "G96", u"Mt. Lemmon")};
  list.activeId = 1000;
  list.nextId = 1002;
  list.Save();
}

// Persons kept per observatory: the second site's copy names its own submitter.
void SavePersonsOfSecondSite() {
  ReportPersons persons;
  SetDefaultReportPersons(persons);
  std::strcpy(persons.submitter, "A. Second");
  WriteObsFlag(kReportPersonsFile, 1);
  ObservatoryList list;
  ASSERT_TRUE(list.Load());
  list.activeId = 1001;
  list.Save();
  ASSERT_TRUE(SaveReportPersons(persons, true));
  list.activeId = 1000;
  list.Save();
}

TEST(ObservatoryMenuUiTest, F7AndTheMenuOpenTheWindowsInPlaceOfOpenOnes) {
  ScopedDataDir data;
  Program p;
  QTest::keyClick(p.window.GetWidget(), Qt::Key_F7);
  CObservatoryDlg* first = p.window.Observatories();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsWindowVisible());
  EXPECT_EQ(first->GetWindowText(), "Observatory Configuration");
  p.window.SendCommand(kObservatoryCommand);
  ASSERT_NE(p.window.Observatories(), nullptr);
  EXPECT_TRUE(p.window.Observatories()->IsWindowVisible());

  p.window.SendCommand(kReportParameters);
  ASSERT_NE(p.window.ReportParameters(), nullptr);
  EXPECT_TRUE(p.window.ReportParameters()->IsWindowVisible());
  EXPECT_EQ(p.window.ReportParameters()->GetWindowText(), "Configure Report Parameters");
}

// Making the second site active in the window: the main dialog's copy, the status window, the
// per-observatory settings files and the open persons window follow at once.
TEST(ObservatoryMenuUiTest, MakingASiteActiveReachesEveryWindowThatShowsIt) {
  ScopedDataDir data;
  SaveTwoSites();
  SavePersonsOfSecondSite();
  Program p;
  EXPECT_TRUE(p.main.activeObservatoryFlag);
  EXPECT_EQ(p.main.observatory.mpcCode, "568");
  ASSERT_NE(p.window.StatusWindow(), nullptr);
  EXPECT_EQ(p.window.StatusWindow()->GetDlgItemText(1567), "[Mauna Kea]");
  p.window.SendCommand(kReportParameters);
  CConfigReportDlg* persons = p.window.ReportParameters();
  ASSERT_NE(persons, nullptr);
  EXPECT_NE(persons->GetDlgItemText(kSubmitterEdit), "A. Second");

  p.window.SendCommand(kObservatoryCommand);
  CObservatoryDlg* sites = p.window.Observatories();
  ASSERT_NE(sites, nullptr);
  CMyObservatoryListCtrl& list = sites->ListCtrl();
  ASSERT_EQ(list.GetItemCount(), 2);
  list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  QTest::qWait(20);  // the selection timer
  sites->SendCommand(kMakeActive);
  QTest::qWait(20);

  EXPECT_EQ(p.main.observatory.mpcCode, "G96");
  EXPECT_EQ(p.window.StatusWindow()->GetDlgItemText(1567), "[Mt. Lemmon]");
  EXPECT_EQ(GetObsDataPath("x.dat", true), DataFolder() + "/obs1001_x.dat");
  EXPECT_STREQ(p.main.reportPersons.submitter, "A. Second");
  EXPECT_EQ(persons->GetDlgItemText(kSubmitterEdit), "A. Second");
}

}  // namespace
