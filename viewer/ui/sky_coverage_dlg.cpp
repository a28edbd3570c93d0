#include "viewer/ui/sky_coverage_dlg.h"

#include <array>
#include <utility>

#include "platform/ui/menu.h"

using namespace platform::ui;

namespace {

constexpr int kPlot = 1518;

// The "Plot Size" items and the marker size each sets.
constexpr std::array<std::pair<int, int>, 5> kPlotSizes = {{
    {CSkyCoverageDlg::kCmdPlotSize1, 1},
    {CSkyCoverageDlg::kCmdPlotSize3, 3},
    {CSkyCoverageDlg::kCmdPlotSize5, 5},
    {CSkyCoverageDlg::kCmdPlotSize7, 7},
    {CSkyCoverageDlg::kCmdPlotSize9, 9},
}};

std::uint8_t Inverted(std::uint8_t flag) {
  return flag ? 0 : 1;
}

}  // namespace

CSkyCoverageDlg::CSkyCoverageDlg(CWnd* parent)
    : CBaseDialog(kPlacementVersion, kSkyCoverageTemplate, parent) {
  AddCommandHandler(kCmdEcliptic, [this] {
    ChangeSetting([this] { settings_.showEcliptic = Inverted(settings_.showEcliptic); });
  });
  AddCommandHandler(kCmdGalacticPlane, [this] {
    ChangeSetting([this] { settings_.showGalacticPlane = Inverted(settings_.showGalacticPlane); });
  });
  for (const auto& [id, size] : kPlotSizes)
    AddCommandHandler(id,
                      [this, size] { ChangeSetting([this, size] { settings_.plotSize = size; }); });
  plot_.onSelectAt = [this](double ra, double dec) {
    if (selectAt_) selectAt_(ra, dec);
  };
}

void CSkyCoverageDlg::DoDataExchange() {
  CBaseDialog::DoDataExchange();
  BindControl(kPlot, plot_);
}

bool CSkyCoverageDlg::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  LoadSkyCoverageSettings(settings_);
  plot_.SetOptions(settings_);
  AddAnchor(kPlot, 0, 0, 100, 100);
  UpdateChecks();
  return true;
}

void CSkyCoverageDlg::UpdateChecks() {
  CMenu* menu = GetMenu();
  if (!menu) return;
  menu->CheckMenuItem(kCmdEcliptic, settings_.showEcliptic != 0);
  menu->CheckMenuItem(kCmdGalacticPlane, settings_.showGalacticPlane != 0);
  for (const auto& [id, size] : kPlotSizes) menu->CheckMenuItem(id, settings_.plotSize == size);
}

void CSkyCoverageDlg::ChangeSetting(const std::function<void()>& change) {
  change();
  SaveSkyCoverageSettings(settings_);
  UpdateChecks();
  UpdateCoverage(datasets_);
}

void CSkyCoverageDlg::UpdateCoverage(const CoverageDatasets& list) {
  if (&list != &datasets_) datasets_ = list;
  plot_.SetOptions(settings_);
  plot_.SetFootprints(CoverageFootprints(datasets_));
  plot_.RecreateSurface();
}
