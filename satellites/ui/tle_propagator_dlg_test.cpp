#include "satellites/ui/tle_propagator_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <filesystem>
#include <memory>

#include "foundation/paths.h"
#include "platform/ui/controls.h"
#include "platform/ui/menu.h"
#include "satellites/tle_store.h"
#include "satellites/tle_test_lines.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::ui;
using varnu::test::MessageBoxRecorder;
using varnu::test::ScopedDataDir;

constexpr int kTextBox = 1808, kList = 1544, kFilter = 1831, kNewLabel = 1532;
constexpr int kAdd = 1419, kAssignLabel = 1948;

std::string SetText(const char* name, int catalog) {
  sat_test::TleFields f;
  f.catalog = catalog;
  return std::string("0 ") + name + "\n" + sat_test::Line1(f) + "\n" + sat_test::Line2(f) + "\n";
}

struct Window {
  ScopedDataDir data;
  MessageBoxRecorder boxes;
  std::unique_ptr<CTLEPropagatorDlg> dlg;

  void Open() {
    dlg = std::make_unique<CTLEPropagatorDlg>(nullptr, TlePropagatorLinks{}, nullptr);
    ASSERT_TRUE(dlg->Create());
    dlg->ShowWindow(SW_SHOW);
  }
  void Close() {
    dlg->DestroyWindow();
    dlg.reset();
  }
  ~Window() {
    if (dlg) dlg->DestroyWindow();
  }
  QWidget* Widget(int id) const { return dlg->GetDlgItem(id)->GetWidget(); }
  void Paste(const std::string& text) {
    QApplication::clipboard()->setText(QString::fromStdString(text));
    auto* box = dlg->Item<CRichEditCtrl>(kTextBox);
    box->SetFocus();
    box->Paste();
  }
  void TypeLabel(const char* label) {
    auto* edit = static_cast<QComboBox*>(Widget(kNewLabel))->lineEdit();
    ASSERT_TRUE(edit);
    edit->clear();
    QTest::keyClicks(edit, label);
  }
  void Click(int id) { QTest::mouseClick(Widget(id), Qt::LeftButton); }
  void AddPasted(const std::string& text, const char* label) {
    Paste(text);
    TypeLabel(label);
    Click(kAdd);
  }
  std::vector<std::string> Column(int column) const {
    std::vector<std::string> texts;
    for (int row = 0; row < dlg->List().GetItemCount(); ++row)
      texts.push_back(dlg->List().GetItemText(row, column));
    return texts;
  }
  std::vector<std::string> FilterEntries() const {
    auto* combo = dlg->Item<CComboBox>(kFilter);
    std::vector<std::string> texts;
    for (int i = 0; i < combo->GetCount(); ++i) texts.push_back(combo->GetLBText(i));
    return texts;
  }
  void ChooseFilter(int index) {
    dlg->Item<CComboBox>(kFilter)->SetCurSel(index);
    dlg->SendCommand(kFilter, CBN_SELCHANGE);
  }
  void Select(std::initializer_list<int> rows) {
    for (int row = 0; row < dlg->List().GetItemCount(); ++row)
      dlg->List().SetItemState(row, 0, LVIS_SELECTED);
    for (int row : rows) dlg->List().SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
  }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& b : boxes.boxes()) texts.push_back(b.text);
    return texts;
  }
  std::vector<TLERecord> Saved() const {
    std::vector<TLERecord> saved;
    LoadTleList(saved);
    return saved;
  }
};

TEST(TlePropagatorUiTest, TextsFitTheirControls) {
  ScopedDataDir data;
  varnu::test::ExpectTemplateTextsFit(785);
}

TEST(TlePropagatorUiTest, PasteAddFilterByLabelAndDeleteWithTheKey) {
  Window w;
  w.Open();
  EXPECT_EQ(w.dlg->GetWindowText(), "TLE Propagator");
  EXPECT_EQ(w.FilterEntries(), (std::vector<std::string>{"All (0)"}));

  w.AddPasted(SetText("ALPHA", 11111), "LEO (test)");
  EXPECT_EQ(w.dlg->GetDlgItemText(kTextBox), "");
  w.AddPasted(SetText("BRAVO", 22222), "");
  w.AddPasted(SetText("CHARLIE", 33333), "GEO");
  EXPECT_TRUE(w.boxes.boxes().empty());
  EXPECT_EQ(w.Column(0), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(w.Column(1), (std::vector<std::string>{"11111", "22222", "33333"}));
  EXPECT_EQ(w.Column(3), (std::vector<std::string>{"ALPHA", "BRAVO", "CHARLIE"}));
  EXPECT_EQ(w.Column(4).at(0), "51.64160");
  EXPECT_EQ(w.Column(5).at(0), "0.00067");
  EXPECT_EQ(w.Column(8).at(0), "No");
  EXPECT_EQ(w.FilterEntries(), (std::vector<std::string>{"All (3)", "GEO (1)", "LEO (test) (1)"}));
  ASSERT_EQ(w.Saved().size(), 3u);
  EXPECT_EQ(w.Saved()[0].label, "LEO (test)");

  w.ChooseFilter(2);
  EXPECT_EQ(w.dlg->FilterLabel(), "LEO (test)");
  EXPECT_EQ(w.Column(1), (std::vector<std::string>{"11111"}));
  EXPECT_EQ(w.FilterEntries().at(0), "All (3)");
  w.ChooseFilter(0);
  EXPECT_EQ(w.Column(1).size(), 3u);

  w.Select({0, 2});
  w.dlg->List().SetFocus();
  QTest::keyClick(w.Widget(kList), Qt::Key_Delete);
  QCoreApplication::processEvents();
  EXPECT_EQ(w.Column(1), (std::vector<std::string>{"22222"}));
  EXPECT_FALSE(fs::exists(GetTleFilePath(1)));
  EXPECT_TRUE(fs::exists(GetTleFilePath(2)));
  EXPECT_FALSE(fs::exists(GetTleFilePath(3)));
  EXPECT_EQ(w.Saved().size(), 1u);
  EXPECT_EQ(w.FilterEntries(), (std::vector<std::string>{"All (1)"}));
}

TEST(TlePropagatorUiTest, RefusalsAndTheirBoxes) {
  Window w;
  w.Open();
  w.Click(kAdd);
  w.Paste("0 ONLY A NAME\n");
  w.Click(kAdd);
  EXPECT_EQ(w.dlg->GetDlgItemText(kTextBox), "0 ONLY A NAME\n");
  w.Click(kAssignLabel);
  w.dlg->SendCommand(33093);
  w.dlg->SendCommand(33940);
  EXPECT_EQ(w.BoxTexts(), (std::vector<std::string>{
                              "Please specify a TLE to be added to the list.",
                              "Failed to load TLE",
                              "Please select one or more items to assign a label",
                              "Please select a TLE for propagation.",
                              "Satellite viewer not opened.\r\nGo to Tools->Satellite Plot",
                          }));
  for (const auto& b : w.boxes.boxes()) EXPECT_EQ(b.caption, "Error");
  EXPECT_EQ(w.dlg->List().GetItemCount(), 0);
  EXPECT_EQ(ReadNextTleId(), 1u);
}

TEST(TlePropagatorUiTest, LabelsMatchFlagsAndTheRequestFile) {
  Window w;
  w.Open();
  w.AddPasted(SetText("ALPHA", 11111), "");
  w.AddPasted(SetText("BRAVO", 22222), "");
  w.AddPasted(SetText("CHARLIE", 33333), "");
  w.Select({1, 2});
  w.TypeLabel("MEO");
  w.Click(kAssignLabel);
  EXPECT_EQ(w.FilterEntries(), (std::vector<std::string>{"All (3)", "MEO (2)"}));

  w.Select({0, 2});
  w.dlg->SendCommand(34032);
  EXPECT_EQ(w.Column(8), (std::vector<std::string>{"Yes", "No", "Yes"}));
  std::vector<TLERecord> saved = w.Saved();
  EXPECT_EQ(saved[0].artSatMatch + saved[1].artSatMatch + saved[2].artSatMatch, 2);
  w.Select({2});
  w.dlg->SendCommand(34033);
  EXPECT_EQ(w.Column(8), (std::vector<std::string>{"Yes", "No", "No"}));

  // Attaching writes the first selected set only.
  w.Select({1, 2});
  w.dlg->SendCommand(33935);
  std::string request;
  ASSERT_TRUE(ReadUtf8TextFile(DataFolderFile("/tle_propagator.txt"), request));
  EXPECT_EQ(request, SetText("BRAVO", 22222));

  // An empty label removes the labels of the selection.
  w.Select({1, 2});
  w.TypeLabel("");
  w.Click(kAssignLabel);
  EXPECT_EQ(w.FilterEntries(), (std::vector<std::string>{"All (3)"}));

  w.Select({2});
  w.dlg->SendCommand(33934);
  const std::string charlie = SetText("CHARLIE", 33333);
  EXPECT_EQ(w.dlg->GetDlgItemText(kTextBox), charlie.substr(0, charlie.size() - 1));
}

TEST(TlePropagatorUiTest, SelectionAndStepPersist) {
  Window w;
  w.Open();
  w.AddPasted(SetText("ALPHA", 11111), "");
  w.AddPasted(SetText("BRAVO", 22222), "");
  w.Select({1});
  EXPECT_TRUE(QTest::qWaitFor([&] { return w.Saved().at(1).selected == 1; }, 3000));
  EXPECT_EQ(w.Saved().at(0).selected, 0);
  w.dlg->SendCommand(33958);
  EXPECT_TRUE(w.dlg->GetMenu()->IsMenuItemChecked(33958));
  EXPECT_FALSE(w.dlg->GetMenu()->IsMenuItemChecked(33955));
  w.Close();

  w.Open();
  EXPECT_EQ(w.dlg->Settings().stepCode, 104);
  EXPECT_TRUE(w.dlg->GetMenu()->IsMenuItemChecked(33958));
  EXPECT_EQ(w.dlg->List().SelectedRows(), (std::vector<int>{1}));
}

TEST(TlePropagatorUiTest, RefreshResultsRewriteTheRefreshedRows) {
  Window w;
  w.Open();
  w.AddPasted(SetText("ALPHA", 11111), "");
  w.AddPasted(SetText("BRAVO", 22222), "");
  ArtSatRequest request;
  request.kind = kArtSatKindTleRefresh;
  w.dlg->SendMessage(kMsgArtSatResult, 0, reinterpret_cast<platform::LPARAM>(&request));
  EXPECT_EQ(w.BoxTexts(), (std::vector<std::string>{"No TLEs returned"}));

  sat_test::TleFields fresh;
  fresh.catalog = 22222;
  fresh.inclination = 97.25;
  request.results.push_back(
      MakeTleOnlyEntry("0 BRAVO NEW", sat_test::Line1(fresh), sat_test::Line2(fresh)));
  request.results.back().tleId = 2;
  w.dlg->SendMessage(kMsgArtSatResult, 0, reinterpret_cast<platform::LPARAM>(&request));
  EXPECT_EQ(w.Column(3), (std::vector<std::string>{"ALPHA", "BRAVO NEW"}));
  EXPECT_EQ(w.Column(4).at(1), "97.25000");
  EXPECT_EQ(w.Saved().at(1).refreshed, 1);
  EXPECT_EQ(w.Saved().at(0).refreshed, 0);
}

}  // namespace
