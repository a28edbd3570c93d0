#include "satellites/ui/plot_sat_heatmap_dlg.h"

#include <algorithm>

#include "satellites/lookup_filters.h"

using namespace platform::ui;

namespace {

constexpr int kSlotCombo = 1532, kEditFilters = 1926, kGenerate = 1927;
constexpr int kMinSlider = 1105, kMaxSlider = 1106;
constexpr int kSaveTimer = 6, kSaveDelayMs = 500;

}  // namespace

CPlotSatHeatmapDlg::CPlotSatHeatmapDlg(PlotSatHeatmapLinks links, CWnd* parent)
    : CMyDialog(kPlotSatHeatmapPlacementVersion, kPlotSatHeatmapTemplate, parent),
      links_(std::move(links)) {
  AddNotifyHandler(kSlotCombo, CBN_SELCHANGE, [this] { OnSlotChanged(); });
  AddCommandHandler(kEditFilters, [this] {
    if (links_.openLookup) links_.openLookup();
  });
  AddCommandHandler(kGenerate, [this] {
    if (links_.startHeatmapQuery) links_.startHeatmapQuery(settings_.slot);
  });
}

void CPlotSatHeatmapDlg::DoDataExchange() {
  BindControl(kMinSlider, min_);
  BindControl(kMaxSlider, max_);
}

bool CPlotSatHeatmapDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  settings_ = LoadHeatmapSettings();
  if (auto* combo = Item<CComboBox>(kSlotCombo)) {
    combo->ResetContent();
    for (int i = 1; i <= kLookupSlots; ++i) combo->AddString("Slot " + std::to_string(i));
    combo->SetCurSel(std::clamp(settings_.slot, 0, kLookupSlots - 1));
  }
  min_.SetDblClkCallback(this, [](CWnd* owner, unsigned, Point) {
    static_cast<CPlotSatHeatmapDlg*>(owner)->ResetCount(true);
  });
  max_.SetDblClkCallback(this, [](CWnd* owner, unsigned, Point) {
    static_cast<CPlotSatHeatmapDlg*>(owner)->ResetCount(false);
  });
  min_.SetRange(0, 200);
  max_.SetRange(1, 200);
  min_.SetPos(settings_.minCount);
  max_.SetPos(settings_.maxCount);
  return true;
}

void CPlotSatHeatmapDlg::OnSlotChanged() {
  if (const auto* combo = Item<CComboBox>(kSlotCombo); combo && combo->GetCurSel() >= 0)
    settings_.slot = combo->GetCurSel();
  SaveHeatmapSettings(settings_);
}

void CPlotSatHeatmapDlg::OnHScroll(int, int, CWnd* bar) {
  if (bar != &min_ && bar != &max_) return;
  settings_.minCount = min_.GetPos();
  settings_.maxCount = max_.GetPos();
  RedrawViewer();
  KillTimer(kSaveTimer);
  SetTimer(kSaveTimer, kSaveDelayMs);
}

void CPlotSatHeatmapDlg::OnTimer(int id) {
  if (id != kSaveTimer) return CMyDialog::OnTimer(id);
  KillTimer(kSaveTimer);
  SaveHeatmapSettings(settings_);
}

void CPlotSatHeatmapDlg::ResetCount(bool minimum) {
  if (minimum) {
    settings_.minCount = 1;
    min_.SetPos(1);
  } else {
    settings_.maxCount = 10;
    max_.SetPos(10);
  }
  RedrawViewer();
  SaveHeatmapSettings(settings_);
}

void CPlotSatHeatmapDlg::RedrawViewer() {
  if (links_.redrawViewer) links_.redrawViewer();
}

HeatmapCountRange HeatmapCountRangeOf(const CPlotSatHeatmapDlg* window) {
  if (!window) return {};
  return {window->Settings().minCount, window->Settings().maxCount};
}
