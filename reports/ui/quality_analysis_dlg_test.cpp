#include "reports/ui/quality_analysis_dlg.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTreeWidget>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/paths.h"
#include "platform/ui/menu.h"
#include "reports/ui/obs_list_ades_dlg.h"
#include "tests/obs_record_fixtures.h"
#include "tests/test_support.h"

namespace {

using namespace platform::ui;
using Texts = std::vector<std::string>;

// Three residual rows whose byte, number and case orders differ from one another.
void WriteResiduals() {
  std::ofstream(DataFolderFile("/qa_resids.txt"), std::ios::binary)
      << "1,b,2024 01 14.50000,10 00 00.00,+05 00 00.0,0.5,-2.0,c51\r\n"
      << "0,B,2023 12 31.90000,09 00 00.00,-01 00 00.0,-1.0,0.2,G96\r\n"
      << "0,a,2024 01 14.40000,11 00 00.00,+00 30 00.0,10.0,0.1,703\r\n";
}

Texts Column(CQualityAnalysisDlg& qa, int column) {
  Texts texts;
  for (int row = 0; row < qa.List().GetItemCount(); ++row)
    texts.push_back(qa.List().GetItemText(row, column));
  return texts;
}

void ClickHeader(CQualityAnalysisDlg& qa, int column) {
  auto* tree = qobject_cast<QTreeWidget*>(qa.List().GetWidget());
  ASSERT_NE(tree, nullptr);
  Q_EMIT tree->header()->sectionClicked(column);
}

// Numbers as numbers, the MPC date by its time, texts byte by byte; a second click reverses.
TEST(QualityAnalysisUiTest, AHeaderClickSortsByItsColumnsKind) {
  varnu::test::ScopedDataDir data;
  WriteResiduals();
  CQualityAnalysisDlg qa(nullptr, [] { return nullptr; });
  ASSERT_TRUE(qa.Create());
  EXPECT_EQ(Column(qa, 1), (Texts{"b", "B", "a"}));
  struct Case {
    int column;
    Texts ascending;
  };
  const Case cases[] = {
      {0, {"0", "0", "1"}},
      {1, {"B", "a", "b"}},
      {2, {"2023 12 31.90000", "2024 01 14.40000", "2024 01 14.50000"}},
      {3, {"09 00 00.00", "10 00 00.00", "11 00 00.00"}},
      {4, {"+00 30 00.0", "+05 00 00.0", "-01 00 00.0"}},
      {5, {" -1.000", "  0.500", " 10.000"}},
      {6, {" -2.000", "  0.100", "  0.200"}},
      {7, {"  1.000", "  2.000", " 10.000"}},
      {8, {"703", "G96", "c51"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    ClickHeader(qa, c.column);
    EXPECT_EQ(Column(qa, c.column), c.ascending);
    ClickHeader(qa, c.column);
    EXPECT_EQ(Column(qa, c.column), Texts(c.ascending.rbegin(), c.ascending.rend()));
  }
}

TEST(QualityAnalysisUiTest, AFilteredRefillKeepsTheSortOrder) {
  varnu::test::ScopedDataDir data;
  WriteResiduals();
  CQualityAnalysisDlg qa(nullptr, [] { return nullptr; });
  ASSERT_TRUE(qa.Create());
  ClickHeader(qa, 8);
  EXPECT_EQ(Column(qa, 8), (Texts{"703", "G96", "c51"}));
  qa.SendCommand(CQualityAnalysisDlg::kSelfOnly);
  EXPECT_EQ(Column(qa, 8), (Texts{"c51"}));
  qa.SendCommand(CQualityAnalysisDlg::kSelfOnly);
  EXPECT_EQ(Column(qa, 8), (Texts{"703", "G96", "c51"}));
}

// The context menu names the first selected row's track, and its two items delete from both
// lists.
TEST(QualityAnalysisUiTest, TheContextMenuDeletesRowsOrTheirTrack) {
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  std::ofstream(DataFolderFile("/qa_resids.txt"), std::ios::binary)
      << "1,t,2024 01 14.50000,00 41 00.00,+05 30 00.0,0.5,0.1,C51\r\n"
      << "0,t,2024 01 14.60000,00 42 00.00,+05 30 00.0,0.2,0.1,703\r\n"
      << "1,u,2024 01 14.70000,00 41 00.00,+05 30 00.0,0.3,0.1,C51\r\n";
  CObsListADESDlg ades(nullptr, ObsListReportSource{});
  ASSERT_TRUE(ades.Create());
  for (const char* trk : {"t", "u"}) {
    ObsRecord r = varnu::test::FittedObsRecord(trk, 1.7e9);
    r.ra = 10.25;  // 00 41 00.00
    r.dec = 5.5;
    ades.Records().push_back(r);
  }
  ades.RefillList();
  CQualityAnalysisDlg qa(nullptr, [&] { return &ades; });
  ASSERT_TRUE(qa.Create());
  auto select = [&](int row) {
    for (int k = 0; k < qa.List().GetItemCount(); ++k) qa.List().SetItemState(k, 0, LVIS_SELECTED);
    qa.List().SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
  };
  auto trackText = [&] {
    CMenu* menu = qa.List().ContextMenu();
    return menu ? menu->GetMenuStringById(CMyQAListCtrl::kDeleteTrack) : std::string();
  };

  select(2);
  EXPECT_EQ(trackText(), "Delete all observations from track \"u\"");
  qa.List().SendCommand(CMyQAListCtrl::kDeleteRows);
  EXPECT_EQ(Column(qa, 1), (Texts{"t", "t"}));
  ASSERT_EQ(ades.Records().size(), 1u);
  EXPECT_EQ(FieldText(ades.Records().begin()->trkSub), "t");

  select(1);
  EXPECT_EQ(trackText(), "Delete all observations from track \"t\"");
  qa.List().SendCommand(CMyQAListCtrl::kDeleteTrack);
  EXPECT_EQ(qa.List().GetItemCount(), 0);
  EXPECT_TRUE(ades.Records().empty());
  std::ifstream file(DataFolderFile("/qa_resids.txt"), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "");
  EXPECT_TRUE(boxes.boxes().empty());
}

}  // namespace
