#pragma once
// CInitialTLEDlg: the "Initial TLE - Adjustable Range Limits" window (template 858). It sweeps an
// assumed geocentric distance over the slant-range limits on a thread of its own, lists every
// refined TLE, plots them in the Multi Range Graph window and hands the best to the propagator.

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

#include "foundation/ui/my_rich_edit_ctrl.h"
#include "foundation/ui/resizing_dialog.h"
#include "satellites/generate_tle.h"
#include "satellites/initial_tle_settings.h"
#include "satellites/initial_tle_sweep.h"
#include "satellites/iod_report_source.h"
#include "satellites/tle_propagator_port.h"

class CGraphMultiRangeDlg;

// Message 32793: lParam unused, the result rides as the message's record (sent, waited for).
inline constexpr unsigned kMsgInitialTleResult = 32793;
// Message 32850: the sweep ended (posted); wParam the search it belongs to.
inline constexpr unsigned kMsgInitialTleCompleted = 32850;

// What the window reaches of the main window.
struct InitialTleLinks {
  // The IOD report window, null while it is closed.
  std::function<IodReportSource*()> reportWindow;
  // A new Multi Range Graph window in place of an open one, shown; and the open one, or null.
  std::function<CGraphMultiRangeDlg*()> newGraph;
  std::function<CGraphMultiRangeDlg*()> graph;
  // The TLE propagator, opened when it is closed; null when there is none.
  std::function<TlePropagatorPort*()> openPropagator;
  // A line of the main window's progress log.
  std::function<void(std::string_view)> mainLog;
  TleFromObservationsFn solve = DefaultTleFromObservations();
};

class CInitialTLEDlg : public CResizingDialog {
 public:
  static constexpr int kTemplate = 858;
  static constexpr int kPlacementVersion = 0x20000;
  static constexpr int kMin = 1327, kMax = 1328, kStep = 1329, kDefaults = 1478, kCopy = 1865,
                       kBegin = 1130, kLog = 1377;

  CInitialTLEDlg(platform::ui::CWnd* parent, InitialTleLinks links);
  // Aborts a running sweep and waits for its thread.
  ~CInitialTLEDlg() override;

  void DoDataExchange() override;
  bool OnInitDialog() override;
  // A window that goes stops its sweep first.
  void OnDestroy() override;

  void OnBeginSearch();
  void CopyToPropagator();
  void ShowSettings();
  void ReadAndSaveSettings();

  bool Running() const { return running_; }
  bool AbortRequested() const { return abort_; }
  double BestRmse() const { return bestRmse_; }
  const std::string& BestLine1() const { return bestLine1_; }
  const std::string& BestLine2() const { return bestLine2_; }
  const InitialTleSettings& Settings() const { return settings_; }

 private:
  class Sink;
  void OnDefaults();
  void StartSweep(InitialTleSweepInput input);
  void StopSweep();
  void OnSearchResult(const InitialTleResult& result);
  void OnSearchCompleted();
  void PlotResult(const InitialTleResult& result);
  void Log(std::string_view text, bool timestamped);

  InitialTleLinks links_;
  InitialTleSettings settings_;
  double bestRmse_ = -1.0;
  std::string bestLine1_ = "???", bestLine2_ = "???";
  std::atomic<bool> running_{false};
  std::atomic<bool> abort_{false};
  platform::WPARAM search_ = 0;
  std::thread thread_;
  CMyRichEditCtrl log_;
};
