#pragma once
// The main dialog: the program's object root. It holds the long-lived state and services; its
// window (menus, status window, the window work of its messages) sits behind MainWindowPort.

#include <atomic>
#include <cstdint>
#include <ctime>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "astrometry/align_request.h"
#include "astrometry/aperture_measurement.h"
#include "astrometry/source_extract_request.h"
#include "astrometry/star_catalog.h"
#include "astrometry/star_catalog_port.h"
#include "compute/compute_choice_port.h"
#include "foundation/appearance_settings.h"
#include "foundation/cluster_options.h"
#include "foundation/main_settings.h"
#include "foundation/navigation_bar_settings.h"
#include "foundation/run_messages.h"
#include "foundation/run_status_port.h"
#include "imagemodel/run_frames_port.h"
#include "imagemodel/start_express_on_new_folder.h"
#include "improc/calibrate_request.h"
#include "improc/debayer_request.h"
#include "improc/drizzle_request.h"
#include "improc/image_subset_processor.h"
#include "improc/merge_request.h"
#include "improc/script_processing_requests.h"
#include "improc/sky_background_settings.h"
#include "improc/target_injection_params.h"
#include "legacy/track_file_job.h"
#include "photometry/filter_translator.h"
#include "platform/stage_thread.h"
#include "reports/active_observatory.h"
#include "reports/observatory.h"
#include "reports/observatory_port.h"
#include "reports/report_persons.h"
#include "review/auto_run_config.h"
#include "review/track_observation_designations.h"
#include "shell/command_line.h"
#include "shell/main_dialog.h"
#include "shell/main_window_port.h"
#include "shell/node_result_box.h"
#include "tracker/eval_images_settings.h"
#include "tracker/fast_track_record.h"
#include "tracker/script_run_params.h"
#include "tracker/slice_set.h"
#include "tracker/track_file.h"
#include "tracker/track_list_sink.h"
#include "tracker/tracker_params.h"
#include "tracker/tracker_run_context.h"
#include "tracker/tracker_settings.h"
#include "tracker/tracking_progress.h"

struct AlignSettings;
struct CalibrationStream;
struct FitsWriteOptions;
struct OrbitRecord;
struct PlateSolveState;
struct RunImageEntry;
class SohoSearch;
class CMyDialog;
class CSelectWindowDlg;
class AccuracyTest;
class ComputeDevice;
class EvalImagesRun;
class EvalThresholdsRun;
class ImgFrame;
class PluginWaiter;
class MPCORB;
class ElementsComet;
class ElementProgressRelay;
class ElementUpdates;
class CExistingObservations;
class ComputeRequestEngine;
class ExpressModePort;
class ImageSetPort;
class RunDialogsPort;

// The status window's text and bar as the run last set them; any thread.
struct RunProgress {
  std::string status = "Ready";
  int low = 0, high = 100, position = 0;
};

// A request for the known objects of the image set as CSV: command-line mode 18 or a script.
struct KnownObjectsJob {
  std::string imageFolder;
  std::string outputPath;
  bool active = false;
  bool byScript = false;  // the waiting scripts are woken instead of ending the program
};

// One row of the window list of the Window menu and the navigation bar.
struct WindowListEntry {
  CMyDialog* window = nullptr;
  std::string title;
  std::int64_t creationTime = 0;
  bool current = false;
};

// The engines reach it through the ports it implements.
class CSkyloomDlg final : public RunStatusPort,
                          public RunFramesPort,
                          public StarCatalogPort,
                          public ObservatoryPort,
                          public ComputeChoicePort,
                          public TrackListSink,
                          public TrackerRunContext {
 public:
  explicit CSkyloomDlg(shell::CommandLine commandLine = shell::CommandLine{});
  ~CSkyloomDlg();
  CSkyloomDlg(const CSkyloomDlg&) = delete;
  CSkyloomDlg& operator=(const CSkyloomDlg&) = delete;

  void SetWindow(MainWindowPort* window) { window_ = window; }
  MainWindowPort* GetWindow() const { return window_; }
  platform::WindowHandle GetSafeHwnd() const override;
  const shell::CommandLine& GetCommandLine() const { return commandLine_; }

  // Reads /settings.dat over the defaults (a short file fills only what it holds).
  void LoadMainSettings();

  int OnProgressLogLine(std::string_view text, int kind, std::time_t now);
  int OnProgressLogLine(std::string_view text, int kind) override;
  void ShowInfo(std::string_view text) override;
  int NextJobNumber();
  bool UseCpuOnly(int& threads) const override;
  void OnObservatoryChanged();
  // The persons of the reports from their file, else the placeholders.
  void LoadReportParameters();
  // The automatic-run log: the data folder's, and the copy beside a command-line run's folder.
  void WriteAutoRunLog(std::string_view text) const;
  void ToggleClusterOperation();

  // State every window reads.
  bool interactive = true;
  bool closing = false;
  bool placementSaving = true;
  bool stackedSet = false;
  bool activeObservatoryFlag = false;
  Observatory observatory;  // the active one, reloaded on every observatory change
  // The observatory the current image set names; the automatic-run window keeps it up to date.
  DatasetObservatoryChoice datasetObservatory;
  ReportPersons reportPersons{};  // read by the report writers and the send window
  // What the active observatory says about times and pixel scaling; the defaults without one.
  ObservationTiming ActiveTiming() const override;
  FitsScaleOptions ActiveScaleOptions() const override;
  FitsWriteOptions ActiveWriteOptions() const override;
  std::list<CMyDialog*> OpenDialogList;
  std::vector<WindowListEntry> windowList;
  CSelectWindowDlg* navigationBar = nullptr;
  // The id of the next plug-in item of the "&Plugins" menu; plug-ins take theirs at start-up.
  int nextPluginCommandId = 8500;

  // Settings held for the program's life.
  MainSettings mainSettings;
  std::string mainSettingsPath;
  ClusterOptions clusterOptions;
  NavigationBarSettings navigationBarSettings;
  AppearanceSettings appearanceSettings;
  TrackerSettings trackerSettings2;  // loaded at construction and after the settings window

  // ---- the processing run ----
  // Returns empty on success, else "Insufficient images." or "Processing already in progress."
  // after the reason was shown. With wait, returns once the run thread has ended.
  std::string StartProcessing(bool wait = false);
  bool IsBusy();
  bool IsAbortRequested() const override;
  // Cancel or Abort of a progress window: the run stops at its next test, and the loaded set
  // may be reset from the image manager.
  void RequestAbortFromWindow();
  void ResetProcessing();
  int GetMinImageCount() const;
  void GetDatasetTiming(double& medianExposure, double& medianInterval) override;
  void JoinRunThreads();
  void FreeRunFrames();
  void CloseRunWindows();
  bool IsTrackingMode() const;
  // Run mode 5 whose injected targets go on to the tracker.
  bool TracksInjectedTargets() const { return runMode == 5 && targetInjection.continueToTracking; }
  ImgFrame* FirstFrame() const override {
    return runFrames.empty() ? nullptr : runFrames.front().get();
  }
  // Exchanges the pixels (the first frame's size) of frame index and the first frame, each
  // keeping its own buffer; nothing for an index outside the run's frames.
  void SwapImageWithFirst(int index);

  // Status window model; the window mirrors it.
  void SetStatusText(std::string_view text) const override;
  void SetProgressStatus(std::string_view text, int index, int total) const override;
  void SetProgressRange(int low, int high) const override;
  void SetProgressPos(int position) const override;
  RunProgress GetRunProgress() const;
  void ResetStatus() const;
  void EnableRunButtons(bool abort, bool pause) const;

  // Completion chain.
  void OnStackingComplete(bool fromSlice, int stage);
  void FinishRun();
  void SetProcessingComplete(bool reenable);
  void StopRunTimer(bool updateMetadata);
  // prepare(worker, index) runs on the saving thread before frame index is saved; false stops
  // the save. threads 0: as many as the processors, at most kMaxFrameLoadThreads.
  bool SaveProcessedImages(bool removeWcs, const std::function<bool(int, int)>& prepare = {},
                           int threads = 0) override;
  // Every run's end: the waiting scripts wake once the run's results are shown.
  void OnProcessingFinished();
  void HandOffProcessedFolder(bool reset);
  void ShowTrackResults();
  // The Fast Tracker Results window in place of an open one when there are fast tracks.
  void ShowFastTrackerResults();
  // A track-file job whose list holds no tracks: mode 4 writes its zero counts; the job ends.
  void EndTrackFileJobWithoutTracks();
  // Fast-tracker tracks are neither rated nor matched by the track-file job: it fails with
  // its reason instead of waiting for a chain that never starts.
  void EndTrackFileJobOnFastTracks();
  void RunStep(int step);
  int GetTrackingProgress() const;
  void BuildTrackListMetadata();
  void PostToWindow(unsigned id, platform::WPARAM wParam, platform::LPARAM lParam) const override;

  // Calibration and resize (run mode 11): stores the processing flags (1 or 2), closes the two
  // windows and starts the run.
  void StartCalibration(int processingFlags);
  // The run of mode 11 and of the scripts' calls over the loaded frames: false when it was
  // aborted before it began or the calibration failed. subsetStarted tells whether the subset
  // processor took over (it then fills outputFolders and, with finish, ends the run).
  bool ProcessImages(bool& subsetStarted,
                     const std::optional<ScriptCalibrationRequest>& calibration = std::nullopt,
                     const std::optional<ScriptResizeRequest>& resize = std::nullopt,
                     std::set<std::string>* outputFolders = nullptr, bool finish = false);
  // The steps after the calibration, each in place over every frame.
  void NormalizeImages();
  void FixHotPixels();
  void FixRowsColumns();
  void InvertPixels();
  // A calibration run that ends without saving: the job reports failure.
  void EndFailedCalibration();
  CalibrateRequest calibrateRequest;
  DebayerRequest debayerRequest;  // command-line mode 12
  SourceExtractRequest sourceExtractRequest;
  AlignRequest alignRequest;  // command-line mode 9; stays active once given
  // Run mode 21; command-line mode 16 fills it.
  DrizzleRunRequest drizzleRequest;
  // Command-line mode 10.
  MergeRequest mergeRequest;
  // The grid that run mode 5 paints before tracking.
  TargetInjectionParams targetInjection;
  // Alignment (run mode 12 and a script's align call).
  void StartAlignment();
  void ApplyAlignOverrides(AlignSettings& settings) const;
  bool RunAlign2(bool finish, const ScriptAlignRequest* script = nullptr);
  // A failed alignment run: a waiting job ends with failure, else the status is reset.
  void EndFailedAlignment();
  // Run mode 8 runs in passes; each finished run advances the count.
  void AdvanceAlignmentPass();
  int alignmentPass = 0;
  int alignmentPassCount = 1;
  SubsetProcessor subsetProcessor;
  SkyBackgroundSettings skyBackgroundSettings;  // read once at construction
  // The viewer's k-sigma stacking parameters as the engines read them; these defaults without a
  // viewer.
  std::atomic<std::int32_t> viewerKsIterations{5};
  std::atomic<float> viewerKsKappa{2.0f};
  // Of the star centroid searches of catalog measurements.
  std::int32_t starSearchRadius = 2;
  // The apertures of every measurement: the defaults, then the stored file. Measurements take a
  // copy through shell::Aperture; the editor replaces it through shell::PublishAperture.
  ApertureSettings apertureSettings;
  mutable std::mutex apertureMutex;
  // FITS filter values to band and filter ids, for every frame loaded; the Filter Translator
  // window rebuilds it through shell::SetFilterTranslator.
  FilterTranslator filterTranslator;
  mutable std::mutex filterMutex;
  // An object measured at an integer position is centroided in a box of twice this (7 when 0
  // or less).
  std::int32_t measurementRadius = 0;

  // Run commands.
  void OnSyntheticTracker();
  void OnConventionalTracker();
  void OnFastTracker();
  void OnViewImages();
  bool PickTrackFile(const std::string* path);
  // The images of the list load; the reason shown when they cannot.
  std::optional<std::string> LoadTracksWithImages(const std::string* path);
  void OnLoadTracksWithImages();
  void LoadTracksWithSnapshots();

  // Run state.
  int runMode = 0;
  int trackerManual = 0;
  std::atomic<bool> abortRequested{false};
  std::atomic<bool> pauseRequested{false};
  std::time_t pauseStart = 0;
  std::atomic<std::int64_t> pausedSeconds{0};
  std::atomic<std::int64_t> runStartTime{0};
  std::atomic<bool> runActive{false};
  // An abort ended the last run; its job must not report success.
  std::atomic<bool> runAborted{false};
  int calibrationMode = 0;  // the processing flags: 1 calibration, 2 the subset processor
  int stackReferenceTime = 1;
  bool removeWcsOnSave = false;
  std::string loadError;
  std::vector<std::unique_ptr<ImgFrame>> runFrames;
  // The reference stars of the loaded set; the catalog thread fills them.
  StarCatalog starCatalog{this, this};
  // Measurements reading the stars on their own threads (CatalogReadLease); no load starts
  // meanwhile.
  std::atomic<std::int32_t> catalogReaders{0};
  // Starts the catalog thread for the first frame; false after a text when it cannot start.
  // With wait, returns once the thread has ended.
  bool LoadStarCatalog(bool wait = false);
  // Message 32776 from the catalog thread: what waits for the catalog goes on.
  void StartEvalImages(bool loaded);
  std::unique_ptr<ComputeDevice> runDevice;
  // A calibration run that streams its frames (improc/calibration_stream.h); null otherwise.
  std::unique_ptr<CalibrationStream> calibrationStream;
  // The one plate-solve run; none until EnsurePlateSolveState, then kept for the program's life.
  std::unique_ptr<PlateSolveState> plateSolveState;
  // The accuracy test of the viewer's test-stars button, kept for the program's life.
  std::unique_ptr<AccuracyTest> accuracyTest;
  // The SOHO comet search of command-line mode 13 (run mode 18).
  std::unique_ptr<SohoSearch> sohoSearch;
  PlateSolveState& EnsurePlateSolveState();
  // Removes the plate-solution cards from every image file of the list; false at the first failure.
  bool StripWCSFromImageFiles();
  std::string trackFilePath;
  std::uint32_t trackFileChecksum = 0;
  TrackerParams trackerParams;
  std::optional<TrackFileMetadata> trackListMetadata;
  SliceSet slices;
  std::atomic<bool> trackingStarted{false};
  // The slices count their motions here; it keeps the last search's end until the next run.
  mutable TrackingProgress trackingProgress;
  std::int64_t trackingStartMicros = 0;
  StageThread mergeStage, trackStage, nodeResultStage, catalogThread, finishThread;
  StageThread runThread;
  StageThread evalThresholdsThread;                   // one step of the threshold evaluation
  std::unique_ptr<EvalThresholdsRun> evalThresholds;  // for the program's life
  std::unique_ptr<EvalImagesRun> evalImages;          // for the program's life
  bool loadedWithTrackFile = false;                   // cleared by the start of any run but mode 10
  bool crossMatchedList = false;
  std::string currentTrackListPath;
  ScriptRunParams scriptRunParams;
  // Worker-node share of this instance.
  int nodeIndex = -1;
  int nodeCount = 0;
  std::vector<std::uint16_t> nodeShares;
  bool nodeJob = false;
  std::uint16_t nodeStaticThreshold = 0, nodeMinThreshold = 0;
  std::int32_t nodeSensitivity = 50;
  std::atomic<int> nodeJobState{0};
  NodeResultBox nodeReply;
  // A tracker run handed to the cluster status window, until the window ends it.
  std::atomic<bool> clusterRunActive{false};
  // The run's outside windows and engines; null until the window installs them.
  ImageSetPort* imageSet = nullptr;
  RunDialogsPort* runDialogs = nullptr;
  // A command-line job whose end exits the program (code, or none).
  std::optional<int> exitCode;
  // True while the process serves one job of its command line (the automatic run or a
  // processing mode) and ends with it: a failed run then ends the program.
  bool EndsWithCommandLineJob() const;
  KnownObjectsJob knownObjectsJob;
  TrackFileJob trackFileJob;  // command-line modes 4 to 6
  // The fast tracker's tracks of the loaded set, best first; the results window lists them.
  FastTrackList fastTracks;
  // The known objects that tracks refer to, kept for the program's life.
  std::list<OrbitRecord> trackKnownObjects;
  // The "TR%04i" names of automatic observations, from a random start, for the program's life.
  TrkSubCounter trackletCounter;

  // Unattended runs.
  bool autoRunActive = false;
  // Settings and overrides of the automatic run; its window edits them.
  AutoRunConfig autoRunConfig;
  // The override set of an active automatic run, else null.
  const CConfig* AutoRunOverrides() const { return autoRunConfig.ActiveOverrides(autoRunActive); }
  bool scriptRunActive = false;
  // The plug-in components that may wait for a main-window step.
  std::vector<std::shared_ptr<PluginWaiter>> pluginWaiters;
  void WakePluginWaiters() const;
  // A script's ephemeris attachment: 0 pending, 1 attached, 2 failed.
  std::atomic<int> scriptEphemerisOutcome{0};
  // A script's confidence or known-object stage: 0 pending, 1 ended, 2 failed.
  std::atomic<int> scriptStageOutcome{0};
  // Ends that stage with its result and wakes the waiting scripts.
  void EndScriptStage(bool ok);
  std::string autoRunOutputFolder;

  // Express mode: its window while it exists, and the loader of a folder into the image
  // manager (codes 14, 16, 17, 18); both installed by the window side.
  ExpressModePort* expressMode = nullptr;
  ExpressModeEntry expressModeEntry;
  bool ExpressChainInStep() const;
  // Message 32812 to the express window: kind 0 next step, 1 reload from folder, 2 finish,
  // 3 the step's run failed.
  void PostExpressStep(platform::WPARAM kind, std::string folder = {}) const;
  // A new Detection Results window in place of an open one, on the threshold evaluation's
  // results when there are any.
  void OpenEvalResults();
  // The image evaluation report's verdicts as its last set left them (the summary's once an
  // evaluation is complete); none from an evaluation's start until its first set.
  std::optional<EvalImagesVerdicts> evalVerdicts;
  std::optional<EvalHeaderNumbers> evalHeaderNumbers;

  // The known-object database and its comet elements, made on first use (after the window
  // exists, whose handle they report to), and the relay to their progress window.
  MPCORB& Mpcorb();
  ElementsComet& CometElements();
  ElementProgressRelay& ElementProgress();
  // The program's side of the element downloads and of the update schedule.
  ElementUpdates& ElementDownloads();
  // The existing-observation query engine, made on first use.
  CExistingObservations& ExistingObservations();
  // The process's orbit and ephemeris requests, made on first use (after the window exists).
  ComputeRequestEngine& ComputeRequests();
  // The precise known-object positions of db go through the compute-request engine.
  void InstallPrecisePositionRoad(MPCORB& db) const;

  // Worker-node state read by the processor choice.
  bool computeNode = false;
  int nodeDevice = -1;

  // The ports' remaining members, over the fields above.
  bool IsProgressCancelled() const override;
  bool IsAutoRunActive() const override { return autoRunActive; }
  bool IsScriptRunActive() const override { return scriptRunActive; }
  std::vector<std::unique_ptr<ImgFrame>>& RunFrames() override { return runFrames; }
  const std::vector<std::unique_ptr<ImgFrame>>& RunFrames() const override { return runFrames; }
  ComputeDevice* RunDevice() const override { return runDevice.get(); }
  ImageSetPort* RunImageSet() const override { return imageSet; }
  int RunMode() const override { return runMode; }
  int CalibrationMode() const override { return calibrationMode; }
  int StackReferenceTime() const override { return stackReferenceTime; }
  std::int32_t ViewerKsIterations() const override { return viewerKsIterations.load(); }
  float ViewerKsKappa() const override { return viewerKsKappa.load(); }
  StarCatalog& RunStarCatalog() override { return starCatalog; }
  const StarCatalog& RunStarCatalog() const override { return starCatalog; }
  std::int32_t StarSearchRadius() const override { return starSearchRadius; }
  const SkyBackgroundSettings& SkyBackground() const override { return skyBackgroundSettings; }
  const Observatory* ActiveObservatory() const override {
    return activeObservatoryFlag ? &observatory : nullptr;
  }
  const DatasetObservatoryChoice& DatasetObservatory() const override { return datasetObservatory; }
  bool IsStackedSet() const override { return stackedSet; }
  ApertureSettings Aperture() const override;
  std::int32_t MeasurementRadius() const override { return measurementRadius; }
  int OpenClDevice() const override {
    return computeNode && nodeDevice >= 0 ? nodeDevice : mainSettings.openClDeviceIndex;
  }
  std::unique_ptr<ComputeDevice> NewStandAloneDevice() const override;
  const RunStatusPort& Status() const override { return *this; }
  const ComputeChoicePort* ComputeChoice() const override { return this; }
  const StarCatalogPort* LoadedCatalog() const override { return this; }
  void AdoptFrame(ImgFrame& frame) const override;
  void SetCrossMatchedList(bool crossMatched) override { crossMatchedList = crossMatched; }
  FastTrackList& FastTracks() override { return fastTracks; }
  void SetTrackListMetadata(const TrackFileMetadata* metadata) override;
  const RunStatusPort& SliceStatus() const override { return *this; }
  const TrackerParams& SearchParams() const override { return trackerParams; }
  int SearchReferenceTime() const override { return stackReferenceTime; }
  std::int32_t NodeIndex() const override { return nodeIndex; }
  std::int32_t NodeCount() const override { return nodeCount; }
  std::span<const std::uint16_t> NodeShares() const override { return nodeShares; }
  bool IsSearchPaused() const override { return pauseRequested.load() && !abortRequested.load(); }
  std::int64_t PausedSeconds() const override { return pausedSeconds.load(); }
  ShownProgressBar ShownBar() const override;
  TrackingProgress& SearchProgress() const override { return trackingProgress; }
  void StartSliceTiming(std::int32_t slice) const override;
  void StopSliceTiming(std::int32_t slice) const override;

 private:
  shell::CommandLine commandLine_;
  MainWindowPort* window_ = nullptr;
  // False when the run ended before its mode was dispatched.
  bool RunProcessing();
  // The set's largest width and height; false (after saying why) for no image, an image out
  // of 10..65535 or, unless the run takes them, images of two sizes.
  bool CheckRunImageSizes(std::span<const RunImageEntry> entries, int& width, int& height);
  bool CheckRunPreconditions(int count);
  bool RunForcesCpu() const;
  // The whole set into the run device, or a streamed calibration's headers and first frame.
  bool LoadRunSet(std::span<const RunImageEntry> entries, int width, int height);
  // Slots 0: one per frame.
  bool CreateRunDevice(int width, int height, int slots);
  void CreateRunFrames(int count);
  bool LoadRunFrames();
  bool LoadStreamedRunFrames();
  bool CheckLoadedSet();
  void DispatchRunMode();
  void FailRun();
  void EndProcessedRun();
  // The run's end goes on to show its tracks (message 32770).
  bool ShowsTracksAfterRun() const;
  // The end of a run whose RunProcessing failed: the job that waits for the run hears of it.
  void EndFailedRun();
  // The program ends with code 1 once the window has the run's end.
  void EndFailedCommandLineJob();
  void StatusChanged() const;

  std::mutex runMutex_;
  mutable std::mutex progressMutex_;
  mutable RunProgress progress_;
  mutable std::atomic<bool> statusPosted_{false};
  int jobCounter_ = 0;
  std::unique_ptr<ElementProgressRelay> elementProgress_;
  std::unique_ptr<ElementUpdates> elementUpdates_;  // its hosts outlive the download threads
  std::unique_ptr<ElementsComet> cometElements_;
  std::unique_ptr<MPCORB> mpcorb_;
  std::unique_ptr<CExistingObservations> existingObservations_;
  std::unique_ptr<ComputeRequestEngine> computeRequests_;
  std::time_t lastLogLineTime_ = 0;
};

// Title order of window lists: byte-wise on unsigned characters.
bool CompareWindowTitles(const WindowListEntry& a, const WindowListEntry& b);
