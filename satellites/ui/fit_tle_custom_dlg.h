#pragma once
// CFitTLECustomDlg: the "Fit TLE - Custom" window (template 856). The user syncs a pasted TLE,
// chooses for each mean element whether it is searched, its range and its steps, and starts
// the grid search on a worker thread over the IOD report window's observations.

#include <array>
#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "foundation/ui/my_dialog.h"
#include "foundation/ui/my_edit.h"
#include "foundation/ui/my_rich_edit_ctrl.h"
#include "satellites/custom_fit_settings.h"
#include "satellites/grid_fit.h"
#include "satellites/iod_report_source.h"
#include "satellites/sgp4_satellite.h"
#include "satellites/tle_propagator_port.h"

class CSkyloomDlg;

// What the window reaches of the main window.
struct FitTleCustomLinks {
  // The open IOD report window; null when it is closed.
  std::function<IodReportSource*()> reportWindow;
  // The TLE propagator, opened when it is closed; null when there is none.
  std::function<TlePropagatorPort*()> openPropagator;
};

class CFitTLECustomDlg : public CMyDialog, private GridFitSink {
 public:
  static constexpr int kPlacementVersionFitTleCustom = 0x20002;

  CFitTLECustomDlg(const CSkyloomDlg* main, FitTleCustomLinks links, platform::ui::CWnd* parent);
  ~CFitTLECustomDlg() override;

  bool OnInitDialog() override;
  void DoDataExchange() override;
  void OnDestroy() override;

  void SyncFromTle();
  void UpdateEnables();
  void UpdateIterationCount();

  const CustomFitSettings& Settings() const { return *settings_; }
  bool Running() const { return running_.load(); }
  bool Busy() const { return busy_.load(); }
  bool Synced() const { return synced_; }
  const Sgp4Satellite& SyncedTle() const { return syncedTle_; }
  const std::string& ResultLine2() const { return resultLine2_; }
  std::optional<double> BestRmse() const { return bestRmse_; }

 private:
  void OnStart();
  void OnToggle(int row);
  void OnReset(int row);
  void OnSyncFromResult();
  void OnCopyToPropagator();
  static void OnStepsKeyUp(platform::ui::CWnd* owner, int key, int repeat, unsigned flags);
  void ReadSteps();
  bool InputMatchesSync();
  bool CollectObservations();
  void StopSearch();
  void Log(std::string_view text, bool withTimestamp = true);

  void ShowProgressStatus(const GridFitProgress& progress);
  void ShowResult(double rmse, const Sgp4Satellite& result);
  void OnSearchEnded();

  // GridFitSink, on the worker thread
  bool AbortRequested() override { return abort_.load(); }
  void ShowProgress(const GridFitProgress& progress) override;
  void DeliverResult(double rmse, const Sgp4Satellite& result) override;
  void DeliverTiming(double totalMs, double subPassMs) override;
  void LogLine(std::string_view text) override;
  void ReportError(std::string_view text) override;

  const CSkyloomDlg* main_;
  FitTleCustomLinks links_;
  std::unique_ptr<CustomFitSettings> settings_;
  CMyRichEditCtrl input_, results_;
  std::array<CMyEdit, kGridElementCount> steps_;

  std::atomic<double> inputRmse_ = 0;
  std::optional<double> previousRmse_, bestRmse_;
  bool synced_ = false;
  std::string syncedLine1_, syncedLine2_, resultLine2_;
  Sgp4Satellite syncedTle_{};
  std::vector<TleFitObservation> observations_;
  std::vector<std::array<double, 3>> observerPositions_;

  std::atomic<bool> busy_ = false, running_ = false, abort_ = false;
  platform::WindowHandle self_, mainWindow_;
  std::thread worker_;
};
