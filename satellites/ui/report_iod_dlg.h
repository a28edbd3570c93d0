#pragma once
// CReportIODDlg: the "IOD Report" window (template 796, menu 819). It holds the IOD report text
// that the satellite tools read, edits the IOD settings' override texts and codes, rewrites the
// report with them, adds simulated errors, converts observations of other formats into IOD lines
// and back, and opens the TLE tools that read its text.

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

#include "foundation/ui/base_dialog.h"
#include "foundation/ui/my_rich_edit_ctrl.h"
#include "platform/ui/controls.h"
#include "reports/iod_line.h"
#include "satellites/iod_report_source.h"
#include "satellites/iod_source_format.h"
#include "satellites/tle_propagator_port.h"

struct ArtSatRequest;
class CFastTrackerResultsDlg;

// What the window reaches of the main window.
struct ReportIodLinks {
  // The TLE propagator, opened when it is closed; null when there is none.
  std::function<TlePropagatorPort*()> openPropagator;
  // The TLE Analysis windows, each opened with its flag set; a menu item stays greyed while its
  // opener is empty.
  std::function<void()> openInitialTle;      // "Initial TLE - Multi Range"
  std::function<void()> openFitTleRefine;    // "Refine TLE - Automatic"
  std::function<void()> openFitTleCustom;    // "Refine TLE - Custom"
  std::function<void()> openFitTleEvaluate;  // "Evaluate Observations"
  // The GNSS check: the online run (empty: the main dialog's service), the main window's log
  // (empty: the main dialog's) and the GNSS window, recreated to show the report just written.
  std::function<bool(ArtSatRequest&)> artSatCompute;
  std::function<void(std::string)> log;
  std::function<void()> showGnssReport;
  // "Find Matching ArtSat": the fast-tracker results window, opened when it is closed; null
  // when there is none. The item stays greyed while it is empty.
  std::function<CFastTrackerResultsDlg*()> fastTrackerResults;
};

class CReportIODDlg : public CBaseDialog, public IodReportSource {
 public:
  CReportIODDlg(platform::ui::CWnd* parent, ReportIodLinks links);
  ~CReportIODDlg() override;

  void DoDataExchange() override;
  bool OnInitDialog() override;

  // IodReportSource
  std::string ReportText() override;
  platform::WindowHandle BoxOwner() const override { return GetSafeHwnd(); }

  // The file becomes the loaded text and fills the text control; a file that cannot be read
  // shows the text loaded before.
  void LoadReportFile(std::string_view path);
  // The text control's text, CR LF line ends, as the whole file; false (after its box) when it
  // cannot be written.
  bool SaveReportText(std::string_view path);
  void UpdateOverrideControls();
  void AddSimulatedError(int mode, double amount);
  // GenerateTLE on this window, the TLE handed to the main window's propagator.
  void GenerateTle(bool fromFile, bool firstAndLast);
  // The window's observations of the format become the IOD report, shown here.
  void ConvertToIod(IodSourceFormat format);
  // The window's IOD observations become MPC 80-column lines, shown here.
  void ConvertIodToMpc1992();
  // "Evaluate Observations" of GNSS Analysis: the observations go to the online check
  // (report_iod_dlg_gnss.cpp).
  void EvaluateGnss();
  // Message 32850 of the check: the report and the GNSS window.
  void OnGnssResult(const ArtSatRequest& request);
  void WriteGnssCheckResults(const ArtSatRequest& request);
  bool GnssBusy() const { return gnssBusy_; }
  // "Find Matching ArtSat": the closest pair of observations becomes the results window's only
  // track, matched with satellites (report_iod_dlg_artsat.cpp).
  void FindMatchingArtSat();

  const IodReportSettings& Settings() const { return settings_; }
  const std::string& LoadedText() const { return loadedText_; }
  const ReportIodLinks& Links() const { return links_; }

 private:
  void FillCombos();
  void OnOverrideCheck(std::uint8_t& flag);
  void OnUpdateReport();
  void DisableUnbuiltCommands();
  void AddToolCommands();
  void AddGnssCommands();
  void GnssLog(std::string text) const;

  ReportIodLinks links_;
  IodReportSettings settings_{};
  std::string loadedText_;
  CMyRichEditCtrl text_;
  platform::ui::CComboBox condition_, behaviour_, timeUncertainty_, positionUncertainty_;
  // Set by the main thread when a check starts, cleared by the check's thread at its end.
  std::atomic<bool> gnssBusy_{false};
  std::thread gnssThread_;
};
