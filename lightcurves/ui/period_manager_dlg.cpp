/*
 * Keeps two fixed periods, each with its RMSE and a snapshot of the search parameters behind it.
 * An update refits the current solution to the plotted points, writes the model's value into one
 * of two correction fields of every entry in the sets in use, and then refreshes the list, the
 * measurements and the plot. The radio buttons choose which corrections are applied through the
 * lightcurve's option flags. The other windows are looked up through the tools object on each
 * call, because they may not be open.
 */
#include "lightcurves/ui/period_manager_dlg.h"

#include <cmath>

#include "foundation/printf_text.h"
#include "lightcurves/fourier_fit.h"
#include "lightcurves/ui/lightcurve_dlg.h"
#include "lightcurves/ui/period_tools.h"
#include "photometry/ui/photometry_dlg.h"
#include "platform/message_box.h"

using namespace platform::ui;

namespace {

// Negative marks a value not set yet, as in the initial -1 of period and RMSE.
std::string Value(double v) {
  return v < 0 ? "---" : PrintfText("%f", v);
}

}  // namespace

CPeriodManagerDlg::CPeriodManagerDlg(PeriodTools& tools, CWnd* parent)
    : CMyDialog(kPlacementVersion, kTemplate, parent), tools_(tools) {
  // Both entries default to number 1, so only the second needs setting.
  entries_[1].number = 2;
  AddCommandHandler(kUpdate1, [this] { UpdatePeriodFromCurrent(1); });
  AddCommandHandler(kUpdate2, [this] { UpdatePeriodFromCurrent(2); });
  AddCommandHandler(kLoad1, [this] { LoadSearchParameters(1); });
  AddCommandHandler(kLoad2, [this] { LoadSearchParameters(2); });
  // The four radio buttons have consecutive ids, so the offset from the first is the flag value
  // itself: 0 for none, 3 for both bits.
  for (int bits = 0; bits < 4; ++bits)
    AddCommandHandler(kNoSubtraction + bits, [this, bits] { SetSubtraction(bits); });
}

void CPeriodManagerDlg::DoDataExchange() {
  BindControl(kList, list_);
}

bool CPeriodManagerDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  list_.InsertColumn(0, "Num", 60);
  list_.InsertColumn(1, "Period", 80);
  list_.InsertColumn(2, "RMSE_Previous", 100);
  list_.InsertColumn(3, "RMSE_Current", 100);
  Refresh();
  CLightcurveDlg* lc = tools_.Lightcurve();
  const std::int32_t bits = lc ? lc->Options().correctionFlags & 3 : 0;
  CheckRadioButton(kNoSubtraction, kNoSubtraction + 3, kNoSubtraction + bits);
  return true;
}

void CPeriodManagerDlg::Refresh() {
  if (const CPeriodSearchDlg* search = tools_.Search()) unit = search->Settings().timeUnit;
  list_.DeleteAllItems();
  for (const DualPeriodEntry& e : entries_) {
    const int row = list_.InsertItem(list_.GetItemCount(), PrintfText("%i", e.number));
    // The sign is tested on the stored days, before the unit conversion.
    list_.SetItemText(row, 1, e.period < 0 ? "---" : Value(DaysToTimeUnit(e.period, unit)));
    list_.SetItemText(row, 2, Value(e.previousRmse));
    list_.SetItemText(row, 3, Value(e.rmse));
  }
  list_.SetColumnHeading(1, PrintfText("Period (%s)", GetTimeUnitName(unit).c_str()));
}

void CPeriodManagerDlg::SetSubtraction(std::int32_t bits) {
  CLightcurveDlg* lc = tools_.Lightcurve();
  if (!lc) return;
  lc->Options().correctionFlags = bits;
  Refresh();
  lc->Photometry().RefreshMeasurements();
  lc->Redraw(true, true, true);
}

void CPeriodManagerDlg::ShowError(const char* text) {
  platform::MessageBox(GetSafeHwnd(), text, "Error", platform::MB_OK);
}

// Here k is 1 or 2 and indexes the arrays as k - 1. All checks come before the first write, so a
// refused update leaves the entries and corrections as they were.
void CPeriodManagerDlg::UpdatePeriodFromCurrent(int k) {
  CLightcurveDlg* lc = tools_.Lightcurve();
  CPeriodSearchDlg* search = tools_.Search();
  if (!lc) return ShowError("Lightcurve window not open -- please open it.");
  if (!lc->Photometry().IsWindow())
    return ShowError("Photometry window not open -- please open it.");
  if (!search)
    return ShowError("Period search window not open\r\nPlease conduct a period search first");
  if (search->SolutionOrder() <= 0 || !(search->Period() > 0))
    return ShowError("Invalid solution -- please conduct a period search first");
  const double p = search->Period();
  // The phase shift becomes an offset in days: a shift of 0.25 at a period of 0.2 days gives 0.05.
  const double o = std::fmod(search->PhaseShift(), 1.0) * p;
  const LightcurvePointList& points = lc->PlotPoints();
  const LightcurveExtents extents = GetExtents(points);
  // The same epoch folds the fitted points and the entries below; a different one would shift the
  // model against the data.
  const double jd0 = extents.earliest ? extents.earliest->time : 0.0;
  FourierSeriesFit fit;
  fit.rangeStart = 0;
  fit.rangeEnd = 1;
  for (const LightcurvePoint& point : points)
    fit.points.emplace_back(FoldPhase(point.time, p, o, jd0), point.magnitude);
  fit.Fit(search->SolutionOrder());
  double sum = 0;
  for (const auto& [x, y] : fit.points) sum += (y - fit.Evaluate(x)) * (y - fit.Evaluate(x));
  // Scaled to hundredths of a magnitude, so a scatter of 0.015 mag is stored as 1.5.
  const double rmse = points.empty() ? 0.0 : std::sqrt(sum / points.size()) * 100.0;
  const LightcurveOptions& options = lc->Options();
  for (const auto& set : lc->Photometry().Session().sets) {
    if (!SetInUse(*set, options)) continue;
    for (const auto& entry : set->entries) {
      // The model is evaluated at the time matching the light-time option, for every entry of a
      // used set, not just for the points plotted.
      const double t = options.lightTimeCorrection ? entry->jdLtc : entry->jd;
      const double value = fit.Evaluate(FoldPhase(t, p, o, jd0));
      (k == 1 ? entry->magCorrection1 : entry->magCorrection2) = value;
    }
  }
  DualPeriodEntry& e = entries_[k - 1];
  e.period = p;
  // The old RMSE moves over before it is replaced; after the first update it is still -1 and shows
  // as dashes.
  e.previousRmse = e.rmse;
  e.rmse = rmse;
  snapshots_[k - 1] = search->SaveSearchParameters();
  Refresh();
  lc->Photometry().RefreshMeasurements();
  lc->Redraw(true, true, true);
}

void CPeriodManagerDlg::LoadSearchParameters(int k) {
  CPeriodSearchDlg* search = tools_.Search();
  if (!search) return;
  // A snapshot becomes valid only through an update of the same period.
  if (!snapshots_[k - 1].valid)
    return ShowError("Search parameters for this period have not yet been initialized");
  search->RestoreSearchParameters(snapshots_[k - 1]);
}
