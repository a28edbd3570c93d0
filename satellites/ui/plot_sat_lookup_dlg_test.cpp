#include "satellites/ui/plot_sat_lookup_dlg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/controls.h"
#include "shell/ui/test_program.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"
#include "tests/window_shot.h"

namespace {

using namespace platform::ui;
using varnu::test::ScopedDataDir;
namespace fs = std::filesystem;

constexpr int kList = 1600, kCategory = 1836, kTypeOperator = 1831, kAddBasic = 1010;
constexpr int kParameter = 1832, kAdvancedOperator = 1833, kValue = 1180, kAddAdvanced = 1924;
constexpr int kAnd = 1868, kOpen = 1865, kClose = 1867, kOr = 1869;
constexpr int kMoveUp = 1870, kMoveDown = 1866, kDelete = 1007, kReset = 1049;
constexpr int kEnsureVisible = 1911, kHistorical = 1912;
constexpr int kSlotCombo = 1532, kSave = 1042, kQuery = 1925;

template <typename T>
T At(const std::vector<unsigned char>& b, std::size_t offset) {
  T v{};
  std::memcpy(&v, b.data() + offset, sizeof v);
  return v;
}

struct Lookup {
  ScopedDataDir data;
  std::vector<int> queries;
  std::unique_ptr<CPlotSatLookupDlg> dlg;

  Lookup() { Open(); }
  void Open() {
    dlg.reset();
    PlotSatLookupLinks links;
    links.startListQuery = [this](int slot) { queries.push_back(slot); };
    dlg = std::make_unique<CPlotSatLookupDlg>(std::move(links), nullptr);
    EXPECT_TRUE(dlg->Create());
    dlg->ShowWindow(SW_SHOW);
  }
  void Choose(int combo, int index) { dlg->Item<CComboBox>(combo)->SetCurSel(index); }
  void ChooseSlot(int slot) {
    Choose(kSlotCombo, slot);
    dlg->SendCommand(kSlotCombo, CBN_SELCHANGE);
  }
  std::vector<std::string> Column(int column) {
    std::vector<std::string> texts;
    auto& list = dlg->List();
    for (int row = 0; row < list.GetItemCount(); ++row)
      texts.push_back(list.GetItemText(row, column));
    return texts;
  }
  void Select(std::vector<int> rows) {
    auto& list = dlg->List();
    for (int row = 0; row < list.GetItemCount(); ++row) list.SetItemState(row, 0, LVIS_SELECTED);
    for (int row : rows) list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
  }
  std::vector<int> Selected() {
    std::vector<int> rows;
    for (int row = 0; row < dlg->List().GetItemCount(); ++row)
      if (dlg->List().GetItemState(row, LVIS_SELECTED)) rows.push_back(row);
    return rows;
  }
  fs::path SlotFile(int number) const {
    return data.path() / ("settings_plot_sat_lookup_filters_" + std::to_string(number) + ".dat");
  }
  void AddAdvanced(int parameter, int op, const std::string& value) {
    Choose(kParameter, parameter);
    Choose(kAdvancedOperator, op);
    dlg->SetDlgItemText(kValue, value);
    dlg->SendCommand(kAddAdvanced);
  }
};

TEST(PlotSatLookupUiTest, TextsFitTheirControls) {
  ScopedDataDir data;
  for (int id : {813, 811, 820}) varnu::test::ExpectTemplateTextsFit(id);
}

TEST(PlotSatLookupUiTest, OpensWithDefaultsAndEmptySlot) {
  Lookup w;
  EXPECT_EQ(w.dlg->List().GetColumnCount(), 5);
  EXPECT_EQ(w.dlg->Item<CComboBox>(kParameter)
                ->GetLBText(w.dlg->Item<CComboBox>(kParameter)->GetCurSel()),
            "Inclination");
  EXPECT_EQ(w.dlg->Item<CComboBox>(kAdvancedOperator)->GetCurSel(), 3);
  EXPECT_EQ(w.dlg->Item<CComboBox>(kCategory)->GetCount(), 20);
  EXPECT_EQ(w.dlg->Item<CComboBox>(kCategory)->GetLBText(17), "Sun-Synchronous (SSO)");
  EXPECT_EQ(w.dlg->Item<CComboBox>(kSlotCombo)->GetLBText(4), "Slot 5");
  EXPECT_EQ(w.dlg->List().GetItemCount(), 0);
  EXPECT_FALSE(fs::exists(w.SlotFile(1)));
}

TEST(PlotSatLookupUiTest, AddingOneItemWritesItsSlotFile) {
  Lookup w;
  w.Choose(kTypeOperator, 1);
  w.Choose(kCategory, 17);
  w.dlg->SendCommand(kAddBasic);
  const auto b = varnu::test::ReadFileBytes(w.SlotFile(1));
  ASSERT_EQ(b.size(), 10u + 392u);
  EXPECT_EQ(At<std::int32_t>(b, 0), 0x2000a);
  EXPECT_EQ(At<std::int32_t>(b, 6), 1);
  EXPECT_EQ(At<std::uint32_t>(b, 10 + 60), 0u);  // condition
  EXPECT_EQ(At<std::uint32_t>(b, 10 + 68), 1u);  // not equal
  EXPECT_EQ(At<std::int32_t>(b, 10 + 72), 17);   // Sun-synchronous
  EXPECT_EQ(w.Column(2), std::vector<std::string>{"Type"});
  EXPECT_EQ(w.Column(3), std::vector<std::string>{"Not equal"});
  EXPECT_EQ(w.Column(4), std::vector<std::string>{"Sun-synch (SSO)"});
  EXPECT_EQ(w.dlg->Settings().category, 17);
  EXPECT_TRUE(fs::exists(w.data.path() / "settings_plot_sat_lookup.dat"));

  // Reopened, the window shows what the slot holds and keeps the last choices.
  w.Open();
  EXPECT_EQ(w.Column(4), std::vector<std::string>{"Sun-synch (SSO)"});
  EXPECT_EQ(w.dlg->Item<CComboBox>(kCategory)->GetCurSel(), 17);
  EXPECT_EQ(w.dlg->Item<CComboBox>(kTypeOperator)->GetCurSel(), 1);
}

TEST(PlotSatLookupUiTest, LogicalButtonsAndLongValues) {
  Lookup w;
  w.dlg->SendCommand(kOpen);
  w.AddAdvanced(6, 4, std::string(59, 'N'));
  w.dlg->SendCommand(kOr);
  w.AddAdvanced(2, 2, "0.1");
  w.dlg->SendCommand(kClose);
  w.dlg->SendCommand(kAnd);
  EXPECT_EQ(w.Column(0), (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
  EXPECT_EQ(w.Column(1), (std::vector<std::string>{"(", "---", "OR", "---", ")", "AND"}));
  EXPECT_EQ(w.Column(2),
            (std::vector<std::string>{"---", "Name", "---", "Eccentricity", "---", "---"}));
  EXPECT_EQ(w.Column(3),
            (std::vector<std::string>{"---", "Contains", "---", "Less than", "---", "---"}));
  EXPECT_EQ(w.Column(4)[1], std::string(58, 'N'));
  const auto b = varnu::test::ReadFileBytes(w.SlotFile(1));
  ASSERT_EQ(b.size(), 10u + 6 * 392u);
  const std::size_t second = 10 + 392;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[second])), std::string(58, 'N'));
  EXPECT_EQ(b[second + 58], 0);
  EXPECT_EQ(At<std::int32_t>(b, second + 64), 6);
  EXPECT_EQ(At<std::int32_t>(b, second + 72), -1);
  EXPECT_EQ(At<std::uint32_t>(b, 10 + 5 * 392 + 60), 3u);  // AND
  EXPECT_EQ(w.dlg->Settings().lastValue, "0.1");
}

TEST(PlotSatLookupUiTest, MovingDeletingAndResetting) {
  Lookup w;
  for (const char* v : {"a", "b", "c", "d"}) w.AddAdvanced(0, 0, v);
  w.Select({0, 2});
  w.dlg->SendCommand(kMoveUp);
  EXPECT_EQ(w.Column(4), (std::vector<std::string>{"a", "c", "b", "d"}));
  EXPECT_EQ(w.Selected(), (std::vector<int>{0, 1}));
  w.Open();
  EXPECT_EQ(w.Column(4), (std::vector<std::string>{"a", "c", "b", "d"}));  // saved

  w.Select({3});
  w.dlg->SendCommand(kMoveDown);
  EXPECT_EQ(w.Column(4), (std::vector<std::string>{"a", "c", "b", "d"}));
  w.Select({0});
  w.dlg->SendCommand(kMoveDown);
  EXPECT_EQ(w.Column(4), (std::vector<std::string>{"c", "a", "b", "d"}));
  EXPECT_EQ(w.Selected(), (std::vector<int>{1}));

  w.Select({1, 3});
  w.dlg->SendCommand(kDelete);
  EXPECT_EQ(w.Column(4), (std::vector<std::string>{"c", "b"}));
  EXPECT_EQ(varnu::test::ReadFileBytes(w.SlotFile(1)).size(), 10u + 2 * 392u);

  // Reset empties the list but not the slot file until the next change.
  w.dlg->SendCommand(kReset);
  EXPECT_EQ(w.dlg->List().GetItemCount(), 0);
  EXPECT_EQ(varnu::test::ReadFileBytes(w.SlotFile(1)).size(), 10u + 2 * 392u);
  w.dlg->SendCommand(kSave);
  EXPECT_EQ(varnu::test::ReadFileBytes(w.SlotFile(1)).size(), 10u);
}

TEST(PlotSatLookupUiTest, SlotsKeepTheirOwnFiltersAndFlags) {
  Lookup w;
  w.AddAdvanced(3, 3, "2020");
  w.dlg->SendCommand(kHistorical);
  EXPECT_EQ(w.dlg->IsDlgButtonChecked(kHistorical), 1);
  EXPECT_EQ(varnu::test::ReadFileBytes(w.SlotFile(1))[5], 1);

  w.ChooseSlot(3);  // never saved
  EXPECT_EQ(w.dlg->List().GetItemCount(), 0);
  EXPECT_EQ(w.dlg->IsDlgButtonChecked(kHistorical), 0);
  EXPECT_EQ(w.dlg->IsDlgButtonChecked(kEnsureVisible), 0);
  EXPECT_FALSE(fs::exists(w.SlotFile(4)));
  w.dlg->SendCommand(kEnsureVisible);
  const auto b = varnu::test::ReadFileBytes(w.SlotFile(4));
  ASSERT_EQ(b.size(), 10u);
  EXPECT_EQ(b[4], 1);
  EXPECT_EQ(b[5], 0);

  w.dlg->SendCommand(kQuery);
  EXPECT_EQ(w.queries, std::vector<int>{3});

  w.ChooseSlot(0);
  EXPECT_EQ(w.Column(4), std::vector<std::string>{"2020"});
  EXPECT_EQ(w.dlg->IsDlgButtonChecked(kHistorical), 1);
  w.Open();
  EXPECT_EQ(w.dlg->Settings().slot, 0);

  // A damaged slot file lists nothing.
  auto damaged = varnu::test::ReadFileBytes(w.SlotFile(1));
  damaged.resize(damaged.size() - 1);
  varnu::test::WriteFileBytes(w.SlotFile(1), damaged);
  w.ChooseSlot(0);
  EXPECT_EQ(w.dlg->List().GetItemCount(), 0);
  EXPECT_EQ(w.dlg->IsDlgButtonChecked(kHistorical), 0);
}

TEST(PlotSatLookupUiTest, TheMainWindowOpensItAndForwardsTheQuery) {
  ScopedDataDir data;
  Program p;
  std::vector<std::string> calls;
  p.window.satPlotHooks.openPlot = [&] { calls.push_back("open plot"); };
  p.window.satPlotHooks.startListQuery = [&](int slot) {
    calls.push_back("list query " + std::to_string(slot));
  };
  EXPECT_EQ(p.window.PlotSatLookup(), nullptr);
  p.window.SendCommand(33969);
  CPlotSatLookupDlg* lookup = p.window.PlotSatLookup();
  ASSERT_NE(lookup, nullptr);
  lookup->Item<CComboBox>(kSlotCombo)->SetCurSel(1);
  lookup->SendCommand(kSlotCombo, CBN_SELCHANGE);
  lookup->Item<CComboBox>(kCategory)->SetCurSel(0);
  lookup->SendCommand(kAddBasic);
  lookup->SendCommand(kAnd);
  lookup->Item<CComboBox>(kCategory)->SetCurSel(14);
  lookup->SendCommand(kAddBasic);
  lookup->List().SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
  lookup->SendCommand(kQuery);
  EXPECT_EQ(calls, (std::vector<std::string>{"open plot", "list query 1"}));
  EXPECT_TRUE(varnu::test::SaveWindowShot(*lookup->GetWidget(), "sat_lookup"));
  p.window.SendCommand(33969);
  EXPECT_NE(p.window.PlotSatLookup(), nullptr);
  EXPECT_EQ(p.window.PlotSatLookup()->Items().size(), 3u);
}

}  // namespace
