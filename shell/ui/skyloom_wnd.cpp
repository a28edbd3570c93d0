/*
 * Runs the program's main window: it ties menu command ids and window messages to handlers, owns
 * tool windows through member pointers and takes the program through start-up. Start-up is a chain
 * in which OnInitDialog arms a first timer, that timer builds the bar, image manager, plug-ins and
 * status window, and a second timer then acts on the command line. Settings and borrowed window
 * pointers live in the main dialog object, main_, so a borrowed pointer is cleared before its
 * owner here is reset. When nobody is at the screen, message boxes are answered by a handler, and
 * failures go through CommandLineFailure, which sets the exit code and closes the dialog.
 */
#include "shell/ui/skyloom_wnd.h"

#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <set>

#include "astrometry/align_command_line.h"
#include "astrometry/catalog_bands.h"
#include "astrometry/source_extraction_run.h"
#include "astrometry/ui/align_images_dlg.h"
#include "astrometry/ui/img_stats_dlg.h"
#include "astrometry/ui/img_stats_report_dlg.h"
#include "astrometry/ui/plate_solve_dlg.h"
#include "astrometry/ui/plate_solve_progress_dlg.h"
#include "astrometry/ui/star_catalog_settings_dlg.h"
#include "astrometry/wcs_loader.h"
#include "charts/ui/graph_multi_range_dlg.h"
#include "charts/ui/graph_residual_dlg.h"
#include "charts/ui/plot_graph_dlg.h"
#include "cluster/ui/cluster_status_dlg.h"
#include "cluster/ui/config_cluster_dlg.h"
#include "cluster/ui/config_local_dlg.h"
#include "cluster/ui/connection_log_dlg.h"
#include "cluster/ui/manage_worker_nodes_dlg.h"
#include "cluster/ui/view_node_dlg.h"
#include "cluster/ui/worker_node_host.h"
#include "cluster/worker_folder.h"
#include "comets/soho_search.h"
#include "comets/soho_search_run.h"
#include "comets/ui/comet_icq_settings_dlg.h"
#include "comets/ui/comet_lookup_dlg.h"
#include "comets/ui/comet_object_dlg.h"
#include "comets/ui/soho_dlg.h"
#include "compute/ui/opencl_chooser_dlg.h"
#include "foundation/paths.h"
#include "foundation/ui/check_updates_dlg.h"
#include "foundation/ui/log_file_dlg.h"
#include "foundation/ui/progress_compute_confidence_dlg.h"
#include "foundation/ui/progress_dlg.h"
#include "foundation/ui/progress_eval_thresholds_dlg.h"
#include "foundation/ui/progress_generic_dlg.h"
#include "foundation/ui/progress_main_dlg.h"
#include "foundation/ui/progress_residuals_dlg.h"
#include "foundation/ui/progress_vizier_dlg.h"
#include "foundation/ui/status_download_obs_dlg.h"
#include "foundation/window_placement_file.h"
#include "imagemodel/ui/fpack_dlg.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "imagemodel/ui/image_manager_run_port.h"
#include "imagemodel/ui/settings_img_dir_dlg.h"
#include "improc/progress_log.h"
#include "improc/ui/calibrate_dlg.h"
#include "improc/ui/debayer_dlg.h"
#include "improc/ui/drizzle_dlg.h"
#include "improc/ui/line_fixer_dlg.h"
#include "improc/ui/merge_images_dlg.h"
#include "improc/ui/resize_images_dlg.h"
#include "improc/ui/sky_bkgnd_dlg.h"
#include "legacy/ui/decam_manager_dlg.h"
#include "legacy/ui/gen_stats_dlg.h"
#include "legacy/ui/stat_collector_dlg.h"
#include "legacy/ui/track_analysis_dlg.h"
#include "lightcurves/ui/aavso_chart_dlg.h"
#include "lightcurves/ui/aavso_export_dlg.h"
#include "lightcurves/ui/alcdef_browser_dlg.h"
#include "lightcurves/ui/apply_transforms_dlg.h"
#include "lightcurves/ui/transform_results_dlg.h"
#include "lightcurves/ui/variable_stars_dlg.h"
#include "orbits/apply_object_flow.h"
#include "orbits/compute_request_engine.h"
#include "orbits/find_orb_instance_channel.h"
#include "orbits/ui/filter_known_obj_dlg.h"
#include "orbits/ui/find_orb_config_dlg.h"
#include "orbits/ui/find_orb_handler_dlg.h"
#include "orbits/ui/find_orb_online_result_dlg.h"
#include "orbits/ui/find_orb_view_elements_dlg.h"
#include "orbits/ui/jpl_interface_dlg.h"
#include "orbits/ui/jpl_major_body_dlg.h"
#include "orbits/ui/known_objects_dlg.h"
#include "orbits/ui/link_results_dlg.h"
#include "orbits/ui/load_mpcorb_dlg.h"
#include "orbits/ui/load_mpcorb_progress_dlg.h"
#include "orbits/ui/object_repositories_dlg.h"
#include "orbits/ui/obs_linker_dlg.h"
#include "orbits/ui/orbital_elements_dlg.h"
#include "orbits/ui/sat_id_dlg.h"
#include "orbits/ui/sat_matches_dlg.h"
#include "photometry/ui/comet_photometry_dlg.h"
#include "photometry/ui/comp_star_finder_dlg.h"
#include "photometry/ui/comp_stars_active_dlg.h"
#include "photometry/ui/filter_translator_dlg.h"
#include "photometry/ui/phemu_photometry_dlg.h"
#include "photometry/ui/photo_measurements_dlg.h"
#include "photometry/ui/photometry_dlg.h"
#include "photometry/ui/standard_fields_dlg.h"
#include "photometry/ui/std_transform_dlgs.h"
#include "platform/message_box.h"
#include "platform/ui/menu.h"
#include "platform/ui/menu_ids.h"
#include "platform/ui/qt_color.h"
#include "plugins/plugin_registry.h"
#include "plugins/ui/plugin_manager_dlg.h"
#include "plugins/ui/program_plugin_services.h"
#include "reports/ui/config_report_dlg.h"
#include "reports/ui/download_obs_dlg.h"
#include "reports/ui/existing_observations_dlg.h"
#include "reports/ui/obs_codes_dlg.h"
#include "reports/ui/obs_list_ades_dlg.h"
#include "reports/ui/observations_dlg.h"
#include "reports/ui/observatory_dlg.h"
#include "reports/ui/quality_analysis_dlg.h"
#include "reports/ui/report_ades_dlg.h"
#include "reports/ui/report_dlg.h"
#include "reports/ui/reports_submitted_dlg.h"
#include "reports/ui/send_report_dlg.h"
#include "resources/resource_tables.h"
#include "review/ui/auto_run_dlg.h"
#include "review/ui/batch_mode_dlg.h"
#include "review/ui/dataset_navigator_dlg.h"
#include "review/ui/express_mode_dlg.h"
#include "review/ui/fast_track_pos_dlg.h"
#include "review/ui/fast_tracker_results_dlg.h"
#include "review/ui/monitor_queue_dlg.h"
#include "review/ui/settings_batch_mode_dlg.h"
#include "review/ui/settings_monitor_queue_dlg.h"
#include "review/ui/track_astrometry_dlg.h"
#include "review/ui/track_combine_dlg.h"
#include "review/ui/track_navigator_dlg.h"
#include "review/ui/track_viewer_dlg.h"
#include "review/ui/verify_track_dlg.h"
#include "satellites/online_text_result.h"
#include "satellites/ui/fit_tle_custom_dlg.h"
#include "satellites/ui/fit_tle_evaluate_dlg.h"
#include "satellites/ui/fit_tle_refine_dlg.h"
#include "satellites/ui/initial_tle_dlg.h"
#include "satellites/ui/plot_sat_compare_dlg.h"
#include "satellites/ui/plot_sat_dlg.h"
#include "satellites/ui/plot_sat_gnss_dlg.h"
#include "satellites/ui/plot_sat_heatmap_dlg.h"
#include "satellites/ui/plot_sat_list_dlg.h"
#include "satellites/ui/plot_sat_lookup_dlg.h"
#include "satellites/ui/plot_sat_top_matches_dlg.h"
#include "satellites/ui/report_iod_dlg.h"
#include "satellites/ui/sat_sites_dlg.h"
#include "satellites/ui/settings_artsat_match_dlg.h"
#include "satellites/ui/tle_propagator_dlg.h"
#include "shell/node_job.h"
#include "shell/runs/calibrate_command_line.h"
#include "shell/runs/debayer_command_line.h"
#include "shell/runs/drizzle_command_line.h"
#include "shell/runs/merge_command_line.h"
#include "shell/ui/about_dlg.h"
#include "shell/ui/node_job_handler.h"
#include "shell/ui/select_window_dlg.h"
#include "shell/ui/tool_window_opener.h"
#include "shell/ui/user_guide.h"
#include "tools/ui/calculator_dlgs.h"
#include "tools/ui/location_favorites_dlg.h"
#include "tools/ui/session_planner_dlg.h"
#include "tracker/cross_match.h"
#include "tracker/cross_match_command_line.h"
#include "tracker/eval_thresholds_run.h"
#include "tracker/ui/detection_settings_dlg.h"
#include "tracker/ui/eval_images_dlg.h"
#include "tracker/ui/eval_images_graph_dlg.h"
#include "tracker/ui/eval_images_report_dlg.h"
#include "tracker/ui/eval_results_dlg.h"
#include "tracker/ui/eval_thresholds_dlg.h"
#include "tracker/ui/run_dialogs.h"
#include "tracker/ui/settings_tracker_dlg.h"
#include "tracker/ui/test_target_dlg.h"
#include "tracker/ui/tracker_meta_data_dlg.h"
#include "viewer/star_at_pixel.h"
#include "viewer/star_info_text.h"
#include "viewer/ui/blink_stacks_dlg.h"
#include "viewer/ui/channel_select_dlg.h"
#include "viewer/ui/display_stretch_dlg.h"
#include "viewer/ui/frame_values_dlg.h"
#include "viewer/ui/img_viewer_dlg.h"
#include "viewer/ui/object_profile_dlg.h"
#include "viewer/ui/sky_coverage_dlg.h"
#include "viewer/ui/snapshot_viewer_dlg.h"
#include "viewer/ui/star_info_dlg.h"
#include "viewer/ui/three_d_viewer_dlg.h"
#include "viewer/ui/view_poss_dlg.h"

using namespace platform::ui;
using platform::LRESULT;
using platform::Message;

namespace {

constexpr int kMainTemplate = 102;
// The two timer ids are told apart in OnTimer. Stage 1 arms the command-line timer, so the second
// can't fire before the first has done its work.
constexpr int kTimerStage1 = 33;
constexpr int kTimerCommandLine = 29;
constexpr COLORREF kBackground = 0x000080;
// Windows of an unattended run are moved to this coordinate on both axes, which puts them off the
// screen while they still exist and can be used.
constexpr int kHidden = -32000;
// The kMode values are compared with the mode number read from the command line. Modes 4 to 6 have
// no names here because HandleCmdLineModes takes them as one range.
constexpr int kModeImagePreview = 3;
constexpr int kModeCalibrate = 7;
constexpr int kModeResize = 8;
constexpr int kModeSourceExtract = 15;
constexpr int kModeAlign = 9;
constexpr int kModeKnownObjects = 18;
constexpr int kModeDebayer = 12;
constexpr int kModeLuaScript = 17;
constexpr int kModeDrizzle = 16;
constexpr int kModeMerge = 10;
constexpr int kModeCrossmatch = 11;
constexpr int kModeObsLinker = 14;
constexpr int kModeSoho = 13;
// Step numbers go to the image manager and are a separate set from the modes. The 11 here and the
// 11 of kModeCrossmatch don't clash, because one is passed to AddFolder and the other is compared
// with the command-line mode.
constexpr int kStepSoho = 11;
constexpr int kModeWorkerNode = 2;
constexpr int kStepViewImages = 6;

// Commands whose subsystems are built; every other item of the menu stays greyed.
const std::set<int>& BuiltCommands() {
  // Built once, on the first call, and then shared. An id listed here only has its menu item
  // enabled; what a click does comes from a handler registered elsewhere, so a new command needs
  // both.
  static const std::set<int> ids = {
      32771,                                     // Exit
      33772,                                     // Apply Transforms
      33825,                                     // Enable cluster operation
      32953,                                     // Manage worker nodes for cluster
      34105,                                     // Manage cluster allocation
      32954,                                     // Manage worker nodes for this machine
      33514, 33515, 33516, 33525, 33526,         // navigation bar
      33580, 33581, 33583, 33584, 33585,         // colours
      33752, 33753, 33754, 33756, 33757, 33758,  // text-box font sizes
      33760, 33761, 33762, 33763, 33764, 33765,  // list font heights
      32921,                                     // User Guide
      32971,                                     // FITS Extraction
      33452,                                     // Image Directories
      33853,                                     // Evaluate Thresholds
      33623,                                     // Evaluate Images
      33271,                                     // Threshold Analysis
      33844,                                     // GPU Acceleration
      33778,                                     // Check for Updates
      33711,                                     // Calibrate Images
      33226,                                     // Resize Images
      33466,                                     // Debayer Images
      33221, 33222, 33460,                       // Inject Test Targets, Shuffle, Merge Images
      32804,                                     // Align Images
      33867,                                     // Drizzle Images
      32812,                                     // Plate Solve Images
      32864,                                     // Star Catalog
      32928,                                     // Tracker settings
      32774,                                     // Detection and tracking settings
      32938,                                     // Auto Run
      32950,                                     // Express Mode
      33142, 33910,                              // Batch Mode, Monitor Queue
      33191,                                     // ObsCodes
      32865,                                     // Find_Orb
      32867,                                     // Sat ID
      32863,                                     // Known Objects
      34119,                                     // Heliocentric Elements
      33171,                                     // Report Parameters
      32866,                                     // Observatory
      32906,                                     // Load Observations
      32979,                                     // Download Observations
      33002,                                     // Existing Observations
      33920,                                     // View MPC Reports
      33809, 33810,                              // Report - MPC1992, Report - ADES
      33970, 33998,                              // IOD report, Sites.txt
      33563,                                     // Session Planner
      33847, 33848, 33849,                       // DECam Manager, Track Analysis, Stat Collector
      32946,                                     // Generate Discovery Statistics
      33569, 33564, 33570, 33571, 33572, 33565,  // Calculators: time and coordinates
      33567, 33568, 32817, 33573, 33829,         // Calculators: imaging and comets
      33723,                                     // JPL Horizons Interface
      34104,                                     // COBS Comet Lookup
      33536,                                     // SOHO Comet Search
      33966,                                     // TLE Propagator
      33969,                                     // Satellite Lookup
      33968,                                     // Satellite Viewer
      33674,                                     // Dataset Navigator
      33048,                                     // Identify Linkages
      33049,                                     // Manage Repositories
      32915,                                     // About
      32784, 32806, 32833, 32940,                // tracker run, view images, load tracks
      33895,                                     // Fast Tracker
      33109,                                     // Photometry Analysis
      33588,                                     // Lightcurve Database
  };
  return ids;
}

// The tables below serve twice: RegisterCommands makes one handler for each row, and
// UpdateAppearanceMenuChecks sets one check mark for each row. A new row therefore gets both
// without further code.
struct SchemeCommand {
  int id, scheme;
};
// The ids don't follow the scheme numbers: 33584 is scheme 1 while 33581 is scheme 4. The scheme
// has to be looked up here and can't be worked out from the id.
constexpr SchemeCommand kSchemes[] = {{33580, 0}, {33584, 1}, {33585, 2}, {33583, 3}, {33581, 4}};
struct SizeCommand {
  int id, size;
};
// Here too the ids are out of step with the values, as 33758 stands for size 8 and 33752 for size
// 9. The list font heights do run in step with their ids and so need no table.
constexpr SizeCommand kTextSizes[] = {{33758, 8},  {33752, 9},  {33753, 10},
                                      {33757, 11}, {33754, 12}, {33756, 14}};
constexpr SizeCommand kBarSizes[] = {{33514, 0}, {33515, 1}, {33516, 2}};

// A line nobody at the screen would see.
void TellStandardError(const std::string* text) {
  // Null means that the message carried no text, and then not even an empty line is written.
  if (!text) return;
  std::fprintf(stderr, "%s\n", text->c_str());
  // Flushed at once so that a process reading the stream sees the line while the run goes on.
  std::fflush(stderr);
}

}  // namespace

// The registered handlers capture this, so the object has to stay at one address for as long as
// commands can arrive.
CSkyloomWnd::CSkyloomWnd(CSkyloomDlg& main)
    : CBaseDialog(kPlacementVersion, kMainTemplate, nullptr), main_(main) {
  // The main dialog gets this window before the registrations begin. The destructor takes the
  // pointer back, but only if it still names this window.
  main_.SetWindow(this);
  RegisterCommands();
  RegisterRunCommands();
  RegisterAutoRunCommands();
  RegisterSetToolCommands();
  RegisterLegacyToolCommands();
  RegisterCalculatorCommands();
  RegisterBatchModeCommands();
  RegisterPhotometryCommands();
  RegisterOrbitWindowCommands();
  RegisterFindOrbInstanceMessages();
  RegisterRepositoryCommands();
  RegisterLinkerCommands();
  RegisterHorizonsCommands();
  RegisterCometCommands();
  RegisterPluginCommands();
  InstallSatPlotHooks();
  // The lambda looks up evalThresholds when it is asked and not now, so it reports the value in
  // force at that moment.
  SetDefaultInjectedSpeedSource([this] { return main_.evalThresholds->GetDefaultInjectedSpeed(); });
}

// The windows are torn down by hand in a fixed order. Left to the language, the members would go
// in reverse order of declaration and only after this body, that is, after DestroyWindow has
// already removed the main window.
CSkyloomWnd::~CSkyloomWnd() {
  workerNode_.reset();  // its server reads the main dialog
  pluginManager_.reset();
  // Scripts are ended while the registry still exists, and only then is the registry released.
  // Swapping these two lines would leave running workers with a destroyed object.
  if (plugins_) plugins_->EndScripts();  // their workers still reach the registry
  plugins_.reset();                      // the component windows close before the main window
  expressMode_.reset();                  // its step thread ends first
  jplMajorBody_.reset();
  jplInterface_.reset();
  autoRun_.reset();
  // The ports were installed after the image manager was created, so they are taken out before
  // imageManager_ is reset further down.
  RemoveRunPorts();
  CloseVerifyWindows();
  filterKnownObjects_.reset();
  knownObjectDatabase_.reset();
  elementProgressWindow_.reset();
  compStarFinder_.reset();
  compStarsActive_.reset();
  filterTranslator_.reset();
  starCatalog_.reset();
  lineFixer_.reset();
  alignImages_.reset();
  resizeImages_.reset();
  debayer_.reset();
  testTargetSettings_.reset();
  mergeImages_.reset();
  calibrate_.reset();
  checkUpdates_.reset();
  openClChooser_.reset();
  imageManager_.reset();
  // The main dialog only borrows the bar. Its pointer is cleared first, so code that runs while
  // the bar is being destroyed finds null and not a half-destroyed window.
  main_.navigationBar = nullptr;
  navigationBar_.reset();
  manageWorkerNodes_.reset();
  connectionLog_.reset();
  configLocal_.reset();
  logWindow_.reset();
  downloadStatus_.reset();
  vizier_.reset();
  generic_.reset();
  progressLog_.reset();
  status_.reset();
  DestroyWindow();
  if (main_.GetWindow() == this) main_.SetWindow(nullptr);
  // Set only if the run was switched to unattended boxes. The handler that was in place before
  // that switch is put back, since the handler object is shared by the process and outlives this
  // window.
  if (interactiveBoxes_) platform::SetMessageBoxHandler(std::move(*interactiveBoxes_));
}

// Binds each menu id to a lambda that does its work when the command arrives. Pointers such as
// imageManager_ are therefore read at the click and may be null then, even if they were set at
// registration.
void CSkyloomWnd::RegisterCommands() {
  AddCommandHandler(32771, [this] { OnCancel(); });
  AddCommandHandler(33970, [this] { OpenReportIod(); });
  AddCommandHandler(33998, [this] { OpenSitesFile(); });
  AddCommandHandler(32953, [this] {
    OpenToolWindow(manageWorkerNodes_, ToolWindowKind::kReplace,
                   [this] { return MakeManageWorkerNodes(this, ClusterLog()); });
  });
  AddCommandHandler(32954, [this] {
    OpenToolWindow(configLocal_, ToolWindowKind::kReplace,
                   [this] { return MakeConfigLocal(this); });
  });
  AddCommandHandler(34105, [this] {
    CConfigClusterDlg allocation(this);
    allocation.DoModal();
  });
  // The menu marks are refreshed after the toggle because they are computed from the stored
  // option, not from the item that was clicked.
  AddCommandHandler(33825, [this] {
    main_.ToggleClusterOperation();
    UpdateAppearanceMenuChecks();
  });
  // The row is captured by value because the loop variable is gone by the time the command runs.
  // The same holds for the two table loops and the height loop below.
  for (const auto& s : kSchemes) AddCommandHandler(s.id, [this, s] { SetColorScheme(s.scheme); });
  for (const auto& s : kTextSizes)
    AddCommandHandler(s.id, [this, s] { SetTextBoxFontSize(s.size); });
  // These ids are consecutive, so the height gives the id: 11 becomes 33760 and 16 becomes 33765.
  // UpdateAppearanceMenuChecks repeats the same sum, and the two must stay alike.
  for (int h = 11; h <= 16; ++h)
    AddCommandHandler(33760 + (h - 11), [this, h] { SetListFontHeight(h); });
  for (const auto& s : kBarSizes)
    AddCommandHandler(s.id, [this, s] { SetNavigationBarSize(s.size); });
  AddCommandHandler(33526, [this] { SetNavigationBarVisible(false); });
  AddCommandHandler(33525, [this] { SetNavigationBarVisible(true); });
  AddCommandHandler(32921, [] { OpenUserGuide(); });
  AddCommandHandler(32915, [] {
    CAboutDlg about;
    about.DoModal();
  });
  AddCommandHandler(32971, [this] { CFpackDlg::Ask(this); });
  AddCommandHandler(33452, [this] { OpenImageDirectories(); });
  // There is no image manager until the first start-up stage has run, so the command does nothing
  // before then.
  AddCommandHandler(33714, [this] {
    if (imageManager_) imageManager_->OnAddImages();
  });
  AddCommandHandler(33853, [this] { OnEvaluateThresholds(); });
  AddCommandHandler(33623, [this] { OpenEvalImages(); });
  AddCommandHandler(33271, [this] { main_.OpenEvalResults(); });
  AddCommandHandler(33844, [this] { OpenOpenCLChooser(openClChooser_, &main_); });
  AddCommandHandler(33778, [this] { OpenCheckUpdates(checkUpdates_, this); });
  AddCommandHandler(33711, [this] { OpenCalibrate(); });
  AddCommandHandler(33226, [this] { OpenResizeImages(true); });
  AddCommandHandler(33466, [this] { OpenDebayer(); });
  AddCommandHandler(32804, [this] { OpenAlignImages(); });
  AddCommandHandler(33867, [this] { OpenDrizzleImages(); });
  AddCommandHandler(32812, [this] { OpenPlateSolve(); });
  AddCommandHandler(32864, [this] { OpenStarCatalogSettings(); });
  AddCommandHandler(33822, [this] { OpenFilterTranslator(); });
  AddCommandHandler(33772, [this] { OpenApplyTransforms(); });
  AddCommandHandler(32928, [this] { RunTrackerSettingsDialog(main_, this); });
  AddCommandHandler(32774, [this] { OpenDetectionSettings(); });
  AddCommandHandler(33191, [this] { OpenObsCodes(obsCodes_, this, ObsCodesFindOrbExecutable()); });
  AddCommandHandler(32865, [this] { OpenFindOrbConfig(findOrbConfig_, this); });
  AddCommandHandler(32867, [this] { OpenSatIdSettings(satIdSettings_, this); });
  AddCommandHandler(32863, [this] { OpenKnownObjectDatabase(); });
  AddCommandHandler(33171, [this] { OpenReportParameters(configReport_, &main_); });
  AddCommandHandler(32866, [this] { OpenObservatory(observatories_, &main_); });
  AddCommandHandler(32906, [this] { OnLoadObservations(); });
  AddCommandHandler(32979, [this] { OpenDownloadObs(); });
  AddCommandHandler(33002, [this] { OpenExistingObservations(); });
  AddCommandHandler(33920, [this] { OpenSubmittedReports(); });
  AddCommandHandler(33563, [this] { OpenSessionPlanner(); });
  AddCommandHandler(33809, [this] { ShowReportWindow(ReportFormat::kMpc1992); });
  AddCommandHandler(33810, [this] { ShowReportWindow(ReportFormat::kAdes); });
  AddCommandHandler(33966, [this] { OpenTlePropagator(); });
  AddCommandHandler(33969, [this] { OpenPlotSatLookup(); });
  AddCommandHandler(33968, [this] { OpenPlotSat(); });
  AddCommandHandler(33674, [this] { OpenDatasetNavigator(); });
  // Ids for items made at run time: the window list from 7500 and the plug-in items from 8500.
  // Their meaning is worked out from the number in OnDynamicMenuCommand.
  AddCommandRange(6000, 9700, [this](int id) { OnDynamicMenuCommand(id); });
}

// The show state is settled early because it fixes whether the run is interactive and which
// message-box handler is in force for the steps after it. The rest of start-up waits for a timer,
// since the message loop has to run before the window can report its final size.
bool CSkyloomWnd::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  EnableBuiltCommands();
  main_.OnObservatoryChanged();
  ApplyStartupShowState();
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  SetWindowText("Varnu v" VARNU_VERSION_TEXT);
  SetTimer(kTimerStage1, 1);
  // Must come before the check marks are set, as those are drawn from the loaded settings.
  main_.LoadMainSettings();
  UpdateAppearanceMenuChecks();
  AutoRun();
  return true;
}

// Walks the menu template rather than the set of ids, so an item that is in the template but not
// in the set is explicitly greyed. Without a menu or a template the menu is left as it is.
void CSkyloomWnd::EnableBuiltCommands() {
  CMenu* menu = GetMenu();
  const auto* items = resources::FindMenuTemplate(129);
  if (!menu || !items) return;
  for (int id : platform::ui::MenuCommandIds(*items))
    menu->EnableMenuItem(id, BuiltCommands().count(id) > 0);
}

void CSkyloomWnd::ApplyStartupShowState() {
  // The automatic-run options are handed over as a function and not as a value, so StartsHidden
  // can decide whether they need to be loaded at all.
  main_.interactive =
      !shell::StartsHidden(main_.GetCommandLine(), [this] { return LoadAutoRunOptions(); });
  // Installed before the window is shown, so that a box raised from here on can't wait for a
  // click.
  if (!main_.interactive) InstallUnattendedBoxes();
  // Measured before ShowWindow on purpose. OnSize compares new sizes with this one to tell the
  // first real resize from a report of the old size.
  unshownClient_ = GetClientRect();
  ShowWindow(main_.interactive ? SW_SHOWMAXIMIZED : SW_SHOWMINIMIZED);
  shownAt_ = std::chrono::steady_clock::now();
  // Waiting for a resize makes sense only if one is still to come. A hidden run, or a window that
  // already fills the work area, goes straight on to stage 1.
  shownSizePending_ = main_.interactive && GetWindowRect() != GetMonitorWorkArea();
}

// Replaces message boxes for the rest of the run: the text goes to standard error and the
// automatic-run log, and the caller gets the button the box marks as default. Code that asks a
// question therefore goes on as if the user had pressed Enter.
void CSkyloomWnd::InstallUnattendedBoxes() {
  // Both the hidden start and the command-line modes call this. A second installation would save
  // the unattended handler as the interactive one, and the destructor would then restore the wrong
  // handler.
  if (interactiveBoxes_) return;
  // The handler holds the main dialog and not this window, so it doesn't depend on the members
  // here.
  CSkyloomDlg* main = &main_;
  interactiveBoxes_ = platform::SetMessageBoxHandler([main](const platform::MessageBoxRequest& r) {
    std::fprintf(stderr, "%s: %s\n", r.caption.c_str(), r.text.c_str());
    std::fflush(stderr);
    main->WriteAutoRunLog(r.caption + ": " + r.text);
    return platform::DefaultButton(r.flags);
  });
}

void CSkyloomWnd::OnTimer(int id) {
  if (id == kTimerStage1) {
    // The first timer keeps firing until OnSize has cleared the pending flag, so that windows are
    // placed against the final client area. If no new size has come after two seconds, start-up
    // goes on with the size there is.
    constexpr auto kMaxStage1Wait = std::chrono::seconds(2);
    if (shownSizePending_ && std::chrono::steady_clock::now() - shownAt_ < kMaxStage1Wait) return;
    // Timers repeat, so each is stopped before its work starts. Otherwise a message loop run
    // inside that work, such as that of a box, could start the same stage again.
    KillTimer(kTimerStage1);
    StartupStage1();
  } else if (id == kTimerCommandLine) {
    KillTimer(kTimerCommandLine);
    // Automatic-run modes belong to this first call. HandleCmdLineModes returns at once for them,
    // so one command line isn't acted on twice.
    HandleAutoRunCommandLine();
    HandleCmdLineModes();
    startupComplete_ = true;
  }
}

// The image manager has to exist before the second timer fires, because command-line modes add
// their files and folders to it.
void CSkyloomWnd::StartupStage1() {
  if (main_.navigationBarSettings.visible) ShowNavigationBar(true);
  CreateImageManager();
  StartPlugins();
  // With exactly five arguments the status window is created but hidden. It is created either way,
  // which is why the next line can use status_ without a check.
  ShowStatusWindow(main_.GetCommandLine().argc() != 5);
  status_->SetDlgItemText(1011, "Ready");
  // The command line waits for a later timer tick, so the windows made above can handle their
  // first messages before a run begins.
  SetTimer(kTimerCommandLine, 100);
}

// The window is built on the first call and kept. Hiding doesn't destroy it, so its text and
// position survive until it is shown again.
void CSkyloomWnd::ShowStatusWindow(bool show) {
  if (!status_) {
    status_ = std::make_unique<CProgressMainDlg>(this);
    status_->Create();
  }
  if (show) {
    status_->ShowWindow(SW_SHOW);
    // Corner 3 is the bottom right of the client area. It is only the fallback, as a saved
    // placement takes precedence.
    PlaceToolWindow(status_.get(), 3, 0, 0, false);
  } else {
    status_->ShowWindow(SW_HIDE);
  }
}

// Chooses one action from the mode number. The unattended modes follow one pattern: install the
// unattended boxes, run the handler, and turn a returned error text into a failure with code 1. A
// handler that returns no error normally leaves the program open, because its run may go on after
// this method has returned.
void CSkyloomWnd::HandleCmdLineModes() {
  const shell::CommandLine& cmd = main_.GetCommandLine();
  auto info = shell::CommandLineMode(cmd);
  if (!info || shell::IsAutoRunMode(info->mode)) return;
  // A wrong number of arguments ends the program only for modes that ask for it. For the others
  // the command line is dropped and the window stays open as in a normal start.
  if (auto mismatch = shell::CheckArgCount(info->mode, cmd.argc())) {
    if (info->reportsCountMismatch) CommandLineFailure(info->caption, *mismatch, 1);
    return;
  }
  // The preview has a user at the screen, so the unattended boxes are not installed and its error
  // appears as an ordinary box.
  if (info->mode == kModeImagePreview) {
    HandleCmdLineImgPreview();
    return;
  }
  if (info->mode >= 4 && info->mode <= 6) {
    InstallUnattendedBoxes();
    if (const auto error = HandleTrackFileJob()) CommandLineFailure(info->caption, *error, 1);
    return;
  }
  // The cross-match is finished when its handler returns, so this branch closes the program itself
  // with code 0. The local match object lives only for that call.
  if (info->mode == kModeCrossmatch) {
    InstallUnattendedBoxes();
    CrossMatch match(&main_);
    if (const auto error = HandleCmdLine_Crossmatch(cmd, match))
      return CommandLineFailure(info->caption, *error, 1);
    EndProgram(0);
    return;
  }
  if (info->mode == kModeCalibrate || info->mode == kModeResize ||
      info->mode == kModeSourceExtract || info->mode == kModeAlign ||
      info->mode == kModeKnownObjects || info->mode == kModeDrizzle || info->mode == kModeMerge) {
    // Nobody waits at the screen: boxes and failures of the run go to standard error and the log.
    InstallUnattendedBoxes();
    // Source extraction is the last case and has no test of its own. A mode added to the condition
    // above without a case here would run source extraction.
    const auto error = info->mode == kModeCalibrate      ? HandleCmdLine_Calibrate(main_)
                       : info->mode == kModeResize       ? HandleCmdLine_Resize(main_)
                       : info->mode == kModeAlign        ? HandleCmdLine_Align(main_)
                       : info->mode == kModeKnownObjects ? HandleCmdLineImgKnownObj()
                       : info->mode == kModeDrizzle      ? HandleCmdLine_Drizzle(main_)
                       : info->mode == kModeMerge        ? HandleCmdLine_Merge(main_)
                                                         : HandleCmdLine_SourceExtract(main_);
    if (error) CommandLineFailure(info->caption, *error, 1);
    return;
  }
  if (info->mode == kModeObsLinker) {
    InstallUnattendedBoxes();
    if (const auto error = HandleCmdLine_ObsLinker()) CommandLineFailure(info->caption, *error, 1);
    return;
  }
  if (info->mode == kModeSoho) {
    InstallUnattendedBoxes();
    // This handler names its own caption along with the text, so the caption of the mode is not
    // used.
    if (const auto error = HandleCmdLine_SOHO()) CommandLineFailure(error->caption, error->text, 1);
    return;
  }
  if (info->mode == kModeLuaScript) {
    HandleCmdLine_Lua_Script();
    return;
  }
  if (info->mode == kModeDebayer) {
    InstallUnattendedBoxes();
    if (const auto error = HandleCmdLine_Debayer(main_))
      CommandLineFailure(info->caption, *error, 1);
    return;
  }
  if (info->mode == kModeWorkerNode) {
    StartWorkerNodeMode();
    return;
  }
  // Reached when the mode is recognised but has no branch above. Code 2 lets a calling script tell
  // this from a run that failed, which gives code 1.
  CommandLineFailure(info->caption, shell::NotAvailableMessage(info->mode), 2);
}

// Checks the arguments first and adds the folder afterwards. The search object is handed to the
// check, and the dataset folder is read from it only once the check has passed.
std::optional<SohoCommandLineFailure> CSkyloomWnd::HandleCmdLine_SOHO() {
  const shell::CommandLine& cmd = main_.GetCommandLine();
  std::vector<std::string> args;
  for (int i = 0; i < cmd.argc(); ++i) args.push_back(shell::CmdLineArgText(cmd, i));
  if (auto failure = CheckSohoCommandLine(args, *main_.sohoSearch)) return failure;
  // A missing image manager and a folder that yields no images are reported the same way, because
  // in both cases the search has nothing to work on.
  if (!imageManager_ ||
      !imageManager_->AddFolder(GetSafeHwnd(), kStepSoho, main_.sohoSearch->datasetFolder))
    return SohoCommandLineFailure{
        "No images could be added from " + main_.sohoSearch->datasetFolder, "HandleCmdLine_SOHO"};
  return std::nullopt;
}

// Created on first use and then shared, so the windows and the worker code that ask for it write
// to one log.
std::shared_ptr<NodeLog> CSkyloomWnd::ClusterLog() {
  if (!clusterLog_) {
    clusterLog_ = std::make_shared<NodeLog>(WorkerFolder(), -1);
    // The callback keeps the window handle and posts a message instead of calling this object. A
    // line logged on another thread thus reaches OnNodeLogLine through the window's own message
    // loop, where windows may be touched.
    clusterLog_->SetShown([window = GetSafeHwnd()](const std::string& line) {
      platform::PostMessage(window, platform::MakeTextMessage(MSG_NODE_LOG, line));
    });
  }
  return clusterLog_;
}

// Opened hidden with the first line; it then stays in the list of open windows. While the
// tracker's slices work the line is only in the log file.
void CSkyloomWnd::OnNodeLogLine(const std::string& line) {
  // The object can outlive its window, since closing the window doesn't clear the pointer. Both
  // are tested, and a closed log gets a fresh window at the next line.
  if (!connectionLog_ || !connectionLog_->IsWindow()) {
    connectionLog_ = std::make_unique<CConnectionLogDlg>(this);
    connectionLog_->Create();
    connectionLog_->ShowWindow(SW_HIDE);
  }
  if (!main_.trackingStarted) connectionLog_->AppendLine(line);
}

void CSkyloomWnd::OpenClusterStatus() {
  // The state left by earlier node jobs is cleared before the window is built, so the new window
  // doesn't start from old results.
  ResetNodeJobState(main_);
  OpenToolWindow(clusterStatus_, ToolWindowKind::kReplace, [this] {
    // The window reports a failed run through this callback, which ends the whole program with
    // code 1 and not just the window.
    return MakeClusterStatus(this, main_, ClusterLog(), [this](const std::string& why) {
      CommandLineFailure("HandleAutoRun", why, 1);
    });
  });
}

// Reuses the open node window and replaces its listing, so listings that arrive one after another
// don't pile up windows.
void CSkyloomWnd::OnNodeListing(const NodeListing& listing) {
  if (!viewNode_ || !viewNode_->IsWindow()) {
    viewNode_ = std::make_unique<CViewNodeDlg>(this, GetSafeHwnd(), ClusterLog());
    viewNode_->Create();
  }
  // The window is raised only for a user at the screen. An unattended run must not take the focus
  // from other programs.
  if (main_.interactive) RaiseToolWindow(*viewNode_);
  viewNode_->ShowWindow(SW_SHOW);
  viewNode_->ShowListing(listing);
}

// Success is the returned object, which is kept in workerNode_ so that the node goes on after this
// method. On failure the pointer is null and the reason is in error.
void CSkyloomWnd::StartWorkerNodeMode() {
  InstallUnattendedBoxes();
  std::string error;
  workerNode_ = StartWorkerNode(
      main_, main_.GetCommandLine(), [this] { EndProgram(0); }, error);
  if (!workerNode_) CommandLineFailure("DoListen", error, 1);
}

void CSkyloomWnd::HandleCmdLineImgPreview() {
  std::string file;
  // Argument 2 is the file to show. If it is missing the program opens as usual, without a
  // message.
  if (!shell::GetCmdLineArg(main_.GetCommandLine(), 2, file)) return;
  if (!imageManager_ || !imageManager_->AddFiles(GetSafeHwnd(), kStepViewImages, {file}, false))
    platform::MessageBox(GetSafeHwnd(), kAddingPleaseWaitText, "Error", platform::MB_OK);
}

// The two views need not end in a zero byte, so they are printed with an explicit length and
// copied into strings for the log.
void CSkyloomWnd::CommandLineFailure(std::string_view caption, std::string_view text, int code) {
  // Without a user at the screen no box may wait for a click: the line goes to standard error
  // and the automatic-run log, and the program ends with a failure code.
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(caption.size()), caption.data(),
               static_cast<int>(text.size()), text.data());
  std::fflush(stderr);
  main_.WriteAutoRunLog(std::string(caption) + ": " + std::string(text));
  EndProgram(code);
}

// The code is stored before the dialog ends, so it is in place when the modal call returns.
// EndDialog only asks for the end and the caller runs on, which is why callers return straight
// after a failure. A later call overwrites the code.
void CSkyloomWnd::EndProgram(int code) {
  exitCode_ = code;
  EndDialog(IDCANCEL);
}

// In a dialog, Enter presses the default button and Escape cancels, which here would close the
// program. Both keys are swallowed while the main window or no window is active, and are passed on
// when a tool window has the focus.
bool CSkyloomWnd::PreTranslateMessage(Message& m) {
  if (m.id == WM_KEYDOWN && (m.wParam == VK_RETURN || m.wParam == VK_ESCAPE)) {
    CWnd* active = CWnd::GetActiveWindow();
    if (!active || active == this) return true;
  }
  return CBaseDialog::PreTranslateMessage(m);
}

// The flag is set first, so code that runs during the shutdown can already see it. Scripts are
// only interrupted here; the destructor waits for their end before it releases the registry.
void CSkyloomWnd::OnClose() {
  main_.closing = true;
  if (plugins_) plugins_->InterruptScripts();
  CBaseDialog::OnClose();
}

void CSkyloomWnd::OnCancel() {
  // Works on a copy, so the loop doesn't depend on OpenDialogList staying unchanged while
  // placements are stored. This has to come before the base call, because the windows must still
  // be open for their positions to be read.
  std::vector<CMyDialog*> open(main_.OpenDialogList.begin(), main_.OpenDialogList.end());
  for (CMyDialog* w : open) w->StorePlacement();
  CBaseDialog::OnCancel();
}

void CSkyloomWnd::OnSize(int type, int cx, int cy) {
  CBaseDialog::OnSize(type, cx, cy);
  // Only a size that differs from the one before showing counts as the shown size. If the client
  // area was 800 by 600, a report of 800 by 600 leaves the wait in place and 1920 by 1000 ends it.
  if (cx != unshownClient_.Width() || cy != unshownClient_.Height()) shownSizePending_ = false;
  // No erase is needed because OnPaint fills the whole client area.
  Invalidate(false);
}

bool CSkyloomWnd::OnPaint(QPainter& painter) {
  Rect c = GetClientRect();
  painter.fillRect(0, 0, c.Width(), c.Height(), ToQColor(kBackground));
  return true;
}

// ---- message hub ----

LRESULT CSkyloomWnd::WindowProc(Message& m) {
  // These three get each message before the switch does. An id that one of them claims never
  // reaches the cases below, so a new case needs an id they don't use.
  if (OnPluginMessage(m)) return 0;
  if (OnRunMessage(m)) return 0;
  if (HandleNodeJobMessage(main_, imageManager_.get(), m)) return 0;
  // Points into the message, so the text is valid only during this call. Null means that the
  // message has no text, and the cases handle that separately from an empty text.
  const std::string* text = m.text ? &*m.text : nullptr;
  switch (m.id) {
    case 32783:
      OpenLogWindow(text);
      return 0;
    case MSG_NODE_LOG:
      OnNodeLogLine(text ? *text : std::string());
      return 0;
    case MSG_CLUSTER_RUN:
      OpenClusterStatus();
      return 0;
    case MSG_NODE_VIEW:
      // The cast isn't checked at run time, so whoever sends this message must attach a
      // NodeListing. A message without data is ignored.
      if (auto listing = std::static_pointer_cast<NodeListing>(m.data)) OnNodeListing(*listing);
      return 0;
    // The result goes back to the sender as the return value, so this message has to be sent and
    // not posted.
    case 32791:
      return main_.GetTrackingProgress();
    case 32793:
      // interactiveBoxes_ being set means that nobody is at the screen. Failure lines are then
      // copied to standard error, in addition to the normal log line.
      if (interactiveBoxes_ && (m.lParam & kLogBitFailure)) TellStandardError(text);
      return main_.OnProgressLogLine(text ? *text : std::string(), static_cast<int>(m.lParam));
    case 32795:
      return OnVizierProgress(m.wParam, m.lParam, text);
    case 32802:
      OnProgressWindow(static_cast<int>(m.wParam), m.lParam, text);
      return 0;
    case 32820:
      // The parameter is inverted: 0 opens the status window and other values close it.
      ShowDownloadStatus(m.wParam == 0);
      return 0;
    case 32773:
      OpenElementProgressWindow(m.lParam != 0);
      return 0;
    case 32858:
      OpenKnownObjectDatabase();
      return 0;
    case 32803:
      OpenObsList();
      return 0;
    case 32810:
    // RequestReset sends this second id when the list is to be cleared as well.
    case 32857:
      if (imageManager_) imageManager_->OnClearList();
      return 0;
    case 32851:
      main_.OnObservatoryChanged();
      return 0;
    case MSG_PLATE_SOLVE_LOG:
      OnPlateSolveLog(m);
      return 0;
    case MSG_ONLINE_REQUEST_RESULT:
      OnOrbitRequestResult(m);
      return 0;
    default:
      return CBaseDialog::WindowProc(m);
  }
}

void CSkyloomWnd::CloseProgressLog() {
  progressLog_.reset();
}

bool CSkyloomWnd::HasProgressLog() const {
  return progressLog_ && progressLog_->IsWindow();
}

// A log window that was closed is created again by the next line. The line is shown without taking
// the focus unless toFront is set.
void CSkyloomWnd::ShowProgressLogLine(std::string_view text, bool stamped, bool toFront) {
  if (!HasProgressLog()) {
    progressLog_ = std::make_unique<CProgressDlg>(this);
    progressLog_->ShowWindow(SW_SHOW);
  }
  if (toFront) BringProgressLogToFront();
  progressLog_->AppendLogLine(text, stamped);
  progressLog_->ShowWindow(SW_SHOW);
}

// Does nothing in an unattended run. A minimised window is restored first, since raising it alone
// would leave it minimised.
void CSkyloomWnd::BringProgressLogToFront() {
  if (!progressLog_ || !main_.interactive) return;
  if (progressLog_->IsIconic()) progressLog_->ShowWindow(SW_RESTORE);
  progressLog_->ShowWindow(SW_SHOW);
  progressLog_->BringWindowToTop();
  progressLog_->SetForegroundWindow();
}

// Finds the window that should receive an answer of the given kind. The handle is empty if that
// window isn't open, for example because the user closed it while the request was running.
platform::WindowHandle CSkyloomWnd::EphemerisWindow(std::int32_t kind) const {
  if (kind == kTargetPhotometry && photometry_ && photometry_->IsWindow())
    return photometry_->GetSafeHwnd();
  if (kind == kTargetImageSet && imageManager_ && imageManager_->IsWindow())
    return imageManager_->GetSafeHwnd();
  if (kind == kTargetPlanner)
    if (CSessionPlannerDlg* planner = SessionPlanner()) return planner->GetSafeHwnd();
  if (kind == kTargetViewer && imageViewer_ && imageViewer_->IsWindow())
    return imageViewer_->GetSafeHwnd();
  if (kind == kOnlineTextResultKind && tlePropagator_ && tlePropagator_->IsWindow())
    return tlePropagator_->GetSafeHwnd();
  return {};
}

void CSkyloomWnd::OpenProgressWindow(bool open) {
  // The old window is dropped even when a new one is wanted, so an abort request from an earlier
  // run can't cancel the next one.
  generic_.reset();
  if (!open) return;
  generic_ = std::make_unique<CProgressGenericDlg>(this);
  generic_->Create();
  generic_->ShowWindow(SW_SHOW);
}

bool CSkyloomWnd::IsProgressCancelled() const {
  bool cancelled = false;
  // The window belongs to the main thread while the caller may be a worker, so the question is put
  // over there. The answer is written to a local by reference, which relies on the call finishing
  // before it returns. With no window open the answer is not cancelled.
  platform::RunOnMainThread([&] { cancelled = generic_ && generic_->IsAbortRequested(); });
  return cancelled;
}

// The sender drives the window by number: 0 opens it, 1 and 2 set the ends of the range, 3 the
// title, 4 and 6 the position and 5 closes it. Without an open window the numbers 1 to 6 have no
// effect, so a sender need not check first.
void CSkyloomWnd::OnProgressWindow(int sub, platform::LPARAM value, const std::string* text) {
  int v = static_cast<int>(value);
  switch (sub) {
    case 0:
      OpenProgressWindow(true);
      break;
    case 1:
      if (generic_) generic_->SetRangeLow(v);
      break;
    case 2:
      if (generic_) generic_->SetRangeHigh(v);
      break;
    case 3:
      if (generic_ && text) generic_->SetWindowText(text->substr(0, 4095));
      // At most 4095 bytes of the title are used. A shorter text is taken whole.
      break;
    case 4:
      if (generic_) generic_->SetPosition(v, false);
      break;
    case 5:
      generic_.reset();
      break;
    case 6:
      if (generic_) generic_->SetPosition(v, true);
      break;
    default:
      break;
  }
}

LRESULT CSkyloomWnd::OnVizierProgress(platform::WPARAM wParam, platform::LPARAM lParam,
                                      const std::string* text) {
  // With wParam 0, lParam decides between opening and closing. With another wParam the message
  // reports progress, and a result of 1 tells the sender to stop. Closing the window thus stops
  // the download just as the cancel button does.
  if (wParam == 0 && lParam != 0) {
    if (!vizier_ || !vizier_->IsWindow()) {
      vizier_ = std::make_unique<CProgressVizierDlg>(this);
      vizier_->Create();
    }
    // An open window is reused and may still hold the cancel of the previous download, which would
    // stop the new one at its first report.
    vizier_->ClearCancel();
    vizier_->ShowWindow(SW_SHOW);
  } else if (wParam == 0) {
    vizier_.reset();
  } else if (!vizier_ || !vizier_->IsWindow() || vizier_->IsCancelled()) {
    return 1;  // the download stops
  } else if (text) {
    vizier_->SetStatusText(*text);
  }
  return 0;
}

void CSkyloomWnd::ShowDownloadStatus(bool open) {
  OpenToolWindow(
      downloadStatus_, ToolWindowKind::kReplaceOrClose,
      [this] { return std::make_unique<CStatusDownloadObsDlg>(this); }, open);
}

void CSkyloomWnd::OpenLogWindow(const std::string* block) {
  OpenToolWindow(logWindow_, ToolWindowKind::kReplace,
                 [this] { return std::make_unique<CLogFileDlg>(this); });
  // Without a block the window keeps the content it was created with.
  if (block) logWindow_->ShowText(*block);
}

void CSkyloomWnd::ShowLogText(std::string_view text) {
  // The view is copied because OpenLogWindow takes a pointer to a string. The copy lives until the
  // call returns.
  const std::string block(text);
  OpenLogWindow(&block);
}

void CSkyloomWnd::OpenComputeConfidenceProgress(bool open) {
  OpenToolWindow(
      computeConfidence_, ToolWindowKind::kReplaceOrClose,
      [this] { return std::make_unique<CProgressComputeConfidenceDlg>(this); }, open);
}

void CSkyloomWnd::OpenResidualsProgress(bool open) {
  OpenToolWindow(
      residuals_, ToolWindowKind::kReplaceOrClose,
      [this] { return std::make_unique<CProgressResidualsDlg>(this); }, open);
}

CQualityAnalysisDlg* CSkyloomWnd::OpenQualityAnalysis() {
  return OpenToolWindow(qualityAnalysis_, ToolWindowKind::kReplace, [this] {
    // The observation list is fetched through a function each time it is needed. The window
    // therefore sees a list opened or closed later, and gets null while there is none.
    return std::make_unique<CQualityAnalysisDlg>(this, [this] { return obsList_.get(); });
  });
}

void CSkyloomWnd::OpenImageDirectories() {
  OpenToolWindow(imageDirectories_, ToolWindowKind::kReplace,
                 [this] { return std::make_unique<CSettingsImgDirDlg>(&main_); });
}

void CSkyloomWnd::OpenCalibrate() {
  OpenToolWindow(calibrate_, ToolWindowKind::kReplace,
                 [this] { return std::make_unique<CCalibrateDlg>(&main_, this); });
}

void CSkyloomWnd::OpenLineFixer() {
  OpenToolWindow(lineFixer_, ToolWindowKind::kReplace,
                 [this] { return std::make_unique<CLineFixerDlg>(&main_); });
}

CStarInfoDlg* CSkyloomWnd::OpenStarInfo() {
  return OpenToolWindow(starInfo_, ToolWindowKind::kSingleRaised,
                        [this] { return std::make_unique<CStarInfoDlg>(this); });
}

bool CSkyloomWnd::ShowStarInfoAtPixel(double x, double y, std::span<const VariableStar> variables) {
  // If the caller gives no variable stars, the listed ones are used. They are held in a local that
  // must last to the end of the method, because the span, and possibly the result of the search,
  // point into it.
  const std::vector<VariableStar> listed =
      variables.empty() ? ListedVariableStars() : std::vector<VariableStar>{};
  if (variables.empty()) variables = listed;
  const StarAtPixel found = FindStarAtPixel(main_, main_, variables, x, y);
  if (found.empty()) return false;
  CStarInfoDlg* window = OpenStarInfo();
  // Only a variable star was found, so there is no catalog entry to show a colour index or
  // magnitude for.
  if (!found.catalog) {
    window->ShowVariableStar(*found.variable);
    return true;
  }
  // The magnitude is looked up for the image on display, or for the first image if no viewer
  // exists.
  const int shown = imageViewer_ ? imageViewer_->firstIndex : 0;
  window->ShowCatalogStar(*found.catalog, StarColorIndex(*found.catalog),
                          GetCatalogStarMagnitude(main_.starCatalog, *found.catalog, shown),
                          found.variable);
  return true;
}

void CSkyloomWnd::BringMainWindowToFront() {
  platform::RunOnMainThread([this] {
    // Restored only when minimised, because restoring a maximised window would shrink it to its
    // normal size.
    if (IsIconic()) ShowWindow(SW_RESTORE);
    ShowWindow(SW_SHOW);
    SetForegroundWindow();
  });
}

// The objects stay in their members after their windows are gone. A handler still running in one
// of them can thus return normally, and later code has to test IsWindow and not just the pointer.
void CSkyloomWnd::CloseCalibrationWindows() {
  // Only their windows: a window that starts the run is still in its own handler.
  for (CMyDialog* w :
       {static_cast<CMyDialog*>(calibrate_.get()), static_cast<CMyDialog*>(resizeImages_.get())})
    if (w && w->IsWindow()) w->DestroyWindow();
}

void CSkyloomWnd::OpenResizeImages(bool show, bool settingsOnly) {
  // The last argument chooses between opening and closing, so the same method also serves to close
  // the window. settingsOnly is copied into the lambda and passed on to the dialog.
  OpenToolWindow(
      resizeImages_, ToolWindowKind::kReplaceOrClose,
      [this, settingsOnly] { return std::make_unique<CResizeImagesDlg>(&main_, settingsOnly); },
      show);
}

void CSkyloomWnd::OpenDebayer(bool settingsOnly) {
  OpenToolWindow(debayer_, ToolWindowKind::kReplace, [this, settingsOnly] {
    return std::make_unique<CDebayerDlg>(&main_, settingsOnly);
  });
}

void CSkyloomWnd::OpenAlignImages(bool settingsOnly) {
  OpenToolWindow(alignImages_, ToolWindowKind::kReplace, [this, settingsOnly] {
    return std::make_unique<CAlignImagesDlg>(&main_, settingsOnly);
  });
}

void CSkyloomWnd::OpenDrizzleImages(bool settingsOnly) {
  OpenToolWindow(drizzleImages_, ToolWindowKind::kReplace, [this, settingsOnly] {
    return std::make_unique<CDrizzleDlg>(&main_, settingsOnly);
  });
}

// Can be called again to start with a new image manager. The borrowed pointer and the port go
// before the manager they refer to, and the ports and connections are made anew after it.
void CSkyloomWnd::CreateImageManager() {
  main_.imageSet = nullptr;
  imageSetPort_.reset();
  imageManager_.reset();
  // The same five-argument test hides the status window in StartupStage1, so the two must be
  // changed together.
  const bool hidden = main_.GetCommandLine().argc() == 5;
  // The leading colons pick the free function; without them the name would mean this method.
  imageManager_ = ::CreateImageManager(main_, this, !hidden);
  InstallRunPorts();
  ConnectImageViewer();
  ConnectChannelFeed();
  if (imageManager_) {
    // The image manager calls these hooks to reach windows it doesn't know. They capture this,
    // which holds because the destructor here releases the manager.
    imageManager_->seams().ephemerisAttached = [this] { OnAutoRunEphemerisAttached(); };
    imageManager_->seams().ephemerisFailed = [this] { OrbitRequestFailed(); };
    imageManager_->seams().openHorizons = [this] { OpenJplInterface(); };
    imageManager_->seams().attachFindOrb = [this] { AttachFindOrbToImageSet(); };
    imageManager_->UpdateMenus();
  }
  if (imageManager_ && !hidden) PlaceToolWindow(imageManager_.get(), 0, 0, 0, false);
}

// Checks the image count and then the first image before opening the window. With no image manager
// the count is 0 and the first message appears, or the second if the larger minimum is switched
// off.
void CSkyloomWnd::OnEvaluateThresholds() {
  const int n = imageManager_ ? imageManager_->list().GetItemCount() : 0;
  auto error = [this](const std::string& text) {
    platform::MessageBox(GetSafeHwnd(), text, "Error", platform::MB_OK);
  };
  // This minimum can be switched off in the settings, while the one of 4 below can't. With 7
  // images the command stops here by default and passes when the rule is off; with 3 it fails
  // either way.
  if (n < 11 && main_.trackerSettings2.minimumImageRuleOff == 0) {
    error("Please provide at least 11 images");
    return;
  }
  if (n < 4) {
    error("Please provide a minimum of 4 images");
    return;
  }
  const std::string first = FirstImagePath();
  WCSSolution solution;
  // Only the first image is tested for a plate solution. The others are not opened here.
  if (!LoadWCSFromFITS(solution, first)) {
    error(
        "First image lacks world coordinate system (WCS) information\r\nPlease plate solve "
        "the first image (Action -> Plate Solve)\r\nSee user guide for more details");
    return;
  }
  OpenEvalThresholds();
}

void CSkyloomWnd::PlaceToolWindow(CMyDialog* w, int corner, int dx, int dy, bool force) {
  if (!w) return;
  WindowPlacement saved;
  // A placement the user has saved wins over the requested corner, unless force is set.
  if (!force && w->LoadWindowPlacement(saved)) {
    w->ShowWindow(SW_SHOWNORMAL);
    return;
  }
  const Rect client = GetClientRect();
  // The height of the title bar, menu and frame. Added to the top it places the window below the
  // menu: with a window 1000 high and a client area 940 high, nc is 60.
  const int nc = GetWindowRect().Height() - client.Height();
  const Rect own = w->GetWindowRect();
  int left = dx, top = nc + dy;
  // For the bottom right the window's own size is taken off. A 400 by 300 window in a 1600 by 900
  // client area with no offsets lands at 1200, 600.
  if (corner == 3) {
    left = client.Width() - dx - own.Width();
    top = client.Height() - own.Height() - dy;
  }
  PlaceToolWindowAt(w, left, top);
  // This also runs unattended, but the window has then been moved off the screen.
  w->ShowWindow(SW_SHOWNORMAL);
}

void CSkyloomWnd::RequestReset(bool clearList) {
  // The request is dropped, not delayed, while the express mode's step thread is at work, because
  // that thread may be using what the reset would clear.
  if (expressMode_ && expressMode_->StepThreadBusy()) return;
  // Both messages are sent and not posted, so the reset is complete before the list is cleared and
  // both are done on return.
  SendMessage(32827);
  if (clearList) SendMessage(32857);
}

// ---- navigation bar and window list ----

void CSkyloomWnd::ShowNavigationBar(bool show) {
  // Hiding and rebuilding start alike: the borrowed pointer is cleared and the old bar destroyed.
  // A call with show set therefore always gives a new bar.
  main_.navigationBar = nullptr;
  navigationBar_.reset();
  if (!show) return;
  navigationBar_ = std::make_unique<CSelectWindowDlg>(&main_);
  main_.navigationBar = navigationBar_.get();
  navigationBar_->ShowWindow(SW_SHOWNOACTIVATE);
  navigationBar_->Relayout();
  // The new bar was created last and would lie over the windows already open. They are raised
  // above it one by one, without being moved, resized or activated, so the zeros are ignored.
  for (const WindowListEntry& e : navigationBar_->WindowList()) {
    if (e.window && e.window != navigationBar_.get())
      e.window->SetWindowPos(ZOrder::Top, 0, 0, 0, 0,
                             SWP_NOMOVE | SWP_NOSIZE | SWP_NOREDRAW | SWP_NOACTIVATE |
                                 SWP_NOOWNERZORDER | SWP_NOSENDCHANGING);
  }
}

void CSkyloomWnd::RelayoutNavigationBar() {
  if (navigationBar_ && navigationBar_->IsWindow()) navigationBar_->RefreshEntries();
}

// Rebuilds the list from the open dialogs. Its order decides the menu ids, so a rebuild after the
// menu was filled can change which window an id means.
void CSkyloomWnd::BuildWindowList() {
  main_.windowList.clear();
  for (CMyDialog* w : main_.OpenDialogList) {
    WindowListEntry e;
    if (MakeWindowListEntry(w, e)) main_.windowList.push_back(std::move(e));
  }
  // A stable sort leaves windows with equal titles in the order of OpenDialogList, so such entries
  // don't swap places between two openings of the menu.
  std::stable_sort(main_.windowList.begin(), main_.windowList.end(), CompareWindowTitles);
}

void CSkyloomWnd::OnInitMenuPopup(CMenu* popup, int index) {
  CMenu* bar = GetMenu();
  // The other popups have fixed items. The title is compared with its ampersand, so a change to
  // that menu text must be made here too.
  if (!popup || !bar || bar->GetMenuString(index) != "&Window") return;
  while (popup->GetMenuItemCount() > 0) popup->DeleteMenu(0);
  BuildWindowList();
  for (size_t i = 0; i < main_.windowList.size(); ++i) {
    const WindowListEntry& e = main_.windowList[i];
    // The id comes from the index in the list, even if an entry before it was skipped. Index 2
    // becomes 7503, and OnDynamicMenuCommand subtracts 7501 to get 2 again.
    if (e.window) popup->AppendMenu(7501 + static_cast<int>(i), e.window->GetWindowText());
  }
  popup->AppendSeparator();
  popup->AppendMenu(7500, "Reset Window Positions");
}

void CSkyloomWnd::OnDynamicMenuCommand(int id) {
  // Plug-in ids are tested first. Without a plug-in registry such an id falls through, and the
  // range below stops short of 8500, so nothing happens.
  if (id >= 8500 && plugins_) {
    plugins_->StartFromMenu(id);
    return;
  }
  if (id == 7500) {
    ResetWindowPositions();
    return;
  }
  if (id > 7500 && id < 8500) {
    size_t k = static_cast<size_t>(id - 7501);
    // The list may have become shorter since the menu was filled, so the index is checked before
    // use.
    if (k < main_.windowList.size() && main_.windowList[k].window) {
      CMyDialog* w = main_.windowList[k].window;
      // The chosen window is moved to the top left of the client area, which brings back a window
      // that lies outside the screen.
      Point origin = ClientToScreen(Point{0, 0});
      PlaceToolWindowAt(w, origin.x, origin.y);
    }
  }
  // Plug-in items (8500 and above) arrive with the plug-in subsystem.
}

void CSkyloomWnd::PlaceToolWindowAt(CMyDialog* w, int x, int y) {
  if (main_.interactive) {
    w->SetWindowPos(ZOrder::Top, x, y, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    w->ShowWindow(SW_SHOWNORMAL);
  } else {
    // In an unattended run the window goes off the screen and keeps its place in the stacking
    // order, so it neither covers nor takes the focus from what is there.
    w->SetWindowPos(ZOrder::Keep, kHidden, kHidden, 0, 0,
                    SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// Puts the image manager at the top left, the status window at the bottom right, and the rest in a
// cascade between them. The list is rebuilt first so that closed windows aren't touched.
void CSkyloomWnd::ResetWindowPositions() {
  BuildWindowList();
  int nc = GetWindowRect().Height() - GetClientRect().Height();
  if (imageManager_) PlaceToolWindowAt(imageManager_.get(), 0, nc);
  if (status_) {
    Rect client = GetClientRect();
    Point corner = ClientToScreen(Point{client.right, client.bottom});
    Rect s = status_->GetWindowRect();
    PlaceToolWindowAt(status_.get(), corner.x - s.Width(), corner.y - s.Height());
  }
  int k = 0;
  for (const WindowListEntry& e : main_.windowList) {
    if (!e.window || e.window == status_.get() || e.window == imageManager_.get()) continue;
    // Each window is set 15 to the right of and 25 below the one before. The pattern starts over
    // after 20, so window 21 (k = 20) lies on the first one.
    PlaceToolWindowAt(e.window, 15 * (k % 20), nc + 25 * (k % 20));
    // Counts only the windows placed here, so the skipped ones leave no gap in the cascade.
    ++k;
  }
  // The stored positions are deleted and saving is switched off, since saving the windows again
  // would fill the folder that was just emptied.
  DeleteFolderContents(DataFolder() + "/window_pos", true);
  main_.placementSaving = false;
}

// ---- appearance ----

void CSkyloomWnd::UpdateAppearanceMenuChecks() {
  // Each mark is computed from the settings, and items that don't match are unmarked in the same
  // pass. A caller only has to change the setting and call this, without knowing which item was
  // marked before.
  CMenu* menu = GetMenu();
  if (!menu) return;
  const auto& a = main_.appearanceSettings;
  const auto& n = main_.navigationBarSettings;
  for (const auto& s : kBarSizes) menu->CheckMenuItem(s.id, n.barSize == s.size);
  menu->CheckMenuItem(33526, !n.visible);
  menu->CheckMenuItem(33525, n.visible != 0);
  for (const auto& s : kSchemes) menu->CheckMenuItem(s.id, a.colorScheme == s.scheme);
  for (const auto& s : kTextSizes) menu->CheckMenuItem(s.id, a.textBoxFontSize == s.size);
  for (int h = 11; h <= 16; ++h) menu->CheckMenuItem(33760 + (h - 11), a.listFontHeight == h);
  // The first byte of the cluster options is the on/off switch for cluster operation.
  menu->CheckMenuItem(33825, main_.clusterOptions.bytes[0] != 0);
}

// Callers store the new value first, because the windows read it from the settings when they are
// redrawn. The bar is refreshed last, after the other windows have taken on their new look.
void CSkyloomWnd::ReapplyAppearance() {
  for (CMyDialog* w : main_.OpenDialogList) w->ApplyAppearance();
  SaveAppearanceSettings(main_.appearanceSettings);
  UpdateAppearanceMenuChecks();
  RelayoutNavigationBar();
}

void CSkyloomWnd::SetColorScheme(int scheme) {
  main_.appearanceSettings.colorScheme = scheme;
  ReapplyAppearance();
}

void CSkyloomWnd::SetTextBoxFontSize(int size) {
  main_.appearanceSettings.textBoxFontSize = size;
  ReapplyAppearance();
}

void CSkyloomWnd::SetListFontHeight(int height) {
  main_.appearanceSettings.listFontHeight = height;
  ReapplyAppearance();
}

void CSkyloomWnd::SetNavigationBarSize(int size) {
  main_.navigationBarSettings.barSize = size;
  // Only the bar depends on this size, so the other windows aren't redrawn. With the bar hidden
  // the size is still saved and applies when it is next shown.
  if (navigationBar_) navigationBar_->Relayout();
  SaveNavigationBarSettings(main_.navigationBarSettings);
  UpdateAppearanceMenuChecks();
}

// An existing bar is kept when it is asked for again, so choosing the item twice doesn't rebuild
// it. The saved flag is what StartupStage1 reads at the next start.
void CSkyloomWnd::SetNavigationBarVisible(bool visible) {
  if (!visible) {
    main_.navigationBar = nullptr;
    navigationBar_.reset();
  } else if (!navigationBar_) {
    ShowNavigationBar(true);
  }
  main_.navigationBarSettings.visible = visible ? 1 : 0;
  SaveNavigationBarSettings(main_.navigationBarSettings);
  UpdateAppearanceMenuChecks();
}
