/*
 * Builds and tears down the program's root object and answers the small queries other code makes
 * through its ports. Construction publishes the object through a global pointer, loads the stored
 * settings, then creates the long-lived helpers that refer back to it. Destruction runs the other
 * way: work is stopped and threads joined before frames and working files go. Between the two, log
 * lines and messages go to the window when there is one and to the automatic-run log, while
 * processor choice combines stored settings, run mode and worker-node state.
 */
#include "shell/skyloom_dlg.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <span>

#include "astrometry/plate_solve_state.h"
#include "comets/soho_search.h"
#include "compute/compute_device.h"
#include "compute/compute_options.h"
#include "foundation/obs_data_path.h"
#include "foundation/ops_path.h"
#include "foundation/paths.h"
#include "imagemodel/img_frame.h"
#include "improc/calibration_stream.h"
#include "improc/express_mode_port.h"
#include "orbits/compute_request_engine.h"
#include "orbits/element_progress_relay.h"
#include "orbits/element_update_hosts.h"
#include "orbits/elements_comet.h"
#include "orbits/mpcorb.h"
#include "photometry/aperture_settings_file.h"
#include "platform/message_box.h"
#include "reports/accuracy_check.h"
#include "reports/existing_observations.h"
#include "reports/obs_record.h"
#include "shell/observatory_in_force.h"
#include "shell/runs/eval_images_run.h"
#include "shell/runs/eval_thresholds_run.h"

namespace {

CSkyloomDlg* g_mainDialog = nullptr;

// Run modes whose preprocessing may stay on the processor while the rest uses the GPU.
bool IsPreprocessingMode(int runMode) {
  return runMode == 11 || runMode == 12 || runMode == 17 || runMode == 21;
}

}  // namespace

CSkyloomDlg* GetMainDialog() {
  return g_mainDialog;
}

CSkyloomDlg::CSkyloomDlg(shell::CommandLine commandLine) : commandLine_(std::move(commandLine)) {
  // Set first, so that code called by the loaders and helpers below can already reach the dialog
  // through GetMainDialog.
  g_mainDialog = this;
  SetObservatoryIdSource(&MainDialogObservatoryId);
  clusterOptions = LoadClusterOptions();
  navigationBarSettings = LoadNavigationBarSettings();
  appearanceSettings = LoadAppearanceSettings();
  LoadTrackerSettings2(trackerSettings2);
  LoadSkyBackgroundSettings(skyBackgroundSettings);
  LoadApertureSettings(apertureSettings);
  {
    FilterTable filters;
    LoadFilterTable(filters);
    filterTranslator.ParseKeywordList(filters);
  }
  accuracyTest = std::make_unique<AccuracyTest>(*this, *this, *this,
                                                [this] { return WorkerObservationContext(*this); });
  sohoSearch = std::make_unique<SohoSearch>();
  evalThresholds = std::make_unique<EvalThresholdsRun>(*this);
  evalImages = std::make_unique<EvalImagesRun>(*this);
}

CSkyloomDlg::~CSkyloomDlg() {
  accuracyTest->Cancel();
  accuracyTest.reset();
  // The abort flag must be up before the join, or a long run would hold up the exit until its
  // natural end. Frames are freed only after the join, since run threads may still be using them.
  abortRequested = true;
  computeRequests_.reset();
  JoinRunThreads();
  FreeRunFrames();
  if (const std::string ops = OpsFolder(); !ops.empty()) DeleteFolderContents(ops, true);
  // Tests build several main dialogs one after another; never leave the pointer dangling.
  if (g_mainDialog == this) g_mainDialog = nullptr;
}

void CSkyloomDlg::SwapImageWithFirst(int index) {
  if (index < 0 || index >= static_cast<int>(runFrames.size())) return;
  const ImgFrame& first = *runFrames.front();
  const std::span<std::uint16_t> a = first.pixels(), b = runFrames[index]->pixels();
  // Negative sizes become 0 before the unsigned conversion, which would otherwise make them huge.
  // The smallest of the three sizes wins: a 100 x 50 first frame against a buffer of 4800 pixels
  // swaps 4800, not 5000.
  const std::size_t area = static_cast<std::size_t>(std::max(0, first.width())) *
                           static_cast<std::size_t>(std::max(0, first.height()));
  const std::size_t count = std::min({area, a.size(), b.size()});
  std::swap_ranges(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(count), b.begin());
}

bool CSkyloomDlg::ExpressChainInStep() const {
  return expressMode && expressMode->ChainInStep();
}

platform::WindowHandle CSkyloomDlg::GetSafeHwnd() const {
  return window_ ? window_->Handle() : platform::WindowHandle{};
}

std::unique_ptr<ComputeDevice> CSkyloomDlg::NewStandAloneDevice() const {
  return std::make_unique<ComputeDevice>(this);
}

void CSkyloomDlg::AdoptFrame(ImgFrame& frame) const {
  frame.SetOwner(this);
}

bool CSkyloomDlg::IsProgressCancelled() const {
  return window_ && window_->IsProgressCancelled();
}

ApertureSettings CSkyloomDlg::Aperture() const {
  // The copy is made under the lock, so a caller never sees half of an edit and keeps its values
  // if the settings change later.
  std::lock_guard lock(apertureMutex);
  return apertureSettings;
}

void CSkyloomDlg::LoadMainSettings() {
  mainSettingsPath = DataFolder() + "/settings.dat";
  // The leading :: is needed: the member of the same name hides the free function.
  mainSettings = ::LoadMainSettings(mainSettingsPath);
}

int CSkyloomDlg::OnProgressLogLine(std::string_view text, int kind) {
  return OnProgressLogLine(text, kind, std::time(nullptr));
}

int CSkyloomDlg::OnProgressLogLine(std::string_view text, int kind, std::time_t now) {
  std::time_t elapsed = now - lastLogLineTime_;
  if (kind == kLogKindClose) {
    if (window_ && window_->HasProgressLog()) window_->CloseProgressLog();
    return 0;
  }
  // Repeatable lines pass only when the second has changed since the last accepted line of
  // whatever kind. After a line at 100, another at 100 is dropped from both window and log, and
  // one at 101 is shown.
  if (kind == kLogKindRepeatable && elapsed <= 0) return 0;
  lastLogLineTime_ = now;
  bool toFront = kind != kLogKindRepeatable && (kind & kLogBitToFront) && interactive;
  bool stamped = kind != kLogKindRepeatable && (kind & kLogBitStamp);
  if (window_) window_->ShowProgressLogLine(text, stamped, toFront);
  WriteAutoRunLog(text);
  return 0;
}

void CSkyloomDlg::WriteAutoRunLog(std::string_view text) const {
  autoRunConfig.WriteLog(text);
}

void CSkyloomDlg::ShowInfo(std::string_view text) {
  // Unattended runs get a log line instead, as a modal box would wait for an answer nobody gives.
  if (!autoRunActive && !scriptRunActive) {
    platform::MessageBox(GetSafeHwnd(), text, "Info", platform::MB_OK);
  } else {
    WriteAutoRunLog(text);
  }
}

int CSkyloomDlg::NextJobNumber() {
  std::lock_guard lock(runMutex_);
  int result = jobCounter_;
  // Numbers run from 0 to 999 and then repeat: the call that returns 999 leaves 0 for the next.
  jobCounter_ = (jobCounter_ + 1) % 1000;
  return result;
}

bool CSkyloomDlg::UseCpuOnly(int& threads) const {
  threads = 1;
  std::uint8_t cpuOnly = 1, preprocess = 0;
  std::int32_t count = 1;
  ReadCpuOnlySetting(cpuOnly);
  ReadCpuThreadCountSetting(count);
  ReadGpuCpuPreprocessSetting(preprocess);
  threads = count;
  // With cpuOnly 0 and preprocess 1, mode 12 stays on the processor but mode 5 uses the GPU.
  bool result = IsPreprocessingMode(runMode) ? (preprocess || cpuOnly) : cpuOnly != 0;
  if (computeNode) {
    // On a worker node nodeDevice overrides the stored choice: 0 or more is a GPU index, and a
    // negative value is the negated thread count, so -4 means four processor threads.
    if (nodeDevice >= 0) return false;
    threads = -nodeDevice;
    return true;
  }
  return result;
}

void CSkyloomDlg::LoadReportParameters() {
  if (!LoadReportPersons(reportPersons)) {
    SetFieldText(reportPersons.measurers, kPlaceholderPersonName);
    SetFieldText(reportPersons.observers, kPlaceholderPersonName);
    SetFieldText(reportPersons.submitter, kPlaceholderPersonName);
    SetFieldText(reportPersons.contactEmail, kPlaceholderEmail);
    SetFieldText(reportPersons.ac2Emails, "");
  }
  if (window_) window_->ReportParametersLoaded();
}

void CSkyloomDlg::ToggleClusterOperation() {
  ToggleClusterOperationFlag(clusterOptions);
}

// The cast matters for non-ASCII titles: byte 0xC3 sorts after 'z', whereas a signed char would
// put it before 'A'. Upper case precedes lower case, and a title that is a prefix of another comes
// first.
bool CompareWindowTitles(const WindowListEntry& a, const WindowListEntry& b) {
  return std::lexicographical_compare(
      a.title.begin(), a.title.end(), b.title.begin(), b.title.end(),
      [](char x, char y) { return static_cast<unsigned char>(x) < static_cast<unsigned char>(y); });
}
