/*
 * Runs a period search in the background and turns its result, or a period typed or nudged by the
 * user, into the current solution. StartSearch hands a copy of the points and settings to a run
 * object, whose callbacks post messages back to this window; the closing message leads to
 * OnSearchFinished, which fills the periodogram and the candidate list. Search results, typed
 * periods and button steps all go through ApplyPeriod, which rebuilds the model curve and passes
 * it to the lightcurve window. Periods are held in days, while start, stop and the boxes use the
 * selected time unit.
 */
#include "lightcurves/ui/period_search_dlg.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/printf_text.h"
#include "lightcurves/ui/lightcurve_dlg.h"
#include "lightcurves/ui/period_list_dlg.h"
#include "lightcurves/ui/period_manager_dlg.h"
#include "lightcurves/ui/period_tools.h"
#include "lightcurves/ui/periodogram_dlg.h"
#include "platform/cpu_count.h"
#include "platform/message_box.h"

using namespace platform::ui;

namespace {

constexpr int kSamples = 1000;
// One slider step is 1/250 = 0.004 of a phase.
constexpr int kSliderSteps = 250;
// Button ids with the change each makes, counted in the time unit shown and not in days.
constexpr std::pair<int, double> kAdjustButtons[] = {{1052, -0.5},  {1546, -0.1}, {1050, -0.05},
                                                     {1051, -0.01}, {1547, 0.01}, {1011, 0.05},
                                                     {1012, 0.1},   {1130, 0.5}};
constexpr const char* kNothingConstrained = "No period tried is constrained by the data.";
// The position in this table is the unit code: 3 is days, which is why conversions to days pass 3.
constexpr const char* kUnitNames[] = {"Seconds", "Minutes", "Hours", "Days", "Weeks", "Years"};

// Text that does not start with a number gives 0, not an error.
double ParseNumber(const std::string& text) {
  return std::atof(text.c_str());
}

std::string Cut63(std::string text) {
  if (text.size() > 63) text.resize(63);
  return text;
}

// The epoch that phases are counted from; 0 when there are no points.
double EarliestTime(const LightcurvePointList& points) {
  const LightcurveExtents e = GetExtents(points);
  return e.earliest ? e.earliest->time : 0.0;
}

}  // namespace

CPeriodSearchDlg::CPeriodSearchDlg(PeriodTools& tools, CWnd* parent)
    : CMyDialog(kPlacementVersion, kTemplate, parent), tools_(tools) {
  AddCommandHandler(kFind, [this] { OnFindPeriod(); });
  AddCommandHandler(kThresholding, [this] {
    settings_.amplitudeThresholding = !settings_.amplitudeThresholding;
    CheckDlgButton(kThresholding, settings_.amplitudeThresholding);
    UpdateLimitBoxes();
  });
  // The lists start at 1, so index 0 stands for order 1 or one thread.
  AddNotifyHandler(kOrder, CBN_SELCHANGE, [this] { settings_.order = orderList_.GetCurSel() + 1; });
  AddNotifyHandler(kThreads, CBN_SELCHANGE,
                   [this] { settings_.threads = threadsList_.GetCurSel() + 1; });
  AddNotifyHandler(kUnit, CBN_SELCHANGE, [this] { OnTimeUnitChanged(); });
  for (auto [id, delta] : kAdjustButtons)
    AddCommandHandler(id, [this, delta] { AdjustPeriod(delta); });
  // Messages posted by the search callbacks arrive here: wParam 1 carries a percentage, 0 says the
  // search has ended.
  AddMessageHandler(kMsgSearch, [this](platform::Message& m) -> platform::LRESULT {
    if (m.wParam == 1) {
      // Keeping the maximum stops the bar from moving back if a lower percentage arrives after a
      // higher one.
      highestPercent_ = std::max(highestPercent_, static_cast<int>(m.lParam));
      progress_.SetPos(highestPercent_);
    } else if (run_) {
      OnSearchFinished();
    }
    return 0;
  });
}

CPeriodSearchDlg::~CPeriodSearchDlg() {
  run_.reset();
}

void CPeriodSearchDlg::OnDestroy() {
  // The run is released before the base class handles the destruction, since its callbacks post to
  // this window's handle.
  run_.reset();
  CMyDialog::OnDestroy();
}

void CPeriodSearchDlg::DoDataExchange() {
  BindControl(kStart, startEdit_);
  BindControl(kStop, stopEdit_);
  BindControl(kSteps, stepsEdit_);
  BindControl(kPeriod, periodEdit_);
  BindControl(kOrder, orderList_);
  BindControl(kUnit, unitList_);
  BindControl(kThreads, threadsList_);
  BindControl(kProgress, progress_);
  BindControl(kSlider, slider_);
}

bool CPeriodSearchDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  startEdit_.SetKeyUpCallback(this, [](CWnd* o, int, int, unsigned) {
    static_cast<CPeriodSearchDlg*>(o)->OnRangeKeyUp(kStart);
  });
  stopEdit_.SetKeyUpCallback(this, [](CWnd* o, int, int, unsigned) {
    static_cast<CPeriodSearchDlg*>(o)->OnRangeKeyUp(kStop);
  });
  stepsEdit_.SetKeyUpCallback(this, [](CWnd* o, int, int, unsigned) {
    static_cast<CPeriodSearchDlg*>(o)->OnRangeKeyUp(kSteps);
  });
  periodEdit_.SetKeyUpCallback(this, [](CWnd* o, int, int, unsigned) {
    static_cast<CPeriodSearchDlg*>(o)->OnPeriodKeyUp();
  });
  // The count bounds the thread list and is passed on when the settings are loaded.
  processors_ = platform::UsableCpuCount();
  for (int k = 1; k <= 100; ++k) orderList_.AddString(PrintfText("%i", k));
  for (const char* name : kUnitNames) unitList_.AddString(name);
  for (int k = 1; k <= processors_; ++k) threadsList_.AddString(PrintfText("%i", k));
  orderList_.SetCurSel(0);
  unitList_.SetCurSel(0);
  threadsList_.SetCurSel(0);
  // The lists must be filled by now, because ShowSettings selects entries by index.
  settings_ = LoadPeriodSearchSettings(processors_);
  ShowSettings();
  progress_.SetRange32(0, 100);
  progress_.SetPos(0);
  highestPercent_ = 0;
  slider_.SetRange(0, kSliderSteps);
  slider_.SetPos(0);
  return true;
}

void CPeriodSearchDlg::ShowSettings() {
  SetDlgItemText(kStart, PrintfText("%.3f", settings_.start));
  SetDlgItemText(kStop, PrintfText("%.3f", settings_.stop));
  SetDlgItemText(kSteps, PrintfText("%i", settings_.steps));
  SetDlgItemText(kPeriod, PrintfText("%f", DaysToTimeUnit(period_, settings_.timeUnit)));
  SetDlgItemText(kMinAmp, PrintfText("%.3f", settings_.minAmplitude));
  SetDlgItemText(kMaxAmp, PrintfText("%.3f", settings_.maxAmplitude));
  ShowStepSize();
  orderList_.SetCurSel(settings_.order - 1);
  unitList_.SetCurSel(settings_.timeUnit);
  threadsList_.SetCurSel(settings_.threads - 1);
  CheckDlgButton(kThresholding, settings_.amplitudeThresholding);
  UpdateLimitBoxes();
}

void CPeriodSearchDlg::ShowStepSize() {
  // A range from 2 to 10 in 1000 steps gives 0.008; a step count of 0 or less shows 0 instead of
  // dividing.
  const double step =
      settings_.steps > 0 ? (settings_.stop - settings_.start) / settings_.steps : 0.0;
  SetDlgItemText(kStepSize, PrintfText("%f", step));
}

void CPeriodSearchDlg::UpdateLimitBoxes() {
  for (int id : {kMinAmp, kMaxAmp})
    if (CWnd* box = GetDlgItem(id)) box->EnableWindow(settings_.amplitudeThresholding);
}

// The limit boxes have no key handler, so typed limits reach the settings only when a search
// starts.
void CPeriodSearchDlg::ReadLimitBoxes() {
  settings_.minAmplitude = ParseNumber(GetDlgItemText(kMinAmp));
  settings_.maxAmplitude = ParseNumber(GetDlgItemText(kMaxAmp));
}

void CPeriodSearchDlg::OnRangeKeyUp(int id) {
  const std::string text = GetDlgItemText(id);
  if (id == kStart) settings_.start = ParseNumber(text);
  if (id == kStop) settings_.stop = ParseNumber(text);
  if (id == kSteps) settings_.steps = std::atoi(text.c_str());
  ShowStepSize();
}

// Evaluates a single period with the current model and order at zero phase shift. Without a
// lightcurve window it returns a default TrialFit.
TrialFit CPeriodSearchDlg::TrialAt(double periodDays) const {
  const CLightcurveDlg* lc = tools_.Lightcurve();
  if (!lc) return {};
  const LightcurvePointList& points = lc->PlotPoints();
  return EvaluateTrial(settings_.modelKind, periodDays, 0, points, EarliestTime(points), kSamples,
                       settings_.order);
}

void CPeriodSearchDlg::OnPeriodKeyUp() {
  if (!tools_.Lightcurve()) return;
  const double value = ParseNumber(GetDlgItemText(kPeriod));
  const double days = ConvertTimeUnit(value, settings_.timeUnit, 3);
  // The box is not rewritten, as that would replace the text while the user is still typing. The
  // RMSE is scaled by 100 to hundredths of a magnitude.
  ApplyPeriod(days, TrialAt(days).rmse * 100.0, false);
}

void CPeriodSearchDlg::AdjustPeriod(double delta) {
  if (!tools_.Lightcurve()) return;
  // The change is added in the shown unit and converted afterwards: with hours selected, 0.05
  // moves the period by three minutes.
  const double shown = DaysToTimeUnit(period_, settings_.timeUnit) + delta;
  const double days = ConvertTimeUnit(shown, settings_.timeUnit, 3);
  ApplyPeriod(days, TrialAt(days).rmse * 100.0, true);
}

void CPeriodSearchDlg::SelectTimeUnit(std::int32_t unit) {
  unitList_.SetCurSel(unit);
  OnTimeUnitChanged();
}

// Converts the search range and passes the new unit to the other open windows. The solution's
// period stays in days, so only its text changes.
void CPeriodSearchDlg::OnTimeUnitChanged() {
  const std::int32_t u0 = settings_.timeUnit, u1 = unitList_.GetCurSel();
  if (u1 < 0 || u1 > 5) return;
  settings_.timeUnit = u1;
  // The settings keep the full converted value; the boxes show it to three decimals.
  settings_.start = ConvertTimeUnit(settings_.start, u0, u1);
  settings_.stop = ConvertTimeUnit(settings_.stop, u0, u1);
  SetDlgItemText(kStart, PrintfText("%.3f", settings_.start));
  SetDlgItemText(kStop, PrintfText("%.3f", settings_.stop));
  ShowStepSize();
  ShowNote();
  if (CLightcurveDlg* lc = tools_.Lightcurve()) {
    // The handed-over period text is built in the selected unit, so this has to follow the change
    // of timeUnit above.
    if (solutionValid_) HandSolutionToLightcurve();
    lc->SetTimeUnit(u1);
    lc->Redraw(true, true, true);
  }
  if (!solutionValid_) return;
  SetDlgItemText(kPeriod, PrintfText("%f", DaysToTimeUnit(period_, u1)));
  if (CPeriodogramDlg* p = tools_.Periodogram()) {
    p->SetTimeUnit(u1);
    p->FitAxesToData();
  }
  if (CPeriodListDlg* list = tools_.List()) {
    list->unit = u1;
    list->Refresh();
  }
  if (CPeriodManagerDlg* manager = tools_.Manager()) {
    manager->unit = u1;
    manager->Refresh();
  }
}

// One button both starts and aborts, depending on whether a run exists.
void CPeriodSearchDlg::OnFindPeriod() {
  if (!run_) {
    StartSearch();
    return;
  }
  SetDlgItemText(kFind, "Aborting...");
  // The button stays disabled until the end message arrives, so a search cannot be aborted twice.
  // The run object is kept until then.
  if (CWnd* button = GetDlgItem(kFind)) button->EnableWindow(false);
  run_->Abort();
}

void CPeriodSearchDlg::StartSearch() {
  if (run_) {
    platform::MessageBox(GetSafeHwnd(), "Period search in progress -- please wait", "Error",
                         platform::MB_OK);
    return;
  }
  CLightcurveDlg* lc = tools_.Lightcurve();
  if (!lc || lc->PlotPoints().empty()) return;
  // Written as negations so that NaN limits are refused as well.
  if (!(settings_.start >= 0) || !(settings_.stop > settings_.start)) {
    platform::MessageBox(GetSafeHwnd(), "Start must be 0 or more, and Stop larger than Start",
                         "Error", platform::MB_OK);
    return;
  }
  const LightcurvePointList& points = lc->PlotPoints();
  epoch_ = EarliestTime(points);
  PeriodSearchRequest request;
  request.start = ConvertTimeUnit(settings_.start, settings_.timeUnit, 3);
  // A start of 0 would mean a trial period of zero, so the search begins at 1.157e-8 days instead,
  // which times 86400 is 0.001 seconds.
  if (settings_.start == 0) request.start = 1.1574074074074074e-8;
  request.stop = ConvertTimeUnit(settings_.stop, settings_.timeUnit, 3);
  ReadLimitBoxes();
  SavePeriodSearchSettings(settings_);
  SetDlgItemText(kFind, "Abort");
  highestPercent_ = 0;
  progress_.SetPos(0);
  request.points = points;
  request.modelKind = settings_.modelKind;
  // The step count is remembered separately, because the box can be edited while the search runs.
  request.steps = steps_ = settings_.steps;
  request.epoch = epoch_;
  request.curveSamples = kSamples;
  request.order = settings_.order;
  request.jobs = settings_.threads;
  // The callbacks capture only the window handle, not this object, and do no more than post a
  // message, so the results are handled in the window's message handler.
  const platform::WindowHandle self = GetSafeHwnd();
  run_ = std::make_unique<PeriodSearchRun>(
      std::move(request),
      [self](int percent) {
        platform::PostMessage(self, platform::MakeMessage(kMsgSearch, 1, percent));
      },
      [self] { platform::PostMessage(self, platform::MakeMessage(kMsgSearch, 0, 0)); });
}

void CPeriodSearchDlg::OnSearchFinished() {
  // The results are merged only after the run has ended. Releasing it then lets the button start a
  // new search.
  run_->Wait();
  LightcurvePointList trials = run_->MergedResults();
  run_.reset();
  SetDlgItemText(kFind, "Find Period");
  if (CWnd* button = GetDlgItem(kFind)) button->EnableWindow(true);
  CLightcurveDlg* lc = tools_.Lightcurve();
  // Without a lightcurve window there is nothing to apply the solution to, so the results are
  // dropped, but the button is already usable again.
  if (!lc) return;
  CPeriodogramDlg* periodogram = tools_.Periodogram();
  if (!periodogram) periodogram = tools_.OpenPeriodogram();
  CPeriodListDlg* list = tools_.List();
  if (!list) list = tools_.OpenList();
  const LightcurvePointList& points = lc->PlotPoints();
  const LightcurveExtents e = GetExtents(points);
  // Time from the first to the last observation in days, 0 without points.
  const double span = e.earliest ? e.latest->time - e.earliest->time : 0.0;
  std::optional<AmplitudeLimits> limits;
  if (settings_.amplitudeThresholding)
    limits = AmplitudeLimits{settings_.minAmplitude, settings_.maxAmplitude};
  const std::vector<int> groups = ZeroPointGroups(points);
  // Group numbers count from 0, so groups 0, 1 and 2 make three zero points. Models other than
  // Fourier use one.
  const int zeroPoints =
      settings_.modelKind == kModelFourier && !groups.empty() ? 1 + std::ranges::max(groups) : 1;
  PeriodSolution solution = FindCandidatePeriods(trials, points.size(), span, settings_.order,
                                                 limits, zeroPoints, points);
  searchStop_ = ConvertTimeUnit(settings_.stop, settings_.timeUnit, 3);
  searchSpan_ = span;
  // Set when periods were tried but none was accepted; ShowNote reads it just below, and this must
  // precede the move that empties the trials.
  foundNothing_ = !(solution.period > 0) && !trials.empty();
  ShowNote();
  if (periodogram) periodogram->Plot().points = std::move(trials);
  if (list) list->candidates = std::move(solution.candidates);
  progress_.SetPos(0);
  highestPercent_ = 0;
  if (periodogram) {
    periodogram->SetTimeUnit(settings_.timeUnit);
    periodogram->FitAxesToData();
  }
  if (list) {
    list->unit = settings_.timeUnit;
    list->Refresh();
  }
  searchStep_ = steps_ > 0 ? (settings_.stop - settings_.start) / steps_ : 0.0;
  searchUnit_ = settings_.timeUnit;
  // Step, unit and uncertainty go into the period text, so they are set before ApplyPeriod builds
  // it. If no period was found, ApplyPeriod returns early and the earlier solution stays.
  uncertainty_ = solution.uncertainty;
  ApplyPeriod(solution.period, solution.rmse, true);
}

// Makes a period in days the current solution. The rmse is already times 100, and rewrite says
// whether the period box is to be updated.
void CPeriodSearchDlg::ApplyPeriod(double periodDays, double rmse, bool rewrite) {
  CLightcurveDlg* lc = tools_.Lightcurve();
  // A period of 0 or less folds nothing: it is not taken.
  if (!lc || !(periodDays > 0) || !std::isfinite(periodDays)) return;
  period_ = periodDays;
  rmse_ = rmse;
  if (rewrite)
    SetDlgItemText(kPeriod, PrintfText("%f", DaysToTimeUnit(period_, settings_.timeUnit)));
  // Outliers are fenced about the new period first, so that the points read next, and everything
  // fitted to them, reflect it.
  lc->FenceOutliersAbout(settings_.modelKind, period_, settings_.order);
  const LightcurvePointList& points = lc->PlotPoints();
  curve_ = SampleModelCurve(settings_.modelKind, kSamples, period_, 0, points, EarliestTime(points),
                            settings_.order);
  // The amplitude is peak to peak over the sampled curve: magnitudes from 14.2 to 14.8 give 0.6.
  // An empty curve gives 0.
  double low = 0, high = 0;
  for (std::size_t k = 0; k < curve_.size(); ++k) {
    low = k == 0 ? curve_[k].magnitude : std::min(low, curve_[k].magnitude);
    high = k == 0 ? curve_[k].magnitude : std::max(high, curve_[k].magnitude);
  }
  amplitude_ = high - low;
  // The check needs the amplitude as fitted, so it comes before the reset to 0 below.
  constraint_ = CheckTrialPeriod(period_, amplitude_, points, settings_.order);
  // The model running wild has no amplitude to report.
  if (AmplitudeBeyondData(amplitude_, points)) amplitude_ = 0;
  zeroPointOffsets_ = FitZeroPointOffsets(settings_.modelKind, period_, 0, points,
                                          EarliestTime(points), settings_.order);
  solutionValid_ = true;
  // The order is stored with the solution, since the user may pick another in the list without
  // refitting.
  solutionOrder_ = settings_.order;
  ShowNote();
  HandSolutionToLightcurve();
  // A raw plot cannot show the folded model, so it switches to a phased one; other modes are left
  // alone.
  if (lc->PlotMode() == kPlotRaw) lc->ShowPhased();
  lc->Redraw(true, true, true);
  lc->RefreshCircumstances();
}

// Bundles the solution for the lightcurve window. It is called again after a change of unit or
// phase shift, which alter the text or the shift but need no new fit.
void CPeriodSearchDlg::HandSolutionToLightcurve() {
  CLightcurveDlg* lc = tools_.Lightcurve();
  if (!lc) return;
  LightcurvePeriodSource source;
  source.period = period_;
  source.phaseShift = phaseShift_;
  source.modelKind = settings_.modelKind;
  source.order = solutionOrder_;
  source.amplitude = amplitude_;
  source.periodText = GetPeriodText();
  source.curve = curve_;
  source.zeroPointText = ZeroPointText(lc->PlotPoints(), zeroPointOffsets_);
  lc->SetPeriodSource(std::move(source));
}

std::string CPeriodSearchDlg::GetPeriodText() const {
  const std::string text =
      PeriodText(period_, uncertainty_, searchStep_, searchUnit_, settings_.timeUnit);
  // Anything but a constrained result is marked in the text itself, so the mark goes wherever the
  // text is shown.
  return constraint_ == PeriodConstraint::kConstrained ? text : text + " (unconstrained)";
}

// Rebuilds the whole note each time: the warning about the current period comes first, then the
// remark on the search span, then the one about finding nothing.
void CPeriodSearchDlg::ShowNote() {
  std::string note = SpanNote(searchStop_, searchSpan_, settings_.timeUnit);
  if (foundNothing_) note += (note.empty() ? "" : " ") + std::string(kNothingConstrained);
  if (solutionValid_ && constraint_ != PeriodConstraint::kConstrained)
    note = PrintfText("%f %s is unconstrained: %s.", DaysToTimeUnit(period_, settings_.timeUnit),
                      GetTimeUnitName(settings_.timeUnit).c_str(),
                      ConstraintText(constraint_).c_str()) +
           (note.empty() ? "" : " " + note);
  SetDlgItemText(kNote, note);
}

void CPeriodSearchDlg::OnHScroll(int, int position, CWnd* bar) {
  if (bar != &slider_ || !tools_.Lightcurve()) return;
  // Position 125 of 250 is a shift of 0.50. The shift is kept even without a solution and applies
  // to the next one.
  phaseShift_ = static_cast<double>(position) / kSliderSteps;
  SetDlgItemText(kShiftGroup, PrintfText("Shift Phase (%.2f)", phaseShift_));
  if (!solutionValid_) return;
  HandSolutionToLightcurve();
  tools_.Lightcurve()->Redraw(true, false, false);
}

// Limits and range are saved as the text in the boxes, cut to 63 characters, while steps and order
// come from the settings.
PeriodSearchSnapshot CPeriodSearchDlg::SaveSearchParameters() const {
  PeriodSearchSnapshot s;
  s.start = Cut63(GetDlgItemText(kStart));
  s.stop = Cut63(GetDlgItemText(kStop));
  s.minAmplitude = Cut63(GetDlgItemText(kMinAmp));
  s.maxAmplitude = Cut63(GetDlgItemText(kMaxAmp));
  s.amplitudeThresholding = settings_.amplitudeThresholding;
  s.steps = settings_.steps;
  s.order = settings_.order;
  s.valid = 1;
  return s;
}

void CPeriodSearchDlg::RestoreSearchParameters(const PeriodSearchSnapshot& s) {
  SetDlgItemText(kStart, s.start);
  SetDlgItemText(kStop, s.stop);
  // Setting a box's text is not a key release, so the settings have to be updated here along with
  // the boxes.
  settings_.start = ParseNumber(s.start);
  settings_.stop = ParseNumber(s.stop);
  settings_.steps = s.steps;
  SetDlgItemText(kSteps, PrintfText("%i", s.steps));
  // The order list holds 1 to 100, so the clamp keeps the selected index valid.
  settings_.order = std::clamp(s.order, 1, 100);
  orderList_.SetCurSel(settings_.order - 1);
  SetDlgItemText(kMinAmp, s.minAmplitude);
  SetDlgItemText(kMaxAmp, s.maxAmplitude);
  settings_.minAmplitude = ParseNumber(s.minAmplitude);
  settings_.maxAmplitude = ParseNumber(s.maxAmplitude);
  settings_.amplitudeThresholding = s.amplitudeThresholding;
  CheckDlgButton(kThresholding, s.amplitudeThresholding);
  // The derived displays are refreshed last, from the restored settings. The current period and
  // its solution stay as they were.
  ShowStepSize();
  UpdateLimitBoxes();
}
