#pragma once
// The main dialog's window: template 102 with menu 129. It runs the start-up stages, the menu
// commands of the built subsystems and the message hub of worker threads.

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "foundation/owned_ptr.h"
#include "foundation/ui/base_dialog.h"
#include "orbits/obs_linker_cmd_line.h"
#include "platform/message_box.h"
#include "reports/obs_record.h"
#include "review/track_observation_designations.h"
#include "shell/main_window_port.h"
#include "shell/skyloom_dlg.h"

class CPhotometryDlg;
class CALCDEFBrowserDlg;
class CCometPhotometryDlg;
class CPhemuPhotometryDlg;
class CPhotoMeasurementsDlg;
struct PhotoEntry;
class CProgressMainDlg;
struct WorkerNodeProgram;
class CManageWorkerNodesDlg;
class CConnectionLogDlg;
class CClusterStatusDlg;
class CViewNodeDlg;
struct NodeListing;
class CConfigLocalDlg;
class NodeLog;
class CObsLinkerDlg;
class CProgressDlg;
class CProgressGenericDlg;
class CProgressVizierDlg;
class CStatusDownloadObsDlg;
class CLogFileDlg;
class CSelectWindowDlg;
class CProgressComputeConfidenceDlg;
class CProgressResidualsDlg;
class CQualityAnalysisDlg;
class CProgressEvalThresholdsDlg;
class CSettingsImgDirDlg;
class CImageManagerDlg;
class COpenCLChooserDlg;
class CCheckUpdatesDlg;
class CCalibrateDlg;
class CLineFixerDlg;
class CCometLookupDlg;
class CCometICQSettingsDlg;
class CVariableStarsDlg;
class CSettingsVariableStarsDlg;
class CSOHODlg;
struct SohoCommandLineFailure;
class CCometObjectDlg;
class CObsCodesDlg;
class CPathFindOrbDlg;
class CSatIDDlg;
class CConfigReportDlg;
class CObservatoryDlg;
class CResizeImagesDlg;
class CDebayerDlg;
class CTestTargetDlg;
class CSettings2Dlg;
class CMergeImagesDlg;
class CAlignImagesDlg;
class CDrizzleDlg;
class CPlateSolveDlg;
class CPlateSolveProgressDlg;
class CSettingsStarCatalogDlg;
class CFilterTranslatorDlg;
class CCompStarsActiveDlg;
class CApplyTransformsDlg;
class CTransformResultsDlg;
class CAAVSOChartDlg;
class CAAVSOExportDlg;
class CStandardFieldsDlg;
class CGenerateTransformsDlg;
class CStdMagPairsDlg;
class CStdCoefficientsDlg;
struct PhotoSet;
class CCompStarFinderDlg;
class CPlotGraphDlg;
class CGraphResidualDlg;
class CImgStatsDlg;
class CImgStatsReportDlg;
class CEvalImagesReportDlg;
class CEvalImagesGraphDlg;
struct EvalResultSet;
class CImgViewerDlg;
class PluginRegistry;
class ProgramPluginServices;
class CPluginManagerDlg;
class CFrameValuesDlg;
class C3DViewerDlg;
class CDisplayStretchDlg;
class CChannelSelectDlg;
class CViewPOSSDlg;
class CKnownObjectsDlg;
class CObsListADESDlg;
class CStarInfoDlg;
class CObjectProfileDlg;
class CSkyCoverageDlg;
class CDatasetNavigatorDlg;
class CTrackViewerDlg;
class CTrackAstrometryDlg;
class CTrackCombineDlg;
class CTrackNavigatorDlg;
class CVerifyTrackDlg;
class CBlinkStacksDlg;
class CSnapshotViewerDlg;
class CSkyBkgndDlg;
class CFastTrackerResultsDlg;
class CFastTrackPosDlg;
class CTrackerMetaDataDlg;
class CLoadMPCORBDlg;
class CLoadMPCORBProgressDlg;
class CFilterKnownObjDlg;
class CObservationsDlg;
struct ObsRecord;
class CReportDlg;
class CExistingObservationsDlg;
class CDownloadObsDlg;
struct NeocpBatchLinks;
class CReportADESDlg;
class CSendReportDlg;
class CReportsSubmittedDlg;
class CSettingsArtSatMatchDlg;
class CReportIODDlg;
class CPlotSatSitesDlg;
class CSessionPlannerDlg;
class CLocationFavoritesDlg;
class CDecamManagerDlg;
class CTrackAnalysisDlg;
class CCalcDlg;
class CStatCollectorDlg;
class CGenStatsDlg;
class CPlotSatListDlg;
class CPlotSatDlg;
struct PlotSatTrack;
class CPlotSatTopMatchesDlg;
class CPlotSatLookupDlg;
class CPlotSatHeatmapDlg;
class CPlotSatCompareDlg;
class CTLEPropagatorDlg;
class CFitTLECustomDlg;
class CInitialTLEDlg;
class CGraphMultiRangeDlg;
class CFitTLEEvaluateDlg;
class CPlotSatGNSSDlg;
class CFitTLERefineDlg;
class CAutoRunDlg;
class CExpressModeDlg;
class CEvalThresholdsDlg;
class CEvalResultsDlg;
class CEvalImagesDlg;
class CBatchModeDlg;
class CSettingsBatchModeDlg;
namespace review {
class DatasetLauncher;
}
class CMonitorQueueDlg;
class CFindOrbOnlineResultDlg;
class CFindOrbViewElementsDlg;
class CFindOrbHandlerDlg;
class FindOrbInstanceChannel;
struct FindOrbInstanceLinks;
struct ApplyObjectLinks;
class CObjectRepositoriesDlg;
class CJPLInterfaceDlg;
class CJPLMajorBodyDlg;
class COrbitalElementsDlg;
class CSatMatchesDlg;
class CLinkResultsDlg;
struct EphemerisLinks;
struct OrbitRequestOrigin;
struct OrbitWindowLinks;
class CSettingsMonitorQueueDlg;
enum class ReportFormat;
struct KnownObjectFilterTarget;
struct TrackRecord;
struct VariableStar;
class ImageManagerRunPort;
struct StarStatRecord;
class RunDialogs;

class CSkyloomWnd : public CBaseDialog, public MainWindowPort {
 public:
  explicit CSkyloomWnd(CSkyloomDlg& main);
  ~CSkyloomWnd() override;

  CSkyloomDlg& Main() { return main_; }
  // Plug-ins: loaded at start-up, their menu items, mode 17 and the scripts' main-thread tasks.
  PluginRegistry& Plugins();
  void StartPlugins();
  void OpenPluginManager();
  CPluginManagerDlg* PluginManager() const { return pluginManager_.get(); }
  // Process exit code once the window has closed.
  int ExitCode() const { return exitCode_; }
  // True once both start-up ticks have run.
  bool StartupComplete() const { return startupComplete_; }

  // MainWindowPort
  platform::WindowHandle Handle() const override { return GetSafeHwnd(); }
  bool HasProgressLog() const override;
  void CloseProgressLog() override;
  void ShowProgressLogLine(std::string_view text, bool stamped, bool toFront) override;
  void BringProgressLogToFront() override;
  platform::WindowHandle EphemerisWindow(std::int32_t kind) const override;
  std::optional<std::vector<double>> PlannerRowJulianDates() const override;
  std::optional<double> ViewerEphemerisJulianDate() override;
  void OrbitRequestFailed() override;
  std::optional<std::vector<CatalogStar>> ActiveCompStars() const override;
  bool IsProgressCancelled() const override;
  void RelayoutNavigationBar() override;
  void ShowActiveObservatory() override;
  void ReportParametersLoaded() override;
  void RunStatusChanged() override;
  void EnableRunButtons(bool abort, bool pause) override;
  void ResetStatusWindow() override;
  void PostToAutoRun(platform::WPARAM stage, platform::LPARAM result) override;
  void ShowEvalThresholdsStep(int done, int total) override;
  void CloseEvalThresholdsProgress() override;
  void OpenEvalResults(std::span<const ThresholdStepResult> steps,
                       const EvalThresholdsSummary& summary) override;

  bool OnInitDialog() override;
  bool PreTranslateMessage(platform::Message& message) override;
  platform::LRESULT WindowProc(platform::Message& message) override;
  void OnTimer(int id) override;
  void OnClose() override;
  void OnCancel() override;
  void OnSize(int type, int cx, int cy) override;
  bool OnPaint(QPainter& painter) override;
  void OnInitMenuPopup(platform::ui::CMenu* popup, int index) override;

  void ApplyStartupShowState();
  void StartupStage1();
  void HandleCmdLineModes();
  // Modes 1, 101 and 201: the automatic run's window takes the command line.
  void HandleAutoRunCommandLine();
  // Mode 3: the file of argv[2] is added and viewed once added.
  void HandleCmdLineImgPreview();
  // Mode 18: the images of argv[2] are added and shown; the Known Objects window that the
  // viewer opens writes the CSV of argv[3]. The failure text when nothing started.
  std::optional<std::string> HandleCmdLineImgKnownObj();
  // The end of a command-line job: the program exits with the code.
  void EndCommandLineJob(int code) { EndProgram(code); }
  void ShowNavigationBar(bool show);
  // Built once; shown at the bottom-right corner (saved placement first), or hidden.
  void ShowStatusWindow(bool show);
  void ResetWindowPositions();
  // Resets the run (message 32827) and, with clearList, empties the image list (32857).
  void RequestReset(bool clearList);
  void UpdateAppearanceMenuChecks();
  void BuildWindowList();

  // Tool windows of the built subsystems.
  void OpenProgressWindow(bool open);
  void OnProgressWindow(int subCommand, platform::LPARAM value, const std::string* text);
  // A text answers 1 when the window is gone or was cancelled.
  platform::LRESULT OnVizierProgress(platform::WPARAM wParam, platform::LPARAM lParam,
                                     const std::string* text);
  void ShowDownloadStatus(bool open);
  void OpenLogWindow(const std::string* block);
  // The text in the log window, as a file's text.
  void ShowLogText(std::string_view text);
  void OpenComputeConfidenceProgress(bool open);
  void OpenResidualsProgress(bool open);
  // A new residual window in place of an open one, over the observation list.
  CQualityAnalysisDlg* OpenQualityAnalysis();
  void OpenImageDirectories();
  void CreateImageManager();
  // "Calibrate Images": a new Image Calibration window in place of an open one.
  void OpenCalibrate();
  void OpenLineFixer();
  // Destroys an open instance; a new one only with show.
  void OpenResizeImages(bool show, bool settingsOnly = false);
  // "Debayer Images": a new window in place of an open one.
  void OpenDebayer(bool settingsOnly = false);
  void CloseCalibrationWindows() override;
  void BringMainWindowToFront() override;
  // "Align Images": a new window in place of an open one.
  void OpenAlignImages(bool settingsOnly = false);
  // "Drizzle Images": a new window in place of an open one.
  void OpenDrizzleImages(bool settingsOnly = false);
  // "Inject Test Targets": a new Test Target Settings window in place of an open one.
  void OpenTestTargetSettings(bool settingsOnly = false);
  // The modal Shuffle Image Timestamps window; its result.
  int ShowShuffle(bool settingsOnly);
  // Whether a new run would close review windows or the observation list that are open.
  bool RunWouldCloseWindows() const;
  CTestTargetDlg* TestTargetSettingsWindow() const { return testTargetSettings_.get(); }
  // Command 32774: a new detection and tracking Settings window in place of an open one.
  void OpenDetectionSettings();
  // The open window, null when there is none.
  CSettings2Dlg* DetectionSettingsWindow() const;
  // "Merge Images": a new window in place of an open one.
  void OpenMergeImages();
  CMergeImagesDlg* MergeImagesWindow() const { return mergeImages_.get(); }
  // "Plate Solve Images": a new window in place of an open one.
  void OpenPlateSolve();
  // "Star Catalog": a new settings window in place of an open one.
  void OpenStarCatalogSettings();
  // Command 33822 and the star catalog's "Filter Translator..." button.
  void OpenFilterTranslator();
  CFilterTranslatorDlg* FilterTranslatorWindow() const;
  // The one comparison-star list of the program, made on first use and only hidden by closing.
  CCompStarsActiveDlg* OpenCompStarsActive();
  // The transform windows: a new one in place of an open one.
  CApplyTransformsDlg* OpenApplyTransforms();
  CApplyTransformsDlg* ApplyTransforms() const { return applyTransforms_.get(); }
  CTransformResultsDlg* OpenTransformResults();
  CTransformResultsDlg* TransformResults() const { return transformResults_.get(); }
  // The image viewer's "Download AAVSO chart...": the AAVSO Star Table window, made once, asked
  // for the first image's field.
  void DownloadAavsoChart();
  CAAVSOChartDlg* AavsoChart() const { return aavsoChart_.get(); }
  // "Export AA&VSO" of the photometry sets: a new export window set up from the first set.
  CAAVSOExportDlg* OpenAavsoExport(const PhotoSet& first);
  CAAVSOExportDlg* AavsoExport() const { return aavsoExport_.get(); }
  // The image viewer's "Standard Fields...": a new window in place of an open one.
  CStandardFieldsDlg* OpenStandardFields();
  CStandardFieldsDlg* StandardFields() const { return standardFields_.get(); }
  // The viewer's "Generate Transforms...", its pairs window and the coefficients window: each a
  // new window in place of an open one.
  CGenerateTransformsDlg* OpenGenerateTransforms();
  CGenerateTransformsDlg* GenerateTransforms() const { return generateTransforms_.get(); }
  CStdMagPairsDlg* StdMagPairs() const { return stdMagPairs_.get(); }
  CStdCoefficientsDlg* StdCoefficients() const { return stdCoefficients_.get(); }
  CCompStarsActiveDlg* CompStarsActive() const { return compStarsActive_.get(); }
  // The catalog star within 5 pixels of the position on the first frame into the active list,
  // opened when needed; false when none was added (each case says why).
  bool AddCatalogStarToActiveCompStars(double ra, double dec);
  // The viewer's "Find Comp Stars": made once, shown, raised, and a load started.
  CCompStarFinderDlg* OpenCompStarFinder();
  CCompStarFinderDlg* CompStarFinder() const { return compStarFinder_.get(); }
  // A new plot window in place of an open one; the image-statistics report fills it.
  CPlotGraphDlg* OpenPlotGraph();
  // Destroys an open median-residual window; a new one only with show.
  CGraphResidualDlg* OpenGraphResidual(bool show);
  // "Generate Stats for Current Image...": a new Image Statistics window in place of an open one.
  void OpenImgStats(platform::ui::CWnd* parent = nullptr);
  // A new hidden report window in place of the earlier one and the Median Residual window.
  CImgStatsReportDlg* NewImgStatsReport();
  // A new image viewer on the run's frames in place of an open one.
  CImgViewerDlg* OpenImageViewer();
  void CloseImageViewer();
  // The viewer's tool windows kept here (skyloom_wnd_display_tools.cpp): Frame Values, a new
  // one in place of an open one; Display Stretch, raised when open, else built; the Channel
  // Selector, a new one in place of an open one, or raised when open by ShowChannelSelect. Each
  // accessor is null while its window is closed.
  CFrameValuesDlg* OpenFrameValues();
  CFrameValuesDlg* FrameValues() const;
  CDisplayStretchDlg* OpenDisplayStretch();
  CDisplayStretchDlg* DisplayStretchWindow() const;
  CChannelSelectDlg* OpenChannelSelect();
  CChannelSelectDlg* ShowChannelSelect();
  CChannelSelectDlg* ChannelSelector() const;
  // The 3D viewer, a new one in place of an open one (skyloom_wnd_3d_viewer.cpp); null while
  // it is closed.
  C3DViewerDlg* Open3DViewer();
  C3DViewerDlg* ThreeDViewer() const;
  // The sky-survey window (skyloom_wnd_survey.cpp): a new one in place of an open one, which
  // ends its download first; null while there is none or its user closed it.
  CViewPOSSDlg* OpenViewPoss();
  CViewPOSSDlg* ViewPossWindow() const;
  void CloseViewPoss();
  // Runs on every new sky-survey window before its download starts (tests: the helper's folder
  // and time limit).
  void SetViewPossSetup(std::function<void(CViewPOSSDlg&)> setup) {
    viewPossSetup_ = std::move(setup);
  }
  // Message 32809: code 1 remembers the viewer's Large View and switches it off, code 2
  // restores it; both open the viewer when there is none. Other codes are not handled here.
  bool HoldViewerLargeView(int code);
  // A new Known Objects window in place of an open one (skyloom_wnd_known_objects.cpp).
  CKnownObjectsDlg* OpenKnownObjects();
  CKnownObjectsDlg* KnownObjects() const { return knownObjects_.get(); }
  // The observation list window, built once and shown (skyloom_wnd_obs_list.cpp); "Load
  // Observations" also runs its load command. A processing reset closes the window unless its
  // setting keeps it open; in interactive use the rows of a closed list come back with the
  // window.
  CObsListADESDlg* OpenObsList();
  CObsListADESDlg* ObsList() const { return obsList_.get(); }
  // The text form of observations, built once and shown (skyloom_wnd_tracks.cpp).
  CExistingObservationsDlg* OpenExistingObservations();
  // What the NEOCP jobs of the text form ask of this window (skyloom_wnd_repositories.cpp).
  NeocpBatchLinks NeocpJobLinks();
  CExistingObservationsDlg* ExistingObservations() const { return existingObservations_.get(); }
  void OnLoadObservations();
  void CloseObsListForReset();
  // An accepted submission empties the list when its setting asks for that.
  void ResetObsListAfterSubmission();
  // A new track navigator on the first frame's tracks in place of an open one
  // (skyloom_wnd_tracks.cpp).
  CTrackNavigatorDlg* OpenTrackNavigator();
  // The Track - Combine and Track - Positions windows on the navigator's track, each opened
  // when it is not.
  void ShowTrackCombine();
  void ShowTrackPositions();
  // The navigator with the other review windows, closed together.
  void CloseTrackNavigator();
  // The Verify Track window destroyed (a running measurement delivers first) and, with create,
  // a new one; the Blink Stacks window and the Snapshot Viewer, each built when missing; all
  // three closed together (skyloom_wnd_verify.cpp).
  CVerifyTrackDlg* ShowVerifyTrack(bool create);
  CBlinkStacksDlg* OpenBlinkStacks();
  CSnapshotViewerDlg* OpenSnapshotViewer();
  void CloseVerifyWindows();
  // Message 32809 not handled by HoldViewerLargeView: wParam 0 opens a new verify window, a
  // record is shown by the verify window (opened when missing).
  void OnVerifyTrackMessage(platform::WPARAM record, platform::LPARAM number);
  CVerifyTrackDlg* VerifyTrack() const { return verifyTrack_.get(); }
  CBlinkStacksDlg* BlinkStacks() const { return blinkStacks_.get(); }
  CSnapshotViewerDlg* SnapshotViewer() const { return snapshotViewer_.get(); }
  // "Modify Sky Computation": a new Sky Background Computation window in place of an open one
  // (skyloom_wnd_sky_bkgnd.cpp).
  CSkyBkgndDlg* OpenSkyBackground();
  CSkyBkgndDlg* SkyBackground() const { return skyBkgnd_.get(); }
  // A new Fast Tracker Results window on the main dialog's fast tracks in place of an open one,
  // and the Track - Positions window it fills, built when missing; closed together
  // (skyloom_wnd_fast_tracks.cpp).
  CFastTrackerResultsDlg* OpenFastTrackerResults();
  CFastTrackPosDlg* OpenFastTrackPositions();
  void CloseFastTrackWindows();
  CFastTrackerResultsDlg* FastTrackerResults() const { return fastTrackerResults_.get(); }
  CFastTrackPosDlg* FastTrackPositions() const { return fastTrackPositions_.get(); }
  // A new Track File Information window on the current track list in place of an open one.
  CTrackerMetaDataDlg* OpenTrackerMetaData();
  // The one Star Information window, built on first use, shown and raised.
  CStarInfoDlg* OpenStarInfo();
  // The one Object Profile window, built on first use, shown and raised; its refresh asks the
  // viewer (skyloom_wnd_object_profile.cpp).
  CObjectProfileDlg* OpenObjectProfile();
  // Null while there is none or its user closed it.
  CObjectProfileDlg* ObjectProfile() const;
  // The one Sky Coverage Plot window, built on first use and shown; the dataset navigator
  // feeds it (skyloom_wnd_sky_coverage.cpp). Null while there is none or its user closed it.
  CSkyCoverageDlg* OpenSkyCoverage();
  CSkyCoverageDlg* SkyCoverage() const;
  // "Dataset Navigator": a new navigator in place of an open one; the track viewer it opens on
  // the selected dataset, built when it is not open (skyloom_wnd_dataset_navigator.cpp). Each
  // accessor is null while there is none.
  CDatasetNavigatorDlg* OpenDatasetNavigator();
  CDatasetNavigatorDlg* DatasetNavigator() const;
  CTrackViewerDlg* OpenTrackViewer();
  CTrackViewerDlg* TrackViewer() const { return trackViewer_.get(); }
  // Shows the catalog star or variable star at an image pixel; false when there is none.
  bool ShowStarInfoAtPixel(double x, double y, std::span<const VariableStar> variables = {});
  // The "Evaluate Thresholds" command: its checks of the image set, then a new Evaluate
  // Thresholds window in place of an open one (skyloom_wnd_eval_thresholds.cpp).
  void OnEvaluateThresholds();
  CEvalThresholdsDlg* OpenEvalThresholds();
  CEvalThresholdsDlg* EvalThresholds() const { return evalThresholds_.get(); }
  CEvalResultsDlg* EvalResults() const { return evalResults_.get(); }
  // What the Evaluate Thresholds window shows as the injected speed (arcseconds per minute).
  void SetDefaultInjectedSpeedSource(std::function<double()> source) {
    defaultInjectedSpeed_ = std::move(source);
  }
  // The image evaluation's windows (skyloom_wnd_eval_images.cpp): message 32832 kind 0 opens
  // a new report in place of an open one; kind 1 hands it a result set, which is dropped
  // without a report. The open report, null while there is none.
  CEvalImagesReportDlg* OpenEvalImagesReport();
  CEvalImagesReportDlg* EvalImagesReport() const;
  // The graph of an evaluation of at least 3 images, fed after the report; null otherwise.
  CEvalImagesGraphDlg* EvalImagesGraph() const;
  // The Evaluate Images window (menu 33623), a new one in place of an open one.
  CEvalImagesDlg* OpenEvalImages();
  CEvalImagesDlg* EvalImages() const { return evalImages_.get(); }
  // The known-object database window (menu 32863, message 32858), a new one in place of an
  // open one; its load progress window (message 32773); the known-object filter window
  // (skyloom_wnd_known_objects.cpp).
  CLoadMPCORBDlg* OpenKnownObjectDatabase();
  void OpenElementProgressWindow(bool open);
  CFilterKnownObjDlg* OpenFilterKnownObjects(KnownObjectFilterTarget target);
  // The Observations -- Single Target window, built once and kept; an observation shown in the
  // viewer on its own image, on its per-image offsets or along its motion, with its texts in
  // the observation box (skyloom_wnd_show_observation.cpp).
  // Without show a missing window is built hidden and an open one is left as it is.
  CObservationsDlg* OpenObservations(bool show = true);
  CObservationsDlg* Observations() const { return observations_.get(); }
  void ShowObservationImages(const ObsRecord& record, int stackSource);
  void ShowObservationStack(const ObsRecord& record, int stackSource);
  void ShowObservationInViewer(const ObsRecord& record, const ObsRecord* neighbour,
                               int stackSource = 4);
  // The report windows, each a new one in place of an open one of its kind; the send window
  // for the report of the format; "View MPC Reports" (skyloom_wnd_reports.cpp).
  CReportDlg* OpenReportMpc1992();
  CReportADESDlg* OpenReportAdes();
  CSendReportDlg* OpenSendReport(ReportFormat format);
  CReportsSubmittedDlg* OpenSubmittedReports();
  // A written report in a new report window of its format; false when it cannot be opened.
  bool ShowReport(ReportFormat format, std::string_view text);
  // The menu's way back to a dismissed report: the kept window with its text, else an empty one.
  void ShowReportWindow(ReportFormat format);
  // The ArtSat Match Configuration window: an open one is destroyed; a new one only with open
  // (skyloom_wnd_satellites.cpp).
  CSettingsArtSatMatchDlg* OpenArtSatMatchSettings(bool open = true);
  // The IOD report window, built when it is not open and shown; without show an open one is
  // closed. The Sites.txt window: an open one is destroyed; a new one only with open
  // (skyloom_wnd_report_iod.cpp).
  CReportIODDlg* OpenReportIod(bool show = true);
  CPlotSatSitesDlg* OpenSitesFile(bool open = true);
  // A new GNSS evaluation window in place of an open one, showing the last GNSS check.
  CPlotSatGNSSDlg* OpenGnssEvaluation();
  // The written IOD report file in the report window (opened when missing).
  void ShowIodReport(std::string_view path);
  // "Session Planner": a new window in place of an open one (skyloom_wnd_session_planner.cpp).
  CSessionPlannerDlg* OpenSessionPlanner();
  // The open planner, null while it is closed.
  CSessionPlannerDlg* SessionPlanner() const;
  // The image viewer's "View Favorites": a new window in place of an open one; "Add to
  // Favorites" bookmarks the viewer's centre in it (skyloom_wnd_location_favorites.cpp).
  CLocationFavoritesDlg* OpenLocationFavorites();
  CLocationFavoritesDlg* LocationFavorites() const;
  void AddViewerCentreToFavorites();
  CDecamManagerDlg* DecamManager() const;
  CTrackAnalysisDlg* TrackAnalysis() const;
  CStatCollectorDlg* StatCollector() const;
  // Command 32946: a new "Generate Discovery Statistics" window in place of an open one.
  CGenStatsDlg* OpenGenStats();
  CGenStatsDlg* GenStats() const;
  // The open calculator of a "Calculators" command, or null.
  CCalcDlg* Calculator(int command) const;
  // The Satellite List and Top Matches windows, each a new one in place of an open one; their
  // fillers are the satellite plot and the fast-tracker results (skyloom_wnd_sat_lists.cpp).
  CPlotSatListDlg* OpenPlotSatList();
  CPlotSatTopMatchesDlg* OpenPlotSatTopMatches();
  // "Satellite Lookup", the heat-map window and the TLE comparison, each a new one in place of
  // an open one; their queries and viewer moves go through satPlotHooks
  // (skyloom_wnd_sat_lookup.cpp).
  CPlotSatLookupDlg* OpenPlotSatLookup();
  CPlotSatHeatmapDlg* OpenPlotSatHeatmap();
  CPlotSatCompareDlg* OpenPlotSatCompare();
  void ClosePlotSatCompare();
  // What the satellite plot window offers the lookup, heat-map and comparison windows; each
  // member is set by the plot while it is open.
  struct SatPlotHooks {
    std::function<void()> openPlot;         // opens the satellite plot window when it is closed
    std::function<void()> startTrackQuery;  // the Satellite List's "Attach to Satellite Viewer"
    std::function<void(int slot)> startListQuery;
    std::function<void(int slot)> startHeatmapQuery;
    std::function<void()> redrawViewer;
    std::function<void(double time)> moveViewerToTime;
  } satPlotHooks;
  // The TLE propagator, built when it is not open (skyloom_wnd_tle_propagator.cpp).
  CTLEPropagatorDlg* OpenTlePropagator();
  // "Satellite Viewer": the satellite plot, built when it is not open (skyloom_wnd_plot_sat.cpp).
  CPlotSatDlg* OpenPlotSat();
  // The open satellite plot, null while it is closed.
  CPlotSatDlg* PlotSat() const;
  // The TLE comparison window of two plotted tracks, and its closing; set by that window's code.
  std::function<void(const PlotSatTrack&, const PlotSatTrack&)> plotSatCompareHook;
  std::function<void()> plotSatCompareCloseHook;
  // What the plot offers the lookup and heat-map windows that it has built.
  void InstallSatPlotHooks();
  // "Refine TLE - Custom": a new Fit TLE - Custom window in place of an open one
  // (skyloom_wnd_fit_tle_custom.cpp).
  CFitTLECustomDlg* OpenFitTleCustom();
  // The IOD report window's "Initial TLE - Multi Range", "Evaluate Observations" and "Refine
  // TLE - Automatic": each a new window in place of an open one; the Multi Range Graph window
  // that a search replaces (skyloom_wnd_tle_tools.cpp).
  CInitialTLEDlg* OpenInitialTle();
  CFitTLEEvaluateDlg* OpenFitTleEvaluate();
  CFitTLERefineDlg* OpenFitTleRefine();
  CGraphMultiRangeDlg* OpenGraphMultiRange();
  // Null while the window is closed.
  CInitialTLEDlg* InitialTle() const;
  CFitTLEEvaluateDlg* FitTleEvaluate() const;
  CFitTLERefineDlg* FitTleRefine() const;
  CGraphMultiRangeDlg* GraphMultiRange() const;
  // Corner 0 top-left or 3 bottom-right of the client area, moved in by dx, dy. Unless force
  // is set, a window with a saved placement stays where that put it.
  void PlaceToolWindow(CMyDialog* window, int corner, int dx, int dy, bool force);

  CProgressMainDlg* StatusWindow() const { return status_.get(); }
  CProgressDlg* ProgressLog() const { return progressLog_.get(); }
  CProgressGenericDlg* GenericProgress() const { return generic_.get(); }
  CProgressVizierDlg* VizierProgress() const { return vizier_.get(); }
  CStatusDownloadObsDlg* DownloadStatus() const { return downloadStatus_.get(); }
  CLogFileDlg* LogWindow() const { return logWindow_.get(); }
  CSelectWindowDlg* NavigationBar() const { return navigationBar_.get(); }
  CProgressComputeConfidenceDlg* ComputeConfidenceProgress() const {
    return computeConfidence_.get();
  }
  CProgressResidualsDlg* ResidualsProgress() const { return residuals_.get(); }
  CQualityAnalysisDlg* QualityAnalysis() const { return qualityAnalysis_.get(); }
  CProgressEvalThresholdsDlg* EvalThresholdsProgress() const {
    return evalThresholdsProgress_.get();
  }
  CSettingsImgDirDlg* ImageDirectories() const { return imageDirectories_.get(); }
  CImageManagerDlg* ImageManager() const { return imageManager_.get(); }
  CClusterStatusDlg* ClusterStatus() const { return clusterStatus_.get(); }
  CViewNodeDlg* ViewNode() const { return viewNode_.get(); }
  COpenCLChooserDlg* OpenCLChooser() const { return openClChooser_.get(); }
  CCheckUpdatesDlg* CheckUpdates() const { return checkUpdates_.get(); }
  CCalibrateDlg* Calibrate() const { return calibrate_.get(); }
  CLineFixerDlg* LineFixer() const { return lineFixer_.get(); }
  CObsCodesDlg* ObsCodes() const { return obsCodes_.get(); }
  CPathFindOrbDlg* FindOrbConfigWindow() const { return findOrbConfig_.get(); }
  CSatIDDlg* SatIdSettingsWindow() const { return satIdSettings_.get(); }
  CConfigReportDlg* ReportParameters() const { return configReport_.get(); }
  CObservatoryDlg* Observatories() const { return observatories_.get(); }
  CResizeImagesDlg* ResizeImages() const { return resizeImages_.get(); }
  CDebayerDlg* Debayer() const { return debayer_.get(); }
  CAlignImagesDlg* AlignImages() const { return alignImages_.get(); }
  CDrizzleDlg* DrizzleImages() const { return drizzleImages_.get(); }
  CPlateSolveDlg* PlateSolve() const { return plateSolve_.get(); }
  CPlateSolveProgressDlg* PlateSolveProgress() const { return plateSolveProgress_.get(); }
  CSettingsStarCatalogDlg* StarCatalogSettings() const { return starCatalog_.get(); }
  CPlotGraphDlg* PlotGraph() const { return plotGraph_.get(); }
  CGraphResidualDlg* GraphResidual() const { return graphResidual_.get(); }
  CImgStatsDlg* ImgStats() const { return imgStats_.get(); }
  CImgStatsReportDlg* ImgStatsReport() const { return imgStatsReport_.get(); }
  CImgViewerDlg* ImageViewer() const { return imageViewer_.get(); }
  CStarInfoDlg* StarInfo() const { return starInfo_.get(); }
  CTrackNavigatorDlg* TrackNavigator() const { return trackNavigator_.get(); }
  CTrackCombineDlg* TrackCombine() const { return trackCombine_.get(); }
  CTrackAstrometryDlg* TrackPositions() const { return trackPositions_.get(); }
  CTrackerMetaDataDlg* TrackerMetaData() const { return trackerMetaData_.get(); }
  CLoadMPCORBDlg* KnownObjectDatabase() const { return knownObjectDatabase_.get(); }
  CLoadMPCORBProgressDlg* ElementProgressWindow() const { return elementProgressWindow_.get(); }
  CFilterKnownObjDlg* FilterKnownObjects() const { return filterKnownObjects_.get(); }
  CReportDlg* ReportMpc1992() const { return reportMpc1992_.get(); }
  CReportADESDlg* ReportAdes() const { return reportAdes_.get(); }
  CSendReportDlg* SendReport() const { return sendReport_.get(); }
  CReportsSubmittedDlg* SubmittedReports() const { return submittedReports_.get(); }
  CSettingsArtSatMatchDlg* ArtSatMatchSettingsDlg() const { return artSatMatchSettings_.get(); }
  // Null while the window is closed.
  CReportIODDlg* ReportIod() const;
  CPlotSatSitesDlg* SitesFile() const;
  CPlotSatGNSSDlg* GnssEvaluation() const;
  CPlotSatListDlg* PlotSatList() const { return plotSatList_.get(); }
  CPlotSatTopMatchesDlg* PlotSatTopMatches() const { return plotSatTopMatches_.get(); }
  CPlotSatLookupDlg* PlotSatLookup() const;
  CPlotSatHeatmapDlg* PlotSatHeatmap() const;
  CPlotSatCompareDlg* PlotSatCompare() const;
  CTLEPropagatorDlg* TlePropagator() const { return tlePropagator_.get(); }
  CFitTLECustomDlg* FitTleCustom() const;
  // The one automatic-run window, built hidden at start-up and kept (skyloom_wnd_auto_run.cpp).
  CAutoRunDlg* AutoRun();
  // "&Auto Run": shows it for editing.
  CAutoRunDlg* OpenAutoRun();
  // The one express-mode window, built (hidden) when missing; shown only with show. Menu
  // 32950 and F4 show it.
  CExpressModeDlg* OpenExpressMode(bool show);
  CExpressModeDlg* ExpressMode() const { return expressMode_.get(); }

 private:
  // Commands of the observation list's context menu carried out on this side.
  void FindObservationInTrackNavigator(CObsListADESDlg& list);
  CObsListADESDlg* OpenObsListWindow();
  bool KeepsClosedObsListRows() const;
  // The rows of the list about to go, when they are kept.
  void KeepObsListRows();
  void ModifyListObservation(CObsListADESDlg& list);
  // The open navigator, null when there is none.
  CTrackNavigatorDlg* LiveTrackNavigator() const;
  // The navigator's selected track, else the track of its first row.
  TrackRecord* NavigatorTrack() const;
  // The file path of the image manager's first entry; empty without one.
  std::string FirstImagePath() const;
  void RegisterCommands();
  void EnableBuiltCommands();
  void SetColorScheme(int scheme);
  void SetTextBoxFontSize(int size);
  void SetListFontHeight(int height);
  void ReapplyAppearance();
  void SetNavigationBarSize(int size);
  void SetNavigationBarVisible(bool visible);
  void OnDynamicMenuCommand(int id);
  void PlaceToolWindowAt(CMyDialog* window, int x, int y);
  // Boxes go to standard error and the automatic-run log instead of waiting for a click.
  void InstallUnattendedBoxes();
  void CommandLineFailure(std::string_view caption, std::string_view text, int exitCode);
  std::optional<SohoCommandLineFailure> HandleCmdLine_SOHO();
  // The run's messages (skyloom_wnd_run.cpp); false for any other message.
  bool OnRunMessage(platform::Message& message);
  // The plate-solve log and the end of a plate-solve run (skyloom_wnd_plate_solve.cpp).
  void OnPlateSolveLog(platform::Message& message);
  void OnViewTracks();
  std::unique_ptr<CObservationsDlg> MakeObservations();
  // The image-statistics report's records for the median-residual map (skyloom_wnd_charts.cpp).
  const std::vector<StarStatRecord>* StatsReportRecords() const;
  // Message 32832 kinds 0 and 1; the sets the report holds, null without one.
  void OnEvalImagesResult(const platform::Message& message);
  void AddEvalResultSet(const std::shared_ptr<EvalResultSet>& set);
  void OpenEvalImagesGraph();
  const std::vector<EvalResultSet>* EvalReportSets() const;
  bool StartRunModeMessage(unsigned id);
  void RegisterRunCommands();
  void RegisterAutoRunCommands();
  void RegisterSetToolCommands();
  void RegisterLegacyToolCommands();
  // Command-line modes 4 to 6: loads the track file with its images; the reason it cannot.
  std::optional<std::string> HandleTrackFileJob();
  // After the navigator rated and matched the job's tracks: mode 4 writes their counts and
  // ends, modes 5 and 6 load the star catalog for their observations.
  void FinishTrackFileJob();
  // The job's first catalog load ended: modes 5 and 6 make their observations from here.
  void OnTrackFileJobCatalog(bool loaded);
  void OpenStatCollector();
  void RegisterCalculatorCommands();
  // The automatic-run settings' bits for the first show state; none when unreadable.
  std::optional<int> LoadAutoRunOptions();
  void InstallRunPorts();
  void ConnectImageViewer();
  // The image manager's filter selection feeds the channel selector from the viewer.
  void ConnectChannelFeed();
  void RedrawImageViewer();
  void RemoveRunPorts();
  void RefreshStatusWindow();
  void EndRunJob();
  void EndProgram(int exitCode);
  void StartWorkerNodeMode();

  CSkyloomDlg& main_;
  int exitCode_ = 0;
  bool startupComplete_ = false;
  // A window manager maximises later than it is asked to; stage 1 places windows on the
  // maximised client area, so it waits for that size (up to a limit; an X server without a
  // window manager never maximises).
  bool shownSizePending_ = false;
  std::chrono::steady_clock::time_point shownAt_;
  platform::ui::Rect unshownClient_;
  std::optional<platform::MessageBoxHandler> interactiveBoxes_;  // replaced in hidden mode
  OwnedPtr<ImageManagerRunPort> imageSetPort_;
  OwnedPtr<RunDialogs> runDialogs_;
  std::atomic<bool> statusRefreshPosted_{false};
  OwnedPtr<CSelectWindowDlg> navigationBar_;
  OwnedPtr<CProgressMainDlg> status_;
  OwnedPtr<WorkerNodeProgram> workerNode_;  // command-line mode 2
  OwnedPtr<CManageWorkerNodesDlg> manageWorkerNodes_;
  OwnedPtr<CConnectionLogDlg> connectionLog_;
  OwnedPtr<CConfigLocalDlg> configLocal_;
  // The requests of this instance to worker nodes; shared with the request threads.
  std::shared_ptr<NodeLog> clusterLog_;
  OwnedPtr<CClusterStatusDlg> clusterStatus_;
  OwnedPtr<CViewNodeDlg> viewNode_;
  std::shared_ptr<NodeLog> ClusterLog();
  void OnNodeLogLine(const std::string& line);
  // A tracker run handed to the cluster: a new status window for it.
  void OpenClusterStatus();
  void OnNodeListing(const NodeListing& listing);
  OwnedPtr<CProgressDlg> progressLog_;
  OwnedPtr<CProgressGenericDlg> generic_;
  OwnedPtr<CProgressVizierDlg> vizier_;
  OwnedPtr<CStatusDownloadObsDlg> downloadStatus_;
  OwnedPtr<CLogFileDlg> logWindow_;
  OwnedPtr<CProgressComputeConfidenceDlg> computeConfidence_;
  OwnedPtr<CProgressResidualsDlg> residuals_;
  OwnedPtr<CQualityAnalysisDlg> qualityAnalysis_;
  OwnedPtr<CProgressEvalThresholdsDlg> evalThresholdsProgress_;
  OwnedPtr<CSettingsImgDirDlg> imageDirectories_;
  OwnedPtr<CImageManagerDlg> imageManager_;
  std::unique_ptr<COpenCLChooserDlg> openClChooser_;  // its destructor waits for a self-test
  std::unique_ptr<CCheckUpdatesDlg> checkUpdates_;
  OwnedPtr<CCalibrateDlg> calibrate_;
  OwnedPtr<CLineFixerDlg> lineFixer_;
  std::unique_ptr<CObsCodesDlg> obsCodes_;
  std::unique_ptr<CPathFindOrbDlg> findOrbConfig_;
  std::unique_ptr<CSatIDDlg> satIdSettings_;
  std::unique_ptr<CConfigReportDlg> configReport_;
  std::unique_ptr<CObservatoryDlg> observatories_;
  OwnedPtr<CResizeImagesDlg> resizeImages_;
  OwnedPtr<CDebayerDlg> debayer_;
  OwnedPtr<CTestTargetDlg> testTargetSettings_;
  OwnedPtr<CSettings2Dlg> detectionSettings_;  // edits main_.mainSettings in place
  OwnedPtr<CMergeImagesDlg> mergeImages_;
  OwnedPtr<CAlignImagesDlg> alignImages_;
  OwnedPtr<CDrizzleDlg> drizzleImages_;
  OwnedPtr<CPlateSolveProgressDlg> plateSolveProgress_;
  OwnedPtr<CPlateSolveDlg> plateSolve_;
  OwnedPtr<CSettingsStarCatalogDlg> starCatalog_;
  OwnedPtr<CFilterTranslatorDlg> filterTranslator_;
  OwnedPtr<CCompStarsActiveDlg> compStarsActive_;
  OwnedPtr<CApplyTransformsDlg> applyTransforms_;
  OwnedPtr<CTransformResultsDlg> transformResults_;
  OwnedPtr<CAAVSOChartDlg> aavsoChart_;
  OwnedPtr<CAAVSOExportDlg> aavsoExport_;
  OwnedPtr<CStandardFieldsDlg> standardFields_;
  OwnedPtr<CGenerateTransformsDlg> generateTransforms_;
  OwnedPtr<CStdMagPairsDlg> stdMagPairs_;
  OwnedPtr<CStdCoefficientsDlg> stdCoefficients_;
  OwnedPtr<CCompStarFinderDlg> compStarFinder_;
  OwnedPtr<CPlotGraphDlg> plotGraph_;
  OwnedPtr<CGraphResidualDlg> graphResidual_;
  OwnedPtr<CImgStatsReportDlg> imgStatsReport_;
  OwnedPtr<CImgStatsDlg> imgStats_;  // its threads end before the report goes
  // The image evaluation's report; it reads the image manager.
  OwnedPtr<CEvalImagesReportDlg> evalImagesReport_;
  OwnedPtr<CEvalImagesGraphDlg> evalImagesGraph_;
  // The viewer reads them while drawing: they go after it.
  OwnedPtr<CFrameValuesDlg> frameValues_;
  OwnedPtr<CDisplayStretchDlg> displayStretch_;
  OwnedPtr<CChannelSelectDlg> channelSelect_;
  OwnedPtr<CViewPOSSDlg> viewPoss_;
  std::function<void(CViewPOSSDlg&)> viewPossSetup_;
  OwnedPtr<CImgViewerDlg> imageViewer_;
  OwnedPtr<ProgramPluginServices> pluginServices_;
  OwnedPtr<PluginRegistry> plugins_;
  OwnedPtr<CPluginManagerDlg> pluginManager_;
  bool scriptEndsProgram_ = false;
  OwnedPtr<C3DViewerDlg> threeDViewer_;  // reads the viewer's panels: goes first
  bool largeViewHeld_ = false;
  OwnedPtr<CKnownObjectsDlg> knownObjects_;  // the viewer reads it while drawing
  OwnedPtr<CObsListADESDlg> obsList_;
  ObsRecordList closedObsListRows_;  // of the list a reset or its user closed
  OwnedPtr<CExistingObservationsDlg> existingObservations_;
  OwnedPtr<CStarInfoDlg> starInfo_;
  OwnedPtr<CObjectProfileDlg> objectProfile_;  // asks the viewer: goes first
  OwnedPtr<CSkyCoverageDlg> skyCoverage_;
  // The navigator reaches the viewer and the plot: it goes first.
  OwnedPtr<CTrackViewerDlg> trackViewer_;
  OwnedPtr<CDatasetNavigatorDlg> datasetNavigator_;
  OwnedPtr<CTrackNavigatorDlg> trackNavigator_;  // goes before the viewer it centres
  // They ask the navigator for their track: they go first.
  OwnedPtr<CTrackCombineDlg> trackCombine_;
  OwnedPtr<CTrackAstrometryDlg> trackPositions_;
  OwnedPtr<CFastTrackerResultsDlg> fastTrackerResults_;
  OwnedPtr<CFastTrackPosDlg> fastTrackPositions_;  // asks the results window: goes first
  OwnedPtr<CTrackerMetaDataDlg> trackerMetaData_;
  std::unique_ptr<CLoadMPCORBDlg> knownObjectDatabase_;
  OwnedPtr<CLoadMPCORBProgressDlg> elementProgressWindow_;
  std::unique_ptr<CFilterKnownObjDlg> filterKnownObjects_;
  OwnedPtr<CObservationsDlg> observations_;  // goes before the viewer it labels
  OwnedPtr<CReportDlg> reportMpc1992_;
  OwnedPtr<CReportADESDlg> reportAdes_;
  OwnedPtr<CSendReportDlg> sendReport_;  // reads the report windows: it goes first
  OwnedPtr<CReportsSubmittedDlg> submittedReports_;
  OwnedPtr<CSettingsArtSatMatchDlg> artSatMatchSettings_;
  OwnedPtr<CPlotSatGNSSDlg> gnssEvaluation_;  // the report window's check opens it
  OwnedPtr<CReportIODDlg> reportIod_;
  OwnedPtr<CPlotSatSitesDlg> satSites_;
  OwnedPtr<CSessionPlannerDlg> sessionPlanner_;
  OwnedPtr<CLocationFavoritesDlg> locationFavorites_;
  OwnedPtr<CDecamManagerDlg> decamManager_;
  OwnedPtr<CTrackAnalysisDlg> trackAnalysis_;
  OwnedPtr<CStatCollectorDlg> statCollector_;
  OwnedPtr<CGenStatsDlg> genStats_;
  std::map<int, std::unique_ptr<CCalcDlg>> calculators_;
  OwnedPtr<CPlotSatListDlg> plotSatList_;
  OwnedPtr<CPlotSatDlg> plotSat_;
  OwnedPtr<CPlotSatTopMatchesDlg> plotSatTopMatches_;
  OwnedPtr<CPlotSatLookupDlg> plotSatLookup_;
  OwnedPtr<CPlotSatHeatmapDlg> plotSatHeatmap_;
  OwnedPtr<CPlotSatCompareDlg> plotSatCompare_;
  OwnedPtr<CTLEPropagatorDlg> tlePropagator_;  // hands its runs to the image manager
  OwnedPtr<CFitTLECustomDlg> fitTleCustom_;    // reads the IOD report window
  // They read the report window and feed the propagator and the graph: they go first.
  OwnedPtr<CGraphMultiRangeDlg> graphMultiRange_;
  OwnedPtr<CInitialTLEDlg> initialTle_;
  OwnedPtr<CFitTLEEvaluateDlg> fitTleEvaluate_;
  OwnedPtr<CFitTLERefineDlg> fitTleRefine_;
  TrkSubCounter trkSubCounter_;
  // They reach the viewer, the observation list and each other: they go first.
  OwnedPtr<CSnapshotViewerDlg> snapshotViewer_;
  OwnedPtr<CBlinkStacksDlg> blinkStacks_;
  OwnedPtr<CVerifyTrackDlg> verifyTrack_;
  OwnedPtr<CExpressModeDlg> expressMode_;
  OwnedPtr<CAutoRunDlg> autoRun_;
  OwnedPtr<CEvalThresholdsDlg> evalThresholds_;
  OwnedPtr<CEvalResultsDlg> evalResults_;
  OwnedPtr<CEvalImagesDlg> evalImages_;
  std::unique_ptr<CSkyBkgndDlg> skyBkgnd_;
  std::function<double()> defaultInjectedSpeed_;

  // Batch mode and the monitor queue (skyloom_wnd_batch_mode.cpp).
 public:
  // "&Batch Mode": raises the window while its runs remain, else a new one in place of an
  // open one. Its "Settings...": a new settings window in place of an open one.
  CBatchModeDlg* OpenBatchMode();
  CSettingsBatchModeDlg* OpenBatchModeSettings();
  // "Monitor Queue": a new window in place of an open one; its "Configure...": the settings
  // window destroyed and, with show, a new one.
  CMonitorQueueDlg* OpenMonitorQueue();
  CPhotometryDlg* OpenPhotometry();
  // "Lightcurve Database": replaces an open one.
  CALCDEFBrowserDlg* OpenAlcdefBrowser();
  CALCDEFBrowserDlg* AlcdefBrowser();
  CPhotometryDlg* Photometry();
  // The image viewer's "Comet Photometry": a new window in place of an open one.
  CCometPhotometryDlg* OpenCometPhotometry();
  CCometPhotometryDlg* CometPhotometry();
  // The image viewer's "PHEMU Photometry": a new window in place of an open one.
  CPhemuPhotometryDlg* OpenPhemuPhotometry();
  CPhemuPhotometryDlg* PhemuPhotometry();
  // The Photometry Measurements window, built by the sets window when it shows entries.
  CPhotoMeasurementsDlg* PhotoMeasurements();
  CSettingsMonitorQueueDlg* OpenMonitorQueueSettings(bool show);
  // Each null while its window does not exist.
  CBatchModeDlg* BatchMode() const;
  CSettingsBatchModeDlg* BatchModeSettings() const;
  CMonitorQueueDlg* MonitorQueue() const;
  CSettingsMonitorQueueDlg* MonitorQueueSettings() const;
  // The program batch mode and the monitor queue start on each folder; this executable
  // unless set (tests).
  void SetDatasetProgram(std::string program) { datasetProgram_ = std::move(program); }

 private:
  void RegisterBatchModeCommands();
  void RegisterPhotometryCommands();
  void InstallCopyToPhotometry(CObsListADESDlg& list);
  CPhotoMeasurementsDlg* OpenPhotoMeasurements();
  // The measurements window's "View Comp Stars": the active comparison stars become those of
  // the marked entries' observations.
  void ShowCompStarsOf(std::span<PhotoEntry* const> marked);
  // Starts the program on a dataset, handing it the session's plate-solve password.
  std::unique_ptr<review::DatasetLauncher> MakeDatasetLauncher();
  std::string datasetProgram_;
  OwnedPtr<CSettingsBatchModeDlg> batchModeSettings_;
  OwnedPtr<CBatchModeDlg> batchMode_;
  OwnedPtr<CSettingsMonitorQueueDlg> monitorQueueSettings_;
  OwnedPtr<CMonitorQueueDlg> monitorQueue_;
  // Before the sets window, whose entries its rows show: it outlives that window.
  OwnedPtr<CPhotoMeasurementsDlg> photoMeasurements_;
  OwnedPtr<CPhotometryDlg> photometry_;
  OwnedPtr<CALCDEFBrowserDlg> alcdefBrowser_;
  OwnedPtr<CCometPhotometryDlg> cometPhotometry_;
  OwnedPtr<CPhemuPhotometryDlg> phemuPhotometry_;

  // The orbit windows (skyloom_wnd_orbit_windows.cpp).
 public:
  // A new Orbit Computation window for each finished orbit computation; several stay open.
  CFindOrbOnlineResultDlg* OpenOrbitResult(OrbitRequestOrigin origin);
  // Message 32839: an orbit computation without owner, or handed on by its owner, has ended.
  void OnOrbitRequestResult(const platform::Message& m);
  // The automatic run's orbit: its window attaches it once (state 1 to 2), and the attached
  // ephemeris restarts the run at stage 1 (state 2 to 3).
  bool ClaimAutoRunOrbit();
  void OnAutoRunEphemerisAttached();
  // The open ones, oldest first.
  std::vector<CFindOrbOnlineResultDlg*> OrbitResults() const;
  // What each new orbit window is linked to (tests); DefaultOrbitWindowLinks unless set.
  void SetOrbitWindowLinks(std::function<OrbitWindowLinks()> links);
  OrbitWindowLinks DefaultOrbitWindowLinks();
  // "Heliocentric Elements": a new window in place of an open one; null while there is none.
  CFindOrbViewElementsDlg* OpenViewElements();
  CFindOrbViewElementsDlg* ViewElements() const;
  // The image manager, the planner and the viewer as the orbit windows see them.
  EphemerisLinks DefaultEphemerisLinks();

 private:
  void RegisterOrbitWindowCommands();
  std::function<OrbitWindowLinks()> orbitWindowLinks_;
  OwnedPtr<CFindOrbViewElementsDlg> viewElements_;
  // They ask the image manager, the planner and the viewer: they go first.
  std::vector<std::unique_ptr<CFindOrbOnlineResultDlg>> orbitResults_;

  // Running Find_Orb instances and the viewer's object ephemeris
  // (skyloom_wnd_find_orb_instances.cpp).
 public:
  // The local socket instances register on, opened on first use; null when it cannot be.
  FindOrbInstanceChannel* FindOrbChannel();
  // "Select FindOrb Instance" in place of an open one, for the image set.
  CFindOrbHandlerDlg* OpenFindOrbHandler();
  // The image manager's "Attach from Find_Orb": the observation text form, whose orbit window
  // attaches to the set; with a legacy Find_Orb its instance window, aimed at the set.
  void AttachFindOrbToImageSet();
  CFindOrbHandlerDlg* FindOrbHandler() const;
  FindOrbInstanceLinks DefaultFindOrbInstanceLinks();
  ApplyObjectLinks DefaultApplyObjectLinks();

 private:
  void RegisterFindOrbInstanceMessages();
  OwnedPtr<FindOrbInstanceChannel> findOrbChannel_;
  OwnedPtr<CFindOrbHandlerDlg> findOrbHandler_;

  // The object repositories (skyloom_wnd_repositories.cpp).
 public:
  // "Manage Repositories": the repositories window in browse mode, raised when open.
  CObjectRepositoriesDlg* OpenObjectRepositories();
  CObjectRepositoriesDlg* ObjectRepositories() const;
  // "Orbital Elements" on a file of a kind, in place of an open one.
  COrbitalElementsDlg* OpenOrbitalElements(const std::string& path, int kind);
  COrbitalElementsDlg* OrbitalElements() const;
  // sat_id's answer in a new "Satellite Match Results" window, in place of an open one.
  CSatMatchesDlg* OpenSatMatches(const std::string& text);
  CSatMatchesDlg* SatMatches() const;

 private:
  void RegisterRepositoryCommands();
  OwnedPtr<COrbitalElementsDlg> orbitalElements_;
  OwnedPtr<CSatMatchesDlg> satMatches_;
  OwnedPtr<CObjectRepositoriesDlg> repositories_;

  // The object linker's link results (skyloom_wnd_link_results.cpp).
 public:
  // A new "Link Results" window in place of an open one, its settings from their file.
  CLinkResultsDlg* OpenLinkResults();
  // Null while there is none or its user closed it.
  CLinkResultsDlg* LinkResults() const;
  // A finished run's links into a new link results window; the rows it shows, in its order
  // (the first settings' rows when no window can be had).
  std::vector<RankedLink> ShowLinkResults(std::vector<RankedLink> rows);

 private:
  OwnedPtr<CLinkResultsDlg> linkResults_;

  // Downloads by object name (skyloom_wnd_download_obs.cpp).
 public:
  // "Download Observations": a new window in place of an open one.
  CDownloadObsDlg* OpenDownloadObs();
  // Null while there is none or its user closed it.
  CDownloadObsDlg* DownloadObsWindow() const;

 private:
  OwnedPtr<CDownloadObsDlg> downloadObs_;

  // The object linker (skyloom_wnd_obs_linker.cpp).
 public:
  // "Identify Linkages" and mode 14: a new window when none is open.
  CObsLinkerDlg* OpenObsLinker();
  // Null while there is none or its user closed it.
  CObsLinkerDlg* ObsLinker() const;
  // Takes a finished run's ranked links to the link results and gives them back in the order
  // shown there; unset, the linker takes the results' first settings.
  std::function<std::vector<RankedLink>(std::vector<RankedLink>)> showLinkResults;

 private:
  void RegisterLinkerCommands();
  void OnIdentifyLinkages();
  // Mode 14 up to the start of the run: the reason when it cannot start.
  std::optional<std::string> HandleCmdLine_ObsLinker();
  OwnedPtr<CObsLinkerDlg> obsLinker_;
  ObsLinkerCmdLine obsLinkerCmdLine_;

  // JPL Horizons (skyloom_wnd_jpl_horizons.cpp).
 public:
  // "JPL Horizons Interface": a new window in place of an open one.
  CJPLInterfaceDlg* OpenJplInterface();
  CJPLInterfaceDlg* JplInterface() const;
  // The bodies of the last major-body answer, in place of an open list.
  CJPLMajorBodyDlg* OpenJplMajorBody();
  CJPLMajorBodyDlg* JplMajorBody() const;

 private:
  void RegisterHorizonsCommands();
  void RegisterPluginCommands();
  void HandleCmdLine_Lua_Script();
  bool OnPluginMessage(platform::Message& m);
  void RunPendingScript();
  void EndScriptWhenIdle();
  OwnedPtr<CJPLInterfaceDlg> jplInterface_;
  OwnedPtr<CJPLMajorBodyDlg> jplMajorBody_;

  // The COBS comet lookup (skyloom_wnd_comets.cpp).
 public:
  // "COBS Comet Lookup": a new window in place of an open one.
  CCometLookupDlg* OpenCometLookup();
  CCometLookupDlg* CometLookup() const;
  // "Comet Results": a new window in place of an open one.
  CCometObjectDlg* OpenCometObject();
  CCometObjectDlg* CometObject() const;
  // "SOHO Comet Search": a new window in place of an open one.
  CSOHODlg* OpenSohoSearch();
  CSOHODlg* SohoSearchWindow() const;
  // "Comet ICQ Settings": a new window in place of an open one.
  CCometICQSettingsDlg* OpenCometIcqSettings();
  CCometICQSettingsDlg* CometIcqSettings() const;

 private:
  void RegisterCometCommands();
  OwnedPtr<CCometICQSettingsDlg> cometIcqSettings_;
  bool icqLogShown_ = false;
  OwnedPtr<CCometLookupDlg> cometLookup_;
  OwnedPtr<CCometObjectDlg> cometObject_;
  OwnedPtr<CSOHODlg> sohoSearch_;

  // The variable stars (skyloom_wnd_variable_stars.cpp).
 public:
  // The viewer's "Load Variable Stars": for a plate-solved first image a new window in place of
  // an open one (its query stops first); else "The first image must be plate solved".
  CVariableStarsDlg* OpenVariableStars();
  // Its "Settings...": a new window in place of an open one.
  CSettingsVariableStarsDlg* OpenVariableStarSettings();
  // Each null while its window is closed.
  CVariableStarsDlg* VariableStars() const;
  CSettingsVariableStarsDlg* VariableStarSettings() const;
  // A copy of the open window's stars, taken under the query's mutex.
  std::vector<VariableStar> ListedVariableStars() const;

 private:
  OwnedPtr<CSettingsVariableStarsDlg> variableStarSettings_;
  OwnedPtr<CVariableStarsDlg> variableStars_;
};
