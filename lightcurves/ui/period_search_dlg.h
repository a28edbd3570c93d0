#pragma once
// CPeriodSearchDlg: the modeless "Period Search" window (template 497). It runs the period
// search over the lightcurve window's points on worker threads, keeps the current solution
// (period, RMSE, amplitude, uncertainty, fitted curve), lets the period be typed or nudged and
// the phase shifted, and hands the solution to the lightcurve window.

#include <memory>
#include <string>
#include <vector>

#include "foundation/ui/my_dialog.h"
#include "foundation/ui/my_edit.h"
#include "lightcurves/period_search.h"
#include "lightcurves/period_search_settings.h"
#include "platform/ui/controls.h"

class PeriodTools;

// The search parameters as the boxes show them, kept by the Period Manager for each period.
struct PeriodSearchSnapshot {
  std::string start, stop, minAmplitude, maxAmplitude;  // at most 63 characters each
  std::uint8_t amplitudeThresholding = 0;
  std::uint8_t valid = 0;
  std::int32_t steps = 0;
  std::int32_t order = 0;
};

class CPeriodSearchDlg : public CMyDialog {
 public:
  static constexpr int kTemplate = 497;
  static constexpr unsigned kMsgSearch = 32824;
  static constexpr int kStart = 1119, kStop = 1120, kSteps = 1180, kStepSize = 1324, kOrder = 1361,
                       kUnit = 1523, kThreads = 1507, kThresholding = 1867, kMinAmp = 1336,
                       kMaxAmp = 1337, kFind = 1526, kProgress = 1010, kPeriod = 1325,
                       kShiftGroup = 1564, kSlider = 1105, kNote = 1869;

  CPeriodSearchDlg(PeriodTools& tools, platform::ui::CWnd* parent);
  // Stops and joins a running search.
  ~CPeriodSearchDlg() override;

  void DoDataExchange() override;
  bool OnInitDialog() override;
  void OnDestroy() override;
  void OnHScroll(int code, int position, platform::ui::CWnd* bar) override;

  void OnTimeUnitChanged();
  void ApplyPeriod(double periodDays, double rmse, bool rewrite);
  void AdjustPeriod(double delta);
  std::string GetPeriodText() const;
  PeriodSearchSnapshot SaveSearchParameters() const;
  void RestoreSearchParameters(const PeriodSearchSnapshot& s);
  // Selects the unit in the list and takes it.
  void SelectTimeUnit(std::int32_t unit);

  const PeriodSearchSettings& Settings() const { return settings_; }
  bool Busy() const { return run_ != nullptr; }
  bool SolutionValid() const { return solutionValid_; }
  std::int32_t SolutionOrder() const { return solutionOrder_; }
  double Period() const { return period_; }
  double Rmse() const { return rmse_; }
  double Amplitude() const { return amplitude_; }
  double Uncertainty() const { return uncertainty_; }
  double SearchStep() const { return searchStep_; }
  std::int32_t SearchUnit() const { return searchUnit_; }
  double ReferenceEpoch() const { return epoch_; }
  double PhaseShift() const { return phaseShift_; }
  const LightcurvePointList& FittedCurve() const { return curve_; }
  // Each set's fitted zero point less the first set's; empty with one set.
  const std::vector<double>& ZeroPointOffsets() const { return zeroPointOffsets_; }
  int Processors() const { return processors_; }

 private:
  void OnFindPeriod();
  void StartSearch();
  void OnSearchFinished();
  void OnPeriodKeyUp();
  void OnRangeKeyUp(int id);
  void ShowSettings();
  void ShowStepSize();
  void UpdateLimitBoxes();
  void ReadLimitBoxes();
  void HandSolutionToLightcurve();
  // The note line: what the last search could not constrain and whether the period can be.
  void ShowNote();
  TrialFit TrialAt(double periodDays) const;

  PeriodTools& tools_;
  PeriodSearchSettings settings_;
  CMyEdit startEdit_, stopEdit_, stepsEdit_, periodEdit_;
  platform::ui::CComboBox orderList_, unitList_, threadsList_;
  platform::ui::CProgressCtrl progress_;
  platform::ui::CSliderCtrl slider_;
  int processors_ = 1;
  double epoch_ = 0, phaseShift_ = 0, searchStep_ = 0;
  std::int32_t searchUnit_ = 0;
  bool solutionValid_ = false;
  std::int32_t solutionOrder_ = 0;
  double period_ = 0, rmse_ = 0, amplitude_ = 0, uncertainty_ = 0;
  LightcurvePointList curve_;
  std::vector<double> zeroPointOffsets_;
  PeriodConstraint constraint_ = PeriodConstraint::kConstrained;
  // Of the last search, in days; whether it found any constrained period.
  double searchStop_ = 0, searchSpan_ = 0;
  bool foundNothing_ = false;
  std::int32_t steps_ = 0;  // of the running search
  std::unique_ptr<PeriodSearchRun> run_;
  int highestPercent_ = 0;
};
