#include "reports/ui/reports_submitted_dlg.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <filesystem>

#include "tests/template_checks.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

struct Window {
  explicit Window(const fs::path& data) : archive(data / "reports_archived") {
    Put("2026/01/2026-01-05_101010.txt", "january\r\n");
    Put("2026/03/2026-03-01_000001.txt", "march\r\n");
    Put("2025/12/2025-12-24_183000.txt", "december\r\n");
    EXPECT_TRUE(dlg.Create());
    dlg.ShowWindow(platform::ui::SW_SHOW);
  }
  void Put(const char* name, const std::string& text) {
    fs::create_directories((archive / name).parent_path());
    varnu::test::WriteFileBytes(archive / name, {text.begin(), text.end()});
  }
  std::vector<std::string> Column(int column) {
    std::vector<std::string> cells;
    for (int row = 0; row < dlg.List().GetItemCount(); ++row)
      cells.push_back(dlg.List().GetItemText(row, column));
    return cells;
  }
  std::string Text() const { return dlg.GetDlgItemText(CReportsSubmittedDlg::kText); }
  // Clicks the row and waits for the window's timer to show its file.
  std::string Click(int row) {
    dlg.SetDlgItemText(CReportsSubmittedDlg::kText, "");
    dlg.List().SetItemState(row, platform::ui::LVIS_SELECTED, platform::ui::LVIS_SELECTED);
    dlg.SendCommand(CReportsSubmittedDlg::kList, platform::ui::NM_CLICK);
    while (Text().empty()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return Text();
  }

  fs::path archive;
  CReportsSubmittedDlg dlg{nullptr};
};

TEST(ReportsSubmittedUiTest, TextsFitTheirControls) {
  varnu::test::ScopedDataDir data;
  varnu::test::ExpectTemplateTextsFit(798);
}

TEST(ReportsSubmittedUiTest, NewestFirstThenDateSortsOldestFirst) {
  varnu::test::ScopedDataDir data;
  Window w(data.path());
  EXPECT_EQ(w.dlg.GetWindowText(), "Submitted MPC Reports");
  EXPECT_EQ(w.Column(1), (std::vector<std::string>{"2026-03-01 00:00:01", "2026-01-05 10:10:10",
                                                   "2025-12-24 18:30:00"}));
  EXPECT_EQ(w.Column(0), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(w.Text(), "<No report selected>\n");
  w.dlg.List().OnHeaderClicked(1);
  EXPECT_EQ(w.Column(1), (std::vector<std::string>{"2025-12-24 18:30:00", "2026-01-05 10:10:10",
                                                   "2026-03-01 00:00:01"}));
  EXPECT_EQ(w.Column(0), (std::vector<std::string>{"3", "2", "1"}));
  w.dlg.List().OnHeaderClicked(0);
  EXPECT_EQ(w.Column(0), (std::vector<std::string>{"1", "2", "3"}));
}

TEST(ReportsSubmittedUiTest, ClickShowsTheFileOrTheErrorWhenItIsGone) {
  varnu::test::ScopedDataDir data;
  Window w(data.path());
  EXPECT_EQ(w.Click(1), "january\n");
  fs::remove(w.archive / "2026/03/2026-03-01_000001.txt");
  w.dlg.List().SetItemState(1, 0, platform::ui::LVIS_SELECTED);
  EXPECT_EQ(w.Click(0), "<Error: Cannot open selected file.>\n");
}

TEST(ReportsSubmittedUiTest, NoArchiveGivesAnEmptyList) {
  varnu::test::ScopedDataDir data;
  CReportsSubmittedDlg dlg(nullptr);
  ASSERT_TRUE(dlg.Create());
  EXPECT_EQ(dlg.List().GetItemCount(), 0);
}

}  // namespace
